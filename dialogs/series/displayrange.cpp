/*
 * Turns typed date-times and lengths into the first and last record of a display range, or into
 * the number of the text to warn with. CheckRange and CheckSpan look the times up as 0-based
 * sample indices, pull them into the data and add 1 only when the result is stored. LeadingNumber
 * and MaxLength serve both the typing rule in ShrinkLength and the final check in CheckSpan, so
 * both read a length against the same limits. Nothing is kept between calls.
 */
#include "dialogs/series/displayrange.h"

#include "recorder/recorderenv.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace displayrange {

int MaxLength(int unit)
{
    switch (unit) {
    case Hours: return 23;
    case Days: return 31;
    default: return 59;
    }
}

int64_t UnitSeconds(int unit)
{
    switch (unit) {
    case Minutes: return 60;
    case Hours: return 3600;
    case Days: return 86400;
    default: return 1;
    }
}

bool LeadingNumber(const QString& text, int64_t& value)
{
    const QString t = text.trimmed();
    int n = 0;
    // Eighteen digits at most, which always fit in 64 bits; "12.5" reads as 12 and "-3" has no
    // leading number.
    while (n < t.size() && n < 18 && t[n] >= u'0' && t[n] <= u'9')
        ++n;
    if (n == 0)
        return false;
    value = t.left(n).toLongLong();
    return true;
}

QString ShrinkLength(const QString& text, int unit, int& caret)
{
    QString t = text;
    caret = std::clamp(caret, 0, int(t.size()));
    for (;;) {
        if (t.isEmpty())
            return t;
        int64_t v = 0;
        const bool has = LeadingNumber(t, v);
        if (has && v >= 1 && v <= MaxLength(unit))
            return t;
        if (caret < 1) {
            caret = 0;
            return QString();
        }
        // In the seconds box "75" with the caret at 2 loses the 5 and "7" stays. Each pass
        // shortens the text or returns, so the loop ends.
        t.remove(caret - 1, 1);
        --caret;
    }
}

namespace {

bool blank(const DateTimeTexts& e) { return e.date.trimmed().isEmpty() || e.time.trimmed().isEmpty(); }

int32_t indexOf(const DateTimeTexts& e, const Data& d)
{
    return etc::GetSampleIndex(e.date.trimmed(), e.time.trimmed(), 0, d.time);
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

Outcome CheckRange(const DateTimeTexts& start, const DateTimeTexts& end, const Data& d)
{
    Outcome o;
    if (d.recordCount <= 0) {
        o.message = kMissingText;
        return o;
    }
    int32_t idx[2] = {0, 0};
    const DateTimeTexts* e[2] = {&start, &end};
    for (int i = 0; i < 2; ++i) {
        if (blank(*e[i])) {
            o.message = kMissingText;
            return o;
        }
        // With 100 records, indices -1 and 250 become 0 and 99, stored as records 1 to 100; two
        // ends on the same side of the data meet on one index and are refused below.
        idx[i] = std::clamp(indexOf(*e[i], d), 0, d.recordCount - 1);
    }
    if (idx[0] >= idx[1]) {
        o.message = kMissingText;
        return o;
    }
    o.first = idx[0] + 1;
    o.last = idx[1] + 1;
    return o;
}

Outcome CheckSpan(const DateTimeTexts& start, const QString& lengthText, int unit, const Data& d)
{
    Outcome o;
    if (blank(start) || lengthText.trimmed().isEmpty() || d.recordCount <= 0) {
        o.message = kMissingText;
        return o;
    }
    const int32_t last = d.lastIndex;
    int32_t first = std::max(indexOf(start, d), 0);
    // A start after the last record would store a start beyond the end.
    const bool startAfterData = first > last;
    first = std::min(first, last);
    int64_t length = 0;
    if (!LeadingNumber(lengthText, length)) {
        o.message = kMissingText;
        return o;
    }
    length = std::clamp<int64_t>(length, 1, MaxLength(unit));
    // The end from the start as typed, not as raised to the first record.
    const std::optional<etc::RecorderSeconds> from =
        etc::ParseDateTime(start.date.trimmed() + u' ' + start.time.trimmed());
    // Stays -1 when the start does not read as a date, which the test below answers with text 559.
    int32_t endIndex = -1;
    if (from) {
        const etc::RecorderSeconds to = *from + length * UnitSeconds(unit);
        const recorder::RecorderLocale& loc = recorder::locale();
        // The second of the day, kept within 0..86399 for negative times too: -1 gives 86399, or
        // 23:59:59 with a colon as separator.
        const int64_t s = ((to % 86400) + 86400) % 86400;
        const QString endTime = twoDigits(int(s / 3600)) + loc.timeSep + twoDigits(int(s / 60 % 60)) + loc.timeSep
                                + twoDigits(int(s % 60));
        endIndex = etc::GetSampleIndex(etc::FormatDatePattern(to, loc.longDateFormat), endTime, 0, d.time);
    }
    if (endIndex < 0) {
        o.message = kBeforeDataText;
        return o;
    }
    endIndex = std::min(endIndex, last);
    if (startAfterData || first > endIndex) {
        o.message = kMissingText;
        return o;
    }
    if (first == endIndex) {
        o.message = kSameRecordText;
        return o;
    }
    o.first = first + 1;
    o.last = endIndex + 1;
    return o;
}

} // namespace displayrange
