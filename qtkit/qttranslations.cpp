#include "qtkit/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace qtkit {

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& language)
{
    if (language.language() == QLocale::English || language.language() == QLocale::C)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace qtkit
