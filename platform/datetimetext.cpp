/*
 * Turns date and time text into checked number fields. ReadDateTimeText() first removes the blanks
 * that belong to a date's separators, so that splitting at blanks leaves a date, a time and
 * perhaps an AM/PM word; readDate() and readTime() then fill one shared DateTimeFields and set its
 * flags. The order matters: split before joining, "2024. 01. 05" would fall into three tokens. A
 * failure at any step gives nullopt, so a half-filled result does not reach the caller.
 */
#include "platform/datetimetext.h"

#include <QDate>
#include <QStringList>
#include <utility>
#include <vector>

namespace platform {
namespace {

// QChar::isDigit() would also take digits of other scripts, for which subtracting u'0' gives no
// digit value.
bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A run of one to `most` ASCII digits and nothing else.
bool digitsOf(QStringView s, int most, int& v)
{
    if (s.isEmpty() || s.size() > most)
        return false;
    v = 0;
    for (QChar c : s) {
        if (!asciiDigit(c))
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    return true;
}

int fullYear(qsizetype digits, int y)
{
    // The number of digits decides, not the value: "24" is 2024, but "0024" stays year 24.
    if (digits > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y; // two-digit years: 00-29 this century, 30-99 the last
}

bool readDate(QString s, const DateTimeForm& form, DateTimeFields& out)
{
    // Japanese long dates: 2024年1月15日
    if (s.contains(QChar(0x5E74))) {
        // 2024年1月15日 becomes 2024/1/15日 here, and the last sign is cut off below.
        s.replace(QChar(0x5E74), u'/').replace(QChar(0x6708), u'/');
        if (s.endsWith(QChar(0x65E5)))
            s.chop(1);
    }
    qsizetype p = 0;
    while (p < s.size() && asciiDigit(s[p]))
        ++p;
    if (p == 0 || p == s.size())
        return false;
    const QString own = form.dateSep.trimmed();
    QString sep;
    // The form's own separator goes first, as it may be longer than one character or none of the
    // three common ones.
    if (!own.isEmpty() && QStringView(s).mid(p).startsWith(own))
        sep = own;
    else if (s[p] == u'/' || s[p] == u'-' || s[p] == u'.')
        sep = s[p];
    else
        return false;
    // Splitting at the one separator found refuses mixed ones: "2024/1-15" gives two pieces.
    const QStringList f = s.split(sep);
    if (f.size() != 3)
        return false;
    int a = 0, b = 0, c = 0;
    if (!digitsOf(f[0], 4, a) || !digitsOf(f[1], 4, b) || !digitsOf(f[2], 4, c))
        return false;
    int y, mo, d;
    if (f[0].size() >= 3 || form.order == DateTimeForm::Order::YearFirst) {
        y = fullYear(f[0].size(), a), mo = b, d = c;
    } else if (form.order == DateTimeForm::Order::MonthFirst) {
        mo = a, d = b, y = fullYear(f[2].size(), c);
    } else {
        d = a, mo = b, y = fullYear(f[2].size(), c);
    }
    // Refuses days such as 31 April. out is written only after this check.
    if (!QDate::isValid(y, mo, d))
        return false;
    out.year = y, out.month = mo, out.day = d;
    out.hasDate = true;
    return true;
}

bool readTime(const QString& s, const DateTimeForm& form, DateTimeFields& out)
{
    // h, m and s, each one or two digits, between the form's separator or ":"; after the
    // seconds a fraction after the decimal sign or ".".
    int fields[3] = {0, 0, 0};
    int n = 0;
    qsizetype from = 0;
    int msec = 0;
    // Runs one step past the end, so that the last field is closed by the same code as the others.
    for (qsizetype i = 0; i <= s.size(); ++i) {
        const bool end = i == s.size();
        const QChar c = end ? QChar() : s[i];
        if (!end && asciiDigit(c))
            continue;
        // The test of n comes first, as it keeps fields[n] inside the array. An empty field, as in
        // "10::05", fails in digitsOf().
        if (n >= 3 || !digitsOf(QStringView(s).mid(from, i - from), 2, fields[n]))
            return false;
        ++n;
        from = i + 1;
        if (end)
            break;
        const bool timeSep = c == u':' || c == form.timeSep;
        const bool decimal = c == form.decimalSep || c == u'.';
        if (n == 3 && decimal) {
            const QStringView frac = QStringView(s).mid(i + 1);
            int v = 0;
            if (!digitsOf(frac, 3, v))
                return false;
            // Scales to milliseconds: "5" becomes 500, "05" becomes 50.
            for (qsizetype k = frac.size(); k < 3; ++k)
                v *= 10;
            msec = v;
            break;
        }
        if (!timeSep || n >= 3)
            return false;
    }
    // A single number is no time; seconds may be missing and stay 0.
    if (n < 2)
        return false;
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59)
        return false;
    out.hour = fields[0], out.minute = fields[1], out.second = fields[2], out.msec = msec;
    out.hasTime = true;
    return true;
}

// "2024. 01. 05" (as Korean and Hungarian dates are written, also where a form names "." alone)
// becomes "2024.01.05": blanks after the first two separators of a leading date are dropped.
void joinDateFields(QString& t, const QString& own)
{
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < t.size() && asciiDigit(t[i]))
            ++i;
        return i > from;
    };
    QChar sep;
    // Only noted at first: the text is changed once all three numbers are found, so "2024. 01."
    // stays as it is.
    std::vector<std::pair<qsizetype, qsizetype>> blanks; // (from, count)
    for (int k = 0; k < 2; ++k) {
        if (!digits() || i >= t.size())
            return;
        const QChar c = t[i];
        const bool allowed = c == u'/' || c == u'-' || c == u'.' || (own.size() == 1 && c == own[0]);
        if (!allowed || (k == 1 && c != sep))
            return;
        sep = c;
        const qsizetype from = ++i;
        while (i < t.size() && t[i] == u' ')
            ++i;
        blanks.emplace_back(from, i - from);
    }
    if (!digits())
        return;
    // From the back, so that the earlier position still holds: in "2024. 01. 05" the blank at 9
    // goes before the one at 5.
    for (auto b = blanks.rbegin(); b != blanks.rend(); ++b)
        t.remove(b->first, b->second);
}

bool isTimeToken(const QString& t, const DateTimeForm& form)
{
    // A "." does not mark a time, since a lone dotted token may be a date. With two tokens this is
    // not asked: the second is read as the time.
    return t.contains(u':') || (form.timeSep != u'.' && t.contains(form.timeSep));
}

} // namespace

