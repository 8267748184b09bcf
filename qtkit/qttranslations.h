#pragma once
// Qt's own translations (qtbase_<language>.qm from Qt's translations folder): the texts of the
// file dialogs and of the standard buttons ("はい", "いいえ", "キャンセル").
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>

namespace qtkit {

// Loads and installs Qt's translations for `language`. Gives the installed translator, which
// takes its texts away again when it is destroyed; null for English (Qt's own texts) and when
// no translation is found.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& language);

// The types a file dialog's detail list shows that Qt's translations leave in English (a file's
// type is its MIME type's comment, which the system translates).
enum class FileType {
    Folder,   // a folder
    Drive,    // the root of the file system, listed under the computer
    Shortcut, // a link whose target is gone
};
// Installs a translator that answers those types with `text` (asked when a dialog shows them)
// and leaves every other text to Qt's translations. Gives the installed translator.
std::unique_ptr<QTranslator> InstallFileTypeTexts(std::function<QString(FileType)> text);

} // namespace qtkit
