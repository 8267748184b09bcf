#pragma once
// Shared procedures that act on windows.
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
} // namespace etc
