#pragma once
// The toolkit's own texts in the language the program speaks: the file dialogs and standard
// buttons (Qt's translations) and the system's reasons of a failed file call (the C library's
// messages). The program's own texts are the language table's, not these.
#include <QLocale>

namespace uikit {

// Loads Qt's translations for the language the table's column gives the user (LangIndex, set by
// TrMdiForm::Load from `session`) and makes the C library's messages speak it too. Japanese for
// a Japanese user; a user whose language has no column (a German session) reads English, as the
// program's own texts are. Called again, it replaces what it loaded before.
void ApplyToolkitLanguage(const QLocale& session);

} // namespace uikit
