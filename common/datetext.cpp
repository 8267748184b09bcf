#include "common/datetext.h"

#include "common/language.h"
#include "platform/oadate.h"

#include <QLocale>
#include <optional>

namespace Common {

namespace {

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

// A date-time text read whole to its second, and the thousandths of a second its fraction gives.
bool readText(const QString& text, double& oa, int& msec)
{
    msec = 0;
    if (readListDateTime(text, oa))
        return true;
    const std::optional<platform::DateTimeFields> f = platform::ReadDateTimeText(text, SessionDateTimeForm());
    if (!f)
        return false;
    msec = f->msec;
    return platform::oaFromParts(f->year, f->month, f->day, f->hour, f->minute, f->second, oa);
}

} // namespace

platform::DateTimeForm SessionDateTimeForm()
{
    platform::DateTimeForm f;
    f.order = platform::DateOrderOfPattern(LongDateFormat);
    f.dateSep = DateSeparator.isEmpty() ? QStringLiteral("/") : DateSeparator;
    f.timeSep = TimeSepCode > 0 ? QChar(TimeSepCode) : QChar(u':');
    f.decimalSep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
    const QLocale loc;
    f.amText = loc.amText();
    f.pmText = loc.pmText();
    return f;
}

bool ParseDateTimeText(const QString& text, double& oa)
{
    int msec = 0;
    return readText(text, oa, msec);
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

TimeInstant ReadTimeInstant(const QString& text)
{
    TimeInstant r;
    if (IsIndexedTime(text)) {
        // The digit N orders the records of one second: N tenths, as the same text read as a
        // time with its fraction gives.
        r.valid = true;
        r.date = GetIndexedTimeDate(text);
        r.msec = GetIndexedTimeIndex(text) * 100;
        return r;
    }
    r.valid = readText(text, r.date, r.msec);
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
    const int it = t.msec, iff = from.msec, ito = to.msec;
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
