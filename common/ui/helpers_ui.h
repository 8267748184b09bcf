#pragma once
// Shared procedures that act on windows.
#include <QString>

class QWidget;

namespace Common {
// Font name of the form and of each widget on it := UIFontName (same work as clsCommon::SetupFont).
void SetFormFont(QWidget* form);
} // namespace Common

namespace etc {
// The window leaves the keep-on-top band without moving or resizing.
void ClearTopMost(QWidget* form);
// Opens the user manual of the user's language from the program folder through the desktop,
// the other language's when that one is missing, at the chapter's page where known (chapters:
// common/manual.h); with neither manual, shows error text 560 naming the files looked for, and
// when the desktop has no program to open it, text 1993 naming the manual.
void OpenManual(const QString& chapter = QString());
// Opens a file the program has just written with the desktop's program for it. When the desktop
// has none (or cannot start it) the user is told that the file was written and where (text 1969
// and the path), since nothing else would show that the export succeeded. False in that case.
bool OpenWrittenFile(const QString& path);
} // namespace etc
