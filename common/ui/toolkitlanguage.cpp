#include "common/ui/toolkitlanguage.h"

#include "common/language.h"
#include "qtkit/qttranslations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <clocale>
#include <memory>

namespace uikit {

namespace {

// The types a file dialog's detail list shows that Qt's Japanese translations leave in English
// (a file's type is its MIME type's comment, which the system translates).
struct MissingText {
    const char* sourceText;
    int row;
};
constexpr MissingText kFileTypeTexts[] = {
    {"Folder", 3026},   // a folder
    {"Drive", 3027},    // the root of the file system, listed under the computer
    {"Shortcut", 3028}, // a link whose target is gone
};

// Answers the few toolkit texts that Qt's translations leave out, from the language table; every
// other text is left to the translations.
class MissingTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        for (const MissingText& t : kFileTypeTexts)
            if (qstrcmp(sourceText, t.sourceText) == 0)
                return Common::GetLangText(t.row);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

struct Installed {
    std::unique_ptr<QTranslator> qt;
    std::unique_ptr<MissingTexts> missing;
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
    for (QTranslator* t : {static_cast<QTranslator*>(was.missing.get()), was.qt.get()})
        if (t)
            QCoreApplication::removeTranslator(t);
    was = {};
    const QLocale program = programLocale(session);
    const bool english = program.language() == QLocale::English;
    // Qt's texts are English without a translation.
    if (!english) {
        was.qt = qtkit::InstallQtTranslations(program);
        // Asked first (the last one installed is), it answers only what the translations lack.
        auto missing = std::make_unique<MissingTexts>();
        if (QCoreApplication::installTranslator(missing.get()))
            was.missing = std::move(missing);
    }
    // The system's reasons ("No space left on device") follow: the C library's own English for
    // an English program whatever the session says, else the session's language.
    std::setlocale(LC_MESSAGES, english ? "C" : "");
}

} // namespace uikit
