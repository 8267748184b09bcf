#pragma once
// Pictures of the program's windows for checking the layout and for the user manual, and the
// signal that the first trend is drawn. Nothing
// happens unless the environment asks for it:
//   TERVO_SCREENSHOTS=<folder>     every window and dialog is saved as a PNG when it shows;
//   TERVO_SCREENSHOT_WALK=1        with it, every entry of the main window's toolbar and of
//                                  trend window 1's menus, context menu and toolbars (and of the
//                                  toolbars and menus of the windows they open) is run in turn
//                                  once the window's load has ended (its boxes answered with
//                                  Cancel, as every box of the walk), each window and dialog
//                                  saved and closed again, and the program ends.
//   TERVO_TREND_DRAWN_FD=<n>       one line is written to the open file descriptor n once trend
//                                  window 1 has first painted the data it loaded (start-up timing).
// Not for ordinary use: the walk answers every dialog with Cancel and every file question with
// nothing, and opens nothing through the desktop.
class QString;

namespace screenshots {

// Reads the environment; call once after the QApplication exists and before the main window.
void InstallFromEnvironment();

// Whether trend window 1 stands with the data it loaded and its load has ended: no box of the
// load stands, and the window's commands are given back. The walk begins once it is.
bool TrendWindowAtRest();

} // namespace screenshots
