#pragma once
// Where Help lands: which of the two user manuals of the program folder to open for the
// user's language, and the page of a chapter in it. Knows no widgets; the opening itself is
// etc::OpenManual (common/ui/helpers_ui.h).
#include <QString>
#include <QStringList>

namespace Manual {

// The manuals' file names, the one of the given language first (LangIndex 0 is Japanese).
QStringList FileNames(int langIndex);

// The chapter a window's help context number belongs to; empty for a number without one.
QString ChapterOfHelpContext(int helpContext);

// The page of a chapter in a manual, read from the page index that the manual build writes
// beside it ("<manual>.pages": one "chapter<TAB>page" a line); 0 when the index or the
// chapter is missing.
int ChapterPage(const QString& manualPath, const QString& chapter);

// What the desktop opens: the manual's file URL, with "#page=N" for a known chapter page
// (viewers that cannot jump to a page open the first one).
QString ManualAddress(const QString& manualPath, int page);

} // namespace Manual
