#include "common/ui/toolkitlanguage.h"

#include "common/language.h"
#include "qtkit/qttranslations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <clocale>
#include <memory>

namespace uikit {

namespace {

struct Installed {
    std::unique_ptr<QTranslator> qt;
    std::unique_ptr<QTranslator> missing;
};

Installed& installed()
{
    static Installed translators;
    return translators;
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
    Installed& was = installed();
    for (QTranslator* t : {was.missing.get(), was.qt.get()})
        if (t)
            QCoreApplication::removeTranslator(t);
    was = {};
    const QLocale program = programLocale(session);
    const bool english = program.language() == QLocale::English;
    // Qt's texts are English without a translation.
    if (!english) {
        was.qt = qtkit::InstallQtTranslations(program);
        // Asked first (the last one installed is), it answers only what the translations lack,
        // from the language table.
        was.missing = qtkit::InstallFileTypeTexts([](qtkit::FileType t) {
            switch (t) {
            case qtkit::FileType::Folder: return Common::GetLangText(3026);
            case qtkit::FileType::Drive: return Common::GetLangText(3027);
            case qtkit::FileType::Shortcut: return Common::GetLangText(3028);
            }
            return QString();
        });
    }
    // The system's reasons ("No space left on device") follow: the C library's own English for
    // an English program whatever the session says, else the session's language.
    std::setlocale(LC_MESSAGES, english ? "C" : "");
}

} // namespace uikit
