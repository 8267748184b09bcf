#pragma once
// Sets up the date-time entries of the dialogs: the date order from ShortDateFormat, the first
// character of DateSeparator and TimeSepCode as separators, and the calendar's names and
// buttons from the language table, in one call.
namespace platform {
class GridView;
class DateTimeGrid;
} // namespace platform

namespace uikit {

// Texts 500-506 and 507-513 (day names), 514-525 and 526-537 (month names), 46 and 47.
void SetCalendarTexts(platform::GridView& g);
void SetupDateTimeGrid(platform::DateTimeGrid& g);

} // namespace uikit
