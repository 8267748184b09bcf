#pragma once
// Date-time texts as the user types and reads them, and the indexed timestamps of the list
// filters: a date-time text, ".", and one digit that orders records within one second.
#include "platform/datetimetext.h"

#include <QString>
#include <cstdint>

namespace Common {

// The session's forms as the program writes its dates and times (LongDateFormat's order,
// DateSeparator, TimeSepCode, DecimalSepCode), for the one reader of such texts.
platform::DateTimeForm SessionDateTimeForm();

// Reads a date, a time or a date and time as the session writes them (platform::
// ReadDateTimeText: dates in the session's order or year first, times h:mm or h:mm:ss with an
// optional fraction of a second and AM/PM) into an automation date of the whole second. False
// when the text is no date-time.
bool ParseDateTimeText(const QString& text, double& oa);

// -1 when the text has at least 16 characters, ends in "." and a digit, and the text before
// those two characters is a date-time.
int16_t IsIndexedTime(const QString& text);
// The date-time of the text before its first "."; 25569 (1970-01-01) when that is no date-time.
double GetIndexedTimeDate(const QString& text);
// The number after the first "."; 0 when that is no number.
int16_t GetIndexedTimeIndex(const QString& text);
// -1 when t lies in the period from..to, both ends included; the fraction of a second or the
// index of an indexed time breaks ties between equal date-times. A text that is no date-time
// gives 0.
int16_t IsTimeInRange(const QString& t, const QString& from, const QString& to);

// A text read once for IsTimeInRange: a filter reads its bounds once and tests many rows.
struct TimeInstant {
    bool valid = false; // false: the text is no date-time (an empty text is none)
    double date = 0;    // to the whole second
    // Thousandths of a second within it: the fraction of a time ("10:00:00,5" gives 500), or
    // an indexed time's digit N as N tenths; it orders texts of the same second.
    int msec = 0;
};
TimeInstant ReadTimeInstant(const QString& text);
// IsTimeInRange over instants already read.
int16_t IsInstantInRange(const TimeInstant& t, const TimeInstant& from, const TimeInstant& to);

} // namespace Common
