#pragma once
// Putting a trend window into a known state: empty (before any file and after a failed or
// cancelled load) and shown (after a load), the pen store, and the one report of backup files
// that could not be written when a window closed.
#include <QString>
#include <QStringList>
#include <cstdint>

class frmScrollTime;

namespace etc {

// Returns window w (its controls and its per-window data) to the empty state.
void ResetTrendWindow(int16_t w);
void ResetTrendWindow(frmScrollTime& f);
// Shows and enables what a loaded window needs.
void ShowTrendControls(int16_t w);
void ShowTrendControls(frmScrollTime& f);
// fromGrid 0: the default table of one pen per channel. Non-zero copies the rows of the pen
// dialog's grid (ToolWindows().PenGridRows; nothing changes when no pen dialog is registered).
void StorePenSettings(int16_t w, int16_t fromGrid);
// The cursor lines of window w over the trend chart's current Y range.
void StretchMarkerLines(int16_t w);

} // namespace etc

namespace ScrollTM {
// Texts of this window's own messages.
constexpr int kBackupWriteText = 1970;  // backup files could not be written
constexpr int kNoLoaderText = 1971;     // no loader for the file's type
constexpr int kCancelLoadText = 574;    // cancel the load?
// A warning shown without waiting for the user (nothing depends on its answer).
void ShowNotice(const QString& text, const QString& title = QString());
// A box of work of trend window `f` (a load's notices and questions, its alarm marks' warning),
// as Message::ShowMessage shows it; none once the window is going or has gone (the program's end
// or the window's own close came while the work ran): the work then runs to its end without
// waiting for anyone, and the answer is that of a box closed without a button.
int WorkMessage(const frmScrollTime* f, int kind, const QString& text, const QString& title = QString());
// One warning naming the backup files that could not be written; closing goes on.
void ReportBackupWriteFailures(const QStringList& files);
} // namespace ScrollTM
