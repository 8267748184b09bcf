/*
 * Builds translators and installs them in the application, while the caller keeps ownership. One
 * loads Qt's own catalogue for a language, the other answers three source texts of a single
 * context through a callback. Qt asks the translator installed last first and goes on to the next
 * when it gets a null string, so the two work side by side.
 */
#include "qtkit/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

#include <utility>

namespace qtkit {

namespace {

class FileTypeTexts : public QTranslator {
public:
    explicit FileTypeTexts(std::function<QString(FileType)> text) : text_(std::move(text)) {}
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // A null string, unlike an empty one, sends Qt on to the next translator.
        if (!text_ || qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        const struct {
            const char* source;
            FileType type;
        } types[] = {{"Folder", FileType::Folder}, {"Drive", FileType::Drive}, {"Shortcut", FileType::Shortcut}};
        for (const auto& t : types)
            if (qstrcmp(sourceText, t.source) == 0)
                return text_(t.type);
        return QString();
    }
    // With no file loaded the base class would answer true, and installTranslator reports failure
    // for an empty translator.
    bool isEmpty() const override { return false; }

private:
    std::function<QString(FileType)> text_;
};

} // namespace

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

std::unique_ptr<QTranslator> InstallFileTypeTexts(std::function<QString(FileType)> text)
{
    auto translator = std::make_unique<FileTypeTexts>(std::move(text));
    if (!QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace qtkit
