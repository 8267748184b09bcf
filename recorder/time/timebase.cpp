/*
 * Converts between automation dates, whole seconds counted from 2000-01-01 and sample positions,
 * and writes and reads them as text. FormatSampleTime goes from a sample index to its texts;
 * sampleIndexOf goes back and serves both the index and the row lookup. Both directions choose
 * their arithmetic by ClassOfInterval, so a change to one has to be matched in the other.
 * Separators and date patterns are taken from the recorder locale at each call, so a text should
 * be read under the locale that wrote it.
 */
#include "recorder/time/timebase.h"

#include "platform/datetimetext.h"
#include "recorder/recorderenv.h"

#include <QDate>
#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

namespace etc {
namespace {

// Rounds down where plain division cuts toward zero: -1 / 86400 gives 0 and is corrected to -1, so
// the second before the epoch falls on the previous day at 23:59:59.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Calendar fields of recorder seconds.
struct Civil {
    int y, mo, d, h, mi, s;
};
Civil civilOf(RecorderSeconds secs)
{
    const int64_t days = floorDiv(secs, 86400);
    const int64_t sod = secs - days * 86400;
    const QDate date = QDate(2000, 1, 1).addDays(days);
    return {date.year(), date.month(), date.day(), int(sod / 3600), int(sod / 60 % 60), int(sod % 60)};
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

QString hourMinute(const Civil& c, QChar sep)
{
    return QString::number(c.h) + sep + twoDigits(c.mi);
}

} // namespace

RecorderSeconds DateToSeconds(double date)
{
    // Automation dates before 1899-12-30 count the time of day away from zero.
    double day = std::trunc(date);
    // Rounded to milliseconds before the seconds are cut out, because a double may hold a time
    // slightly low and 10:00:01 would then read as 10:00:00.
    int64_t msOfDay = std::llround(std::fabs(date - day) * 86400000.0);
    if (msOfDay >= 86400000) {
        msOfDay -= 86400000;
        day += date >= 0 ? 1 : -1;
    }
    return (int64_t(day) - int64_t(kRecorderEpochOa)) * 86400 + msOfDay / 1000;
}

double SecondsToDate(RecorderSeconds seconds)
{
    const int64_t days = floorDiv(seconds, 86400);
    const double frac = double(seconds - days * 86400) / 86400.0;
    const double oaDay = kRecorderEpochOa + double(days);
    // Before day 0 the fraction is subtracted, the form DateToSeconds reads back: noon of day -1
    // is -1.5.
    return oaDay >= 0 ? oaDay + frac : oaDay - frac;
}

IntervalClass ClassOfInterval(int32_t i)
{
    if (i >= 1 && i <= 59999)
        return IntervalClass::Seconds;
    if (i >= 60000 && i <= 3599999)
        return IntervalClass::Minutes;
    if (i >= 3600000 && i <= 86399999)
        return IntervalClass::Hours;
    // Zero and negative intervals end here too; UnitsPerSample answers those with 0.
    return IntervalClass::Days;
}

int32_t SecondsPerUnit(IntervalClass c)
{
    switch (c) {
    case IntervalClass::Seconds: return 1;
    case IntervalClass::Minutes: return 60;
    case IntervalClass::Hours: return 3600;
    case IntervalClass::Days: break;
    }
    return 86400;
}

int32_t UnitsPerSample(int32_t i)
{
    const IntervalClass c = ClassOfInterval(i);
    if (c == IntervalClass::Seconds || i <= 0)
        return 0;
    // Cuts to whole units: 90000 ms is in the minutes class and counts as 1. A positive interval
    // never gives 0 here, since each class starts at one full unit.
    return i / (SecondsPerUnit(c) * 1000);
}

QString MsecFraction(int64_t msec)
{
    QString frac(recorder::locale().decimalSep);
    if (msec == 0)
        return frac + u'0';
    // Padded before the zeros are trimmed, so each digit keeps its place: 50 becomes 050, then 05.
    QString digits = QString::number(msec < 0 ? -msec : msec).rightJustified(3, u'0');
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return frac + digits;
}

QString FormatDatePattern(RecorderSeconds seconds, const QString& pattern)
{
    const Civil c = civilOf(seconds);
    const QString& sep = recorder::locale().dateSep;
    QString out;
    // A run of one letter in either case is one field and its length picks the form: March is 3
    // for M and 03 for MM.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar ch = pattern[i].toUpper();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toUpper() == ch)
            ++run;
        if (ch == u'Y') {
            out += run >= 4 ? QString::number(c.y).rightJustified(4, u'0') : twoDigits(((c.y % 100) + 100) % 100);
        } else if (ch == u'M') {
            out += run >= 2 ? twoDigits(c.mo) : QString::number(c.mo);
        } else if (ch == u'D') {
            out += run >= 2 ? twoDigits(c.d) : QString::number(c.d);
        } else if (ch == u'/') {
            for (qsizetype k = 0; k < run; ++k)
                out += sep;
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

namespace {

// The recorder locale's forms, as FormatSampleTime writes dates and times.
platform::DateTimeForm recorderForm()
{
    const recorder::RecorderLocale& loc = recorder::locale();
    platform::DateTimeForm f;
    f.order = platform::DateOrderOfPattern(loc.longDateFormat);
    f.dateSep = loc.dateSep;
    f.timeSep = loc.timeSep;
    f.decimalSep = loc.decimalSep;
    return f;
}

// "date time" read by the one date-time reader: the moment to its second and the thousandths
// of a second of its fraction.
std::optional<RecorderSeconds> readDateTime(const QString& text, int& msec)
{
    msec = 0;
    const std::optional<platform::DateTimeFields> f = platform::ReadDateTimeText(text, recorderForm());
    // A time without a date is turned down, as there is no day to count from.
    if (!f || !f->hasDate)
        return std::nullopt;
    msec = f->msec;
    const int64_t days = QDate(2000, 1, 1).daysTo(QDate(f->year, f->month, f->day));
    return days * 86400 + f->hour * 3600 + f->minute * 60 + f->second;
}

} // namespace

std::optional<RecorderSeconds> ParseDateTime(const QString& text)
{
    int msec = 0;
    return readDateTime(text, msec);
}

void FormatSampleTime(int32_t index, const SampleTimeBase& w, QString& dateText, QString& timeText,
                      QString& labelText, QString& plainTimeText, QString& hourText)
{
    const recorder::RecorderLocale& loc = recorder::locale();
    const int32_t I = w.SampleInterval;
    const IntervalClass cls = ClassOfInterval(I);
    int64_t offsetSeconds = 0;
    int64_t msec = 0;
    // Whole-number arithmetic keeps the milliseconds exact: interval 100, start msec 500 and index
    // 7 make 1200, so 1 second and 200 ms.
    if (cls == IntervalClass::Seconds && I < 1000) {
        const int64_t t = int64_t(I) * index + w.StartMsec;
        offsetSeconds = t / 1000; // toward zero, remainder with the dividend's sign
        msec = t % 1000;
    } else if (cls == IntervalClass::Seconds) {
        // Rounds to the nearest second, halves to even in the default rounding mode: from start
        // msec 0, interval 1500 gives 2 seconds at index 1 (1.5) and 4 at index 3 (4.5).
        offsetSeconds = int64_t(std::nearbyint((double(I) * index + w.StartMsec) / 1000.0));
    } else {
        offsetSeconds = int64_t(index) * UnitsPerSample(I) * SecondsPerUnit(cls);
    }
    const RecorderSeconds time = DateToSeconds(w.StartTime) + offsetSeconds;
    const Civil c = civilOf(time);

    dateText = FormatDatePattern(time, loc.longDateFormat);
    timeText = hourMinute(c, loc.timeSep);
    if (cls == IntervalClass::Seconds)
        timeText += loc.timeSep + twoDigits(c.s);
    hourText = QString::number(c.h) + loc.timeSep + QStringLiteral("00") + loc.timeSep + QStringLiteral("00");
    // Copied before the fraction is appended, so this text stays without one.
    plainTimeText = timeText;
    if (I < 1000) {
        QString frac = MsecFraction(msec);
        // The width includes the separator: at interval 5, 50 ms is padded back to three digits,
        // .050. At interval 25 two digits are kept, and the last argument cuts 125 ms to .12.
        if (I >= 1 && I <= 9)
            frac = frac.leftJustified(4, u'0', true);
        else if (I >= 10 && I <= 99)
            frac = frac.leftJustified(3, u'0', true);
        timeText += frac;
    }
    labelText = cls == IntervalClass::Days ? FormatDatePattern(time, loc.shortDateFormat) : timeText;
}

namespace {

std::optional<int64_t> sampleIndexOf(const QString& dateText, const QString& timeText, int32_t msec,
                                     const SampleTimeBase& w)
{
    // A time text with a fraction of a second ("10:00:00,5") counts it besides `msec`.
    int fraction = 0;
    const std::optional<RecorderSeconds> t = readDateTime(dateText + u' ' + timeText, fraction);
    if (!t)
        return std::nullopt;
    msec += fraction;
    const int32_t I = w.SampleInterval;
    const IntervalClass cls = ClassOfInterval(I);
    const int64_t unit = SecondsPerUnit(cls);
    // Both times are floored to the unit first, so this counts unit boundaries: at an hourly
    // interval, 10:50 to 12:05 gives 2.
    const int64_t n = floorDiv(*t, unit) - floorDiv(DateToSeconds(w.StartTime), unit);
    int64_t idx;
    if (cls == IntervalClass::Seconds) {
        // Takes the nearest sample: at interval 200, 1130 ms after the start is 5.65 and gives 6.
        idx = int64_t(std::nearbyint((double(n) * 1000.0 - w.StartMsec + msec) / double(I)));
    } else {
        const int32_t units = UnitsPerSample(I);
        // Guards the division below; zero and negative intervals arrive here through the days
        // class.
        if (units == 0)
            return std::nullopt;
        idx = n / units;
    }
    // Both callers narrow the result to 32 bits, so an index that does not fit is refused here.
    if (idx < std::numeric_limits<int32_t>::min() || idx > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return idx;
}

} // namespace

int32_t GetSampleIndex(const QString& dateText, const QString& timeText, int16_t msec,
                       const SampleTimeBase& w)
{
    const std::optional<int64_t> idx = sampleIndexOf(dateText, timeText, msec, w);
    return idx ? int32_t(*idx) : -1;
}

int32_t GetSampleRow(const QString& dateText, const QString& timeText, int16_t tenths,
                     const SampleTimeBase& w)
{
    // Multiplied in 32 bits so that the range test sees the true product: 327 tenths pass as
    // 32700, 328 make 32800 and return -1.
    const int32_t msec = int32_t(tenths) * 100;
    if (msec > 32767 || msec < -32768)
        return -1; // a 16-bit product
    const std::optional<int64_t> idx = sampleIndexOf(dateText, timeText, msec, w);
    if (!idx || *idx + 1 > std::numeric_limits<int32_t>::max())
        return -1;
    // Rows count from 1, so the sample at index 0 is row 1.
    return int32_t(*idx + 1);
}

} // namespace etc
