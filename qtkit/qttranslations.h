#pragma once
// Qt's own translations (qtbase_<language>.qm from Qt's translations folder): the texts of the
// file dialogs and of the standard buttons ("はい", "いいえ", "キャンセル").
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace qtkit {

// Loads and installs Qt's translations for `language`. Gives the installed translator, which
// takes its texts away again when it is destroyed; null for English (Qt's own texts) and when
// no translation is found.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& language);

} // namespace qtkit
