#include "common/ui/toolkitlanguage.h"

#include "common/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <memory>

namespace uikit {

namespace {

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// The language of the column the program reads: 0 Japanese, 1 English; any other column is
// taken only for a user of that language.
QLocale programLocale(const QLocale& session)
{
    switch (LangIndex) {
    case 0: return QLocale(QLocale::Japanese, QLocale::Japan);
    case 1: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return session;
    }
}

} // namespace

void ApplyToolkitLanguage(const QLocale& session)
{
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    const QLocale program = programLocale(session);
    const bool english = program.language() == QLocale::English;
    // Qt's texts are English without a translation.
    if (!english) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(program, QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator.get()))
            installed() = std::move(translator);
    }
    // The system's reasons ("No space left on device") follow: the C library's own English for
    // an English program whatever the session says, else the session's language.
    std::setlocale(LC_MESSAGES, english ? "C" : "");
}

} // namespace uikit
