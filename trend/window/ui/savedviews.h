#pragma once
// Saved views of the trend windows: file commands 3 (save) and 2 with a VDB file (open), the
// loader of a VDB named on the command line, dropped or handed over, and the window's check of
// the archive library at its load.

namespace ScrollTM {

// Texts of the saved-view messages.
constexpr int kViewFailedText = 106;    // the view could not be saved or opened
constexpr int kViewWriteFailedText = 562; // the bundle file could not be written
constexpr int kViewDamagedText = 3029;    // damaged, or no view of this program
constexpr int kViewNoCircularText = 3030; // the circular display's values are missing
constexpr int kViewBeyondWindowText = 3111; // more records or values than a window holds
constexpr int kViewTooLargeText = 3112;     // a chart or grid larger than its records and pens allow
constexpr int kViewTooManyCommentsText = 3113; // the trend chart's comments and labels beyond a view's room
constexpr int kNotRegularFileText = 3220;  // a named pipe, a device or a socket: not read

// Registers SaveOrLoadView as the windows' commands and loader and CheckZipLibraries as their
// Form_Load step (start-up calls it once, before the first window).
void InstallSavedViews();

} // namespace ScrollTM
