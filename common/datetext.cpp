#include "common/datetext.h"

#include "common/language.h"
#include "platform/oadate.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace Common {

namespace {

enum class Order { YMD, MDY, DMY };

Order localeOrder()
{
    if (TrMdiForm::WritesRecorderDates(QLocale()))
        return Order::YMD;
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype y = f.indexOf(QLatin1Char('y')), m = f.indexOf(QLatin1Char('M')),
                    d = f.indexOf(QLatin1Char('d'));
    if (y >= 0 && m >= 0 && d >= 0) {
        if (y < m && m < d)
            return Order::YMD;
        if (m < d && d < y)
            return Order::MDY;
        if (d < m && m < y)
            return Order::DMY;
    }
    return Order::YMD;
}

bool toInt(const QString& s, int& v)
{
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    v = s.toInt();
    return true;
}

int fullYear(const QString& text, int y)
{
    if (text.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y; // two-digit years: 00-29 this century, 30-99 the last
}

bool parseDate(QString s, int& y, int& mo, int& d)
{
    // Japanese long dates: 2024年1月15日
    s.replace(QChar(0x5E74), QLatin1Char('/')).replace(QChar(0x6708), QLatin1Char('/'));
    s.remove(QChar(0x65E5));
    static const QRegularExpression sep(QStringLiteral("^(\\d+)([/.\\-])(\\d+)\\2(\\d+)$"));
    auto m = sep.match(s);
    if (!m.hasMatch()) {
        const QString ls = QLocale().dateFormat(QLocale::ShortFormat).remove(QRegularExpression(QStringLiteral("[dMy]")));
        if (ls.isEmpty())
            return false;
        const QStringList parts = s.split(ls.left(1));
        if (parts.size() != 3)
            return false;
        return parseDate(parts.join(QLatin1Char('/')), y, mo, d);
    }
    const QString a = m.captured(1), b = m.captured(3), c = m.captured(4);
    int va = 0, vb = 0, vc = 0;
    if (!toInt(a, va) || !toInt(b, vb) || !toInt(c, vc))
        return false;
    if (a.size() >= 3) { // year first whatever the locale says
        y = va, mo = vb, d = vc;
        return true;
    }
    switch (localeOrder()) {
    case Order::YMD: y = fullYear(a, va), mo = vb, d = vc; break;
    case Order::MDY: mo = va, d = vb, y = fullYear(c, vc); break;
    case Order::DMY: d = va, mo = vb, y = fullYear(c, vc); break;
    }
    return true;
}

// The locale's time separator (":" in most locales, "." in a few).
QString localeTimeSep()
{
    for (QChar c : QLocale().timeFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c);
    return QStringLiteral(":");
}

bool parseTime(const QString& s, const QString& ampm, int& h, int& mi, int& sec)
{
    QString t = s;
    const QString ts = localeTimeSep();
    if (ts != QLatin1String(":"))
        t.replace(ts, QLatin1String(":"));
    const QStringList p = t.split(QLatin1Char(':'));
    if (p.size() < 2 || p.size() > 3)
        return false;
    sec = 0;
    if (!toInt(p[0], h) || !toInt(p[1], mi) || (p.size() == 3 && !toInt(p[2], sec)))
        return false;
    if (!ampm.isEmpty()) {
        const QString u = ampm.toUpper();
        const bool pm = u == QLatin1String("PM") || u == QLocale().pmText().toUpper();
        const bool am = u == QLatin1String("AM") || u == QLocale().amText().toUpper();
        if ((!pm && !am) || h < 1 || h > 12)
            return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    return h < 24 && mi < 60 && sec < 60;
}

bool isTimeToken(const QString& s)
{
    return s.contains(QLatin1Char(':')) || (localeTimeSep() != QLatin1String(".") && s.contains(localeTimeSep()));
}

// The lists' own form, year first to the second ("2024/01/05 12:00:00"), read without the
// general parser: filters and find dialogs read one a row. The general parser reads it the
// same way in every locale.
bool readListDateTime(const QString& t, double& oa)
{
    if (t.size() != 19)
        return false;
    const QChar sep = t[4];
    if ((sep != u'/' && sep != u'-' && sep != u'.') || t[7] != sep || t[10] != u' ' || t[13] != u':' ||
        t[16] != u':')
        return false;
    int v[6] = {0, 0, 0, 0, 0, 0};
    const int starts[6] = {0, 5, 8, 11, 14, 17}, widths[6] = {4, 2, 2, 2, 2, 2};
    for (int k = 0; k < 6; ++k)
        for (int i = starts[k]; i < starts[k] + widths[k]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            v[k] = v[k] * 10 + (c - u'0');
        }
    if (v[3] >= 24 || v[4] >= 60 || v[5] >= 60)
        return false;
    return platform::oaFromParts(v[0], v[1], v[2], v[3], v[4], v[5], oa);
}

} // namespace

bool ParseDateTimeText(const QString& text, double& oa)
{
    if (readListDateTime(text, oa))
        return true;
    QStringList tok = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tok.isEmpty() || tok.size() > 3)
        return false;
    QString ampm;
    if (tok.size() >= 2 && !tok.back().isEmpty() && tok.back()[0].isLetter())
        ampm = tok.takeLast();
    // AM/PM may also lead the time (午前 10:00).
    if (tok.size() == 3 && !tok[1].isEmpty() && tok[1][0].isLetter())
        ampm = tok.takeAt(1);
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    bool haveDate = false, haveTime = false;
    for (const QString& t : tok) {
        if (!haveTime && isTimeToken(t) && !t.contains(QLatin1Char('/'))) {
            if (!parseTime(t, ampm, h, mi, s))
                return false;
            haveTime = true;
        } else if (!haveDate && !haveTime) {
            if (!parseDate(t, y, mo, d))
                return false;
            haveDate = true;
        } else {
            return false;
        }
    }
    if (!ampm.isEmpty() && !haveTime)
        return false;
    return platform::oaFromParts(y, mo, d, h, mi, s, oa);
}

int16_t IsIndexedTime(const QString& text)
{
    if (text.size() < 16)
        return 0;
    const QChar last = text.back();
    if (text[text.size() - 2] != QLatin1Char('.') || !(last >= QLatin1Char('0') && last <= QLatin1Char('9')))
        return 0;
    double oa;
    return ParseDateTimeText(text.left(text.size() - 2), oa) ? -1 : 0;
}

double GetIndexedTimeDate(const QString& text)
{
    double oa;
    // The index follows the last '.': a date written with '.' (15.01.2024) keeps its own dots.
    if (ParseDateTimeText(text.left(text.lastIndexOf(QLatin1Char('.'))), oa))
        return oa;
    return platform::kOaUnixEpochDays;
}

int16_t GetIndexedTimeIndex(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    bool ok = false;
    const int v = text.mid(dot + 1).trimmed().toInt(&ok);
    return ok && v >= -32768 && v <= 32767 ? int16_t(v) : 0;
}

namespace {

bool timeAndIndex(const QString& s, double& dt, int& index)
{
    if (IsIndexedTime(s)) {
        dt = GetIndexedTimeDate(s);
        index = GetIndexedTimeIndex(s);
        return true;
    }
    index = 0;
    return ParseDateTimeText(s, dt);
}

} // namespace

TimeInstant ReadTimeInstant(const QString& text)
{
    TimeInstant r;
    r.valid = timeAndIndex(text, r.date, r.index);
    return r;
}

int16_t IsTimeInRange(const QString& t, const QString& from, const QString& to)
{
    return IsInstantInRange(ReadTimeInstant(t), ReadTimeInstant(from), ReadTimeInstant(to));
}

int16_t IsInstantInRange(const TimeInstant& t, const TimeInstant& from, const TimeInstant& to)
{
    if (!t.valid || !from.valid || !to.valid)
        return 0;
    const double dt = t.date, df = from.date, dto = to.date;
    const int it = t.index, iff = from.index, ito = to.index;
    bool in;
    if (dt == df && dt == dto)
        in = iff <= it && it <= ito;
    else if (dt == df)
        in = it >= iff;
    else if (dt == dto)
        in = it <= ito;
    else
        in = df < dt && dt < dto;
    return in ? -1 : 0;
}

} // namespace Common
