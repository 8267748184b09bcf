#pragma once
// Shared procedures that act on windows.
class QString;
class QWidget;

namespace Common {
// Font name of the form and of each widget on it := UIFontName (same work as clsCommon::SetupFont).
void SetFormFont(QWidget* form);
} // namespace Common

namespace etc {
// The window leaves the keep-on-top band without moving or resizing.
void ClearTopMost(QWidget* form);
// Opens the Japanese user manual of the program folder, else the English one, through the
// desktop; with neither, shows error text 560.
void OpenManual();
// Opens a file the program has just written with the desktop's program for it. When the desktop
// has none (or cannot start it) the user is told that the file was written and where (text 1969
// and the path), since nothing else would show that the export succeeded. False in that case.
bool OpenWrittenFile(const QString& path);
} // namespace etc
