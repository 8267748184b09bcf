#pragma once
// Recorder time base: recorder seconds, automation dates and the sample index of a trend window.
#include <QString>
#include <cstdint>
#include <optional>

namespace etc {

// Whole seconds since 2000-01-01 00:00:00 recorder local time (no zone, no daylight saving).
using RecorderSeconds = std::int64_t;

// Days from 1899-12-30 to 2000-01-01.
constexpr double kRecorderEpochOa = 36526.0;

double SecondsToDate(RecorderSeconds seconds);

// RecorderTime, 8 bytes in a file: u32 LE seconds since 2000-01-01 00:00:00, a tenths byte
// (not range-tested) and three unused bytes.
struct RecorderTime {
    uint32_t seconds = 0;
    uint8_t tenths = 0;
    // A stored 0 is the date-time value 0 (1899-12-30 00:00:00), not 2000-01-01.
    double date() const { return seconds ? SecondsToDate(seconds) : 0.0; }
    int32_t msec() const { return tenths * 100; }
};

// Seconds from 2000-01-01 00:00:00 to the date (date cut to whole seconds). 64-bit: every
// date converts.
RecorderSeconds DateToSeconds(double date);
// 2000-01-01 00:00:00 plus the seconds, as an automation date.
double SecondsToDate(RecorderSeconds seconds);

enum class IntervalClass { Seconds, Minutes, Hours, Days };
// Seconds 1..59,999 ms; minutes 60,000..3,599,999; hours 3,600,000..86,399,999; days the rest.
IntervalClass ClassOfInterval(int32_t intervalMs);
// Seconds (1) per unit of the class: 1, 60, 3600 or 86400.
int32_t SecondsPerUnit(IntervalClass c);
// Whole units of the class per sample (0 for an interval of 0 or less); 0 in the seconds class.
int32_t UnitsPerSample(int32_t intervalMs);

// The per-window inputs of the sample time: SampleInterval (ms), StartTime (automation date of
// the first record, whole seconds) and StartMsec (0..999).
struct SampleTimeBase {
    int32_t SampleInterval = 0;
    double StartTime = 0;
    int16_t StartMsec = 0;
};

// The five texts of sample `index` (0-based), with the locale values of recorder::locale().
void FormatSampleTime(int32_t index, const SampleTimeBase& w, QString& dateText, QString& timeText,
                      QString& labelText, QString& plainTimeText, QString& hourText);
// 0-based sample index of the moment "dateText timeText" plus msec (a fraction of a second in
// the time text counts as well); -1 on any error.
int32_t GetSampleIndex(const QString& dateText, const QString& timeText, int16_t msec,
                       const SampleTimeBase& w);
// 1-based grid row of that moment with msec = tenths x 100 (16-bit); -1 on any error.
int32_t GetSampleRow(const QString& dateText, const QString& timeText, int16_t tenths,
                     const SampleTimeBase& w);

// The shortest decimal text of msec / 1000 (msec 0..999) from its decimal separator on: 500
// gives ".5", 250 ".25", 0 ".0" (with the locale's separator).
QString MsecFraction(int64_t msec);
// A date formatted with a pattern of YYYY, YY, MM, DD and "/" (the locale's date separator).
QString FormatDatePattern(RecorderSeconds seconds, const QString& pattern);
// Reads "date time" as the locale writes it (platform::ReadDateTimeText; the time optional, a
// fraction of a second read but not returned); nullopt when it is no date.
std::optional<RecorderSeconds> ParseDateTime(const QString& text);

} // namespace etc