DateTimeForm::Order DateOrderOfPattern(const QString& pattern)
{
    for (QChar c : pattern) {
        switch (c.toUpper().unicode()) {
        case u'Y': return DateTimeForm::Order::YearFirst;
        case u'M': return DateTimeForm::Order::MonthFirst;
        case u'D': return DateTimeForm::Order::DayFirst;
        default: break;
        }
    }
    return DateTimeForm::Order::YearFirst;
}

std::optional<DateTimeFields> ReadDateTimeText(const QString& text, const DateTimeForm& form)
{
    QString t = text.trimmed();
    // A separator with a blank in it (". " of Korean and Hungarian dates) joins the date's
    // fields without the blank, so that the blanks only part the date, time and AM/PM.
    const QString own = form.dateSep.trimmed();
    // Done before the split, which would otherwise cut the date at the blank inside its separator.
    if (!own.isEmpty() && own != form.dateSep)
        t.replace(form.dateSep, own);
    joinDateFields(t, own);
    QStringList tok = t.split(u' ', Qt::SkipEmptyParts);
    // A separator of blanks alone: the first three numbers are the date.
    if (own.isEmpty() && !form.dateSep.isEmpty() && tok.size() >= 3) {
        int v = 0;
        if (digitsOf(tok[0], 4, v) && digitsOf(tok[1], 4, v) && digitsOf(tok[2], 4, v)) {
            // Joined with "/", which readDate() accepts whatever the form: "2024 1 15 10:30"
            // becomes "2024/1/15" and "10:30".
            tok[0] = tok[0] + u'/' + tok[1] + u'/' + tok[2];
            tok.remove(1, 2);
        }
    }
    QString ampm;
    for (qsizetype i = 0; i < tok.size(); ++i)
        if (tok[i][0].isLetter()) {
            if (!ampm.isEmpty())
                return std::nullopt;
            // takeAt() moves the next token into this place, so i steps back to look at it too. A
            // second word makes the text unreadable.
            ampm = tok.takeAt(i--);
        }
    if (tok.isEmpty() || tok.size() > 2)
        return std::nullopt;
    DateTimeFields out;
    if (tok.size() == 2) {
        if (!readDate(tok[0], form, out) || !readTime(tok[1], form, out))
            return std::nullopt;
    } else if (isTimeToken(tok[0], form)) {
        if (!readTime(tok[0], form, out))
            return std::nullopt;
    } else if (!readDate(tok[0], form, out)) {
        return std::nullopt;
    }
    if (!ampm.isEmpty()) {
        const QString u = ampm.toUpper();
        const bool pm = u == u"PM" || (!form.pmText.isEmpty() && u == form.pmText.toUpper());
        const bool am = u == u"AM" || (!form.amText.isEmpty() && u == form.amText.toUpper());
        // An AM/PM word needs a time on the 12-hour clock: "13:00 PM" and a date with "AM" alone
        // are refused.
        if ((!pm && !am) || !out.hasTime || out.hour < 1 || out.hour > 12)
            return std::nullopt;
        // 12 counts as 0 before the half day is added: 12 AM is 0, 12 PM is 12, 3 PM is 15.
        out.hour = out.hour % 12 + (pm ? 12 : 0);
    }
    return out;
}

} // namespace platform
