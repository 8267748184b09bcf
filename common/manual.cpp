/*
 * Turns a help request into something the desktop can open. A context number gives a chapter key,
 * the key gives a page from a text index beside the manual, and the page gives an address. Each
 * step passes on "unknown" as an empty key or page 0, so a window without a chapter ends at the
 * plain manual path.
 */
#include "common/manual.h"

#include <QFile>
#include <QUrl>

namespace Manual {

QStringList FileNames(int langIndex)
{
    const QString ja = QStringLiteral("TERVO-P(Japanese).pdf");
    const QString en = QStringLiteral("TERVO-P(English).pdf");
    return langIndex == 0 ? QStringList{ja, en} : QStringList{en, ja};
}

QString ChapterOfHelpContext(int helpContext)
{
    switch (helpContext) {
    case 2001: return QStringLiteral("main");
    case 2003: return QStringLiteral("trend");
    case 2004: return QStringLiteral("open");
    case 2005: return QStringLiteral("pens");
    case 2009: return QStringLiteral("bargraph");
    case 2010:
    case 2011: return QStringLiteral("labels");
    case 2012:
    case 2016: return QStringLiteral("styles");
    case 2013: return QStringLiteral("replay");
    case 2015: return QStringLiteral("cursors");
    case 2018: return QStringLiteral("range");
    case 2017:
    case 2019:
    case 2020:
    case 2021:
    case 2022:
    case 2023: return QStringLiteral("chartdialogs");
    default: return QString();
    }
}

int ChapterPage(const QString& manualPath, const QString& chapter)
{
    if (chapter.isEmpty())
        return 0;
    // The suffix follows the whole file name: "X.pdf" has its index in "X.pdf.pages".
    QFile f(manualPath + QStringLiteral(".pages"));
    // The index is a few hundred bytes; anything much larger is not ours.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024)
        return 0;
    const QList<QByteArray> lines = f.readAll().split('\n');
    const QByteArray key = chapter.toUtf8();
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() == 2 && fields[0] == key) {
            bool ok = false;
            const int page = fields[1].toInt(&ok);
            // The first line with the key decides: a page that is no positive number gives 0, and
            // later duplicates are not tried.
            return ok && page > 0 ? page : 0;
        }
    }
    return 0;
}

QString ManualAddress(const QString& manualPath, int page)
{
    // Without a page the result is the path as given, not a file URL.
    if (page <= 0)
        return manualPath;
    QUrl url = QUrl::fromLocalFile(manualPath);
    url.setFragment(QStringLiteral("page=") + QString::number(page));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace Manual
