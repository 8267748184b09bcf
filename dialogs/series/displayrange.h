#pragma once
// What the display-range dialog checks and stores: a start and an end date-time (range mode) or
// a start and a length (span mode) turned into 1-based record numbers of a trend window, and the
// rule that keeps a typed length within its unit. No widgets.
#include "recorder/time/timebase.h"

#include <QString>
#include <cstdint>

namespace displayrange {

// Texts 557 (missing entry, or no start before the end), 558 (start and end on one record) and
// 559 (an end before the data, or one that does not read as a date).
constexpr int kMissingText = 557, kSameRecordText = 558, kBeforeDataText = 559;

// Length units in the order of the dialog's options.
enum Unit { Seconds = 0, Minutes = 1, Hours = 2, Days = 3 };
// The largest length of a unit (59, 59, 23, 31); the smallest is 1.
int MaxLength(int unit);
// Seconds per unit.
int64_t UnitSeconds(int unit);

struct DateTimeTexts {
    QString date, time;
};

// The outcome of a check: message 0 and the records first..last (1-based), or the text to warn with.
struct Outcome {
    int message = 0;
    int32_t first = 0, last = 0;
    bool stored() const { return message == 0; }
};

// The window's data as the check sees it: its time base, RecordCount and the index of its last
// record (the time-axis value of point RecordCount).
struct Data {
    etc::SampleTimeBase time;
    int32_t recordCount = 0;
    int32_t lastIndex = 0;
};

// Range mode: both ends clamped into the data without a message (a text that does not read
// counts as before the data); the start must lie before the end.
Outcome CheckRange(const DateTimeTexts& start, const DateTimeTexts& end, const Data& d);
// Span mode: the end is the start as typed plus `length` units (calendar arithmetic), lowered to
// the last record; a start before the data is raised to the first record, one after it is
// refused.
Outcome CheckSpan(const DateTimeTexts& start, const QString& lengthText, int unit, const Data& d);

// The typing rule of a length box: the text after one change, given the caret. A value out of
// the unit's range loses the character before the caret (all of it with the caret at the start)
// until it is in range or empty. Returns the new text and moves `caret` with it.
QString ShrinkLength(const QString& text, int unit, int& caret);
// The leading whole number of the trimmed text; false when there is none.
bool LeadingNumber(const QString& text, int64_t& value);

} // namespace displayrange
