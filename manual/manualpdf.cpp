// Build step: turns a manual's HTML source (manual/<language>/manual.html with its pictures)
// into the PDF that Help opens, and writes beside it the page index of its chapters
// ("<pdf>.pages", one "anchor<TAB>page" a line) through which Help lands on a chapter.
// Qt's own text layout and PDF writer only: no tool beyond the build's own libraries.
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QAbstractTextDocumentLayout>

#include <cmath>
#include <cstdio>

namespace {

// The layout works in pixels of 96 a inch, the unit of the pictures' widths in the source.
constexpr double kLayoutDpi = 96.0;
constexpr double kMarginMm = 18.0;
constexpr double kFooterPx = 28.0;

int fail(const QString& why)
{
    std::fprintf(stderr, "manualpdf: %s\n", qPrintable(why));
    return 1;
}

// The page (from 1) of every named anchor of the laid-out document.
QMap<QString, int> anchorPages(QTextDocument& doc, double pageHeight)
{
    QMap<QString, int> pages;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int page = int(layout->blockBoundingRect(b).top() / pageHeight) + 1;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                if (!pages.contains(name))
                    pages.insert(name, page);
    }
    return pages;
}

int pageOf(QTextDocument& doc, const QTextBlock& b, double pageHeight)
{
    return int(doc.documentLayout()->blockBoundingRect(b).top() / pageHeight);
}

// The source with a page break before the headings numbered in `breaks` (in source order).
QString withBreaks(const QString& html, const QSet<int>& breaks)
{
    static const QRegularExpression heading(QStringLiteral("<h[1-6]"));
    QString out;
    qsizetype at = 0;
    int n = 0;
    for (auto it = heading.globalMatch(html); it.hasNext(); ++n) {
        const auto m = it.next();
        out += html.mid(at, m.capturedEnd() - at);
        if (breaks.contains(n))
            out += QStringLiteral(" style=\"page-break-before: always\"");
        at = m.capturedEnd();
    }
    return out + html.mid(at);
}

// Lays the source out so that no heading is left alone at the foot of a page: such a heading
// starts the next page instead. Each break moves what follows, so the layout is made again
// from the source (an edit of a laid-out document is laid out only in part) until none is left.
void layOut(QTextDocument& doc, const QString& html, double pageHeight)
{
    QSet<int> breaks;
    for (int pass = 0; pass < 100; ++pass) {
        doc.setHtml(withBreaks(html, breaks));
        int n = 0, orphan = -1;
        for (QTextBlock b = doc.begin(); b.isValid() && orphan < 0; b = b.next()) {
            if (b.blockFormat().headingLevel() == 0)
                continue;
            if (b.next().isValid() && pageOf(doc, b, pageHeight) != pageOf(doc, b.next(), pageHeight))
                orphan = n;
            ++n;
        }
        if (orphan < 0 || breaks.contains(orphan))
            return;
        breaks.insert(orphan);
    }
}

// "%%page:anchor%%" in the source becomes the anchor's page (the table of contents).
QString withPageNumbers(QString html, const QMap<QString, int>& pages)
{
    static const QRegularExpression ref(QStringLiteral("%%page:([A-Za-z0-9_-]+)%%"));
    QString out;
    qsizetype at = 0;
    for (auto it = ref.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += html.mid(at, m.capturedStart() - at);
        out += QString::number(pages.value(m.captured(1), 0));
        at = m.capturedEnd();
    }
    out += html.mid(at);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs during the build, where no display need exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral("usage: manualpdf SOURCE.html OUTPUT.pdf FONT-FAMILY"));
    const QString source = args[1], output = args[2], family = args[3];

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": ") + in.errorString());
    const QString html = QString::fromUtf8(in.readAll());
    if (!QFontDatabase::families().contains(family))
        return fail(QStringLiteral("the font \"%1\" is not installed (scripts/deps.sh installs it)").arg(family));

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly))
        return fail(output + QStringLiteral(": ") + out.errorString());
    QPdfWriter pdf(&out);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    pdf.setCreator(QStringLiteral("TERVO-P"));

    const QRectF paint = pdf.pageLayout().paintRect(QPageLayout::Inch);
    // Whole pixels: the layout breaks pages at whole-pixel heights, so a fraction would move every
    // later page's break against the painted pages.
    const QSizeF page(std::floor(paint.width() * kLayoutDpi), std::floor(paint.height() * kLayoutDpi - kFooterPx));

    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absolutePath() + QLatin1Char('/')));
    QFont font(family);
    font.setPointSizeF(10.0);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setPageSize(page);
    // First pass for the pages of the anchors, second with them in the table of contents (page
    // numbers are as wide as their placeholders' lines allow, so the layout does not move).
    layOut(doc, html, page.height());
    const QMap<QString, int> first = anchorPages(doc, page.height());
    layOut(doc, withPageNumbers(html, first), page.height());
    const QMap<QString, int> pages = anchorPages(doc, page.height());
    if (pages.isEmpty())
        return fail(source + QStringLiteral(": no chapter anchors"));
    pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    QPainter p;
    if (!p.begin(&pdf))
        return fail(output + QStringLiteral(": the PDF could not be started"));
    const double scale = pdf.logicalDpiY() / kLayoutDpi;
    const int count = doc.pageCount();
    QFont footer(family);
    footer.setPointSizeF(8.0);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            pdf.newPage();
        p.save();
        p.scale(scale, scale);
        p.translate(0, -i * page.height());
        // A hair short of the page: the scaled picture of an object that starts the next page
        // must not bleed a line into this one.
        const QRectF clip(0, i * page.height(), page.width(), page.height() - 1);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        p.setClipRect(clip);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        // The footer in the writer's own units, so that its font size is in true points.
        p.setFont(footer);
        p.setPen(Qt::darkGray);
        const QRectF foot(0, page.height() * scale, page.width() * scale, kFooterPx * scale);
        p.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, pdf.title());
        p.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1) + QStringLiteral(" / ") + QString::number(count));
    }
    if (!p.end())
        return fail(output + QStringLiteral(": the PDF could not be finished"));

    QSaveFile index(output + QStringLiteral(".pages"));
    if (!index.open(QIODevice::WriteOnly))
        return fail(index.fileName() + QStringLiteral(": ") + index.errorString());
    QByteArray lines;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it)
        lines += it.key().toUtf8() + '\t' + QByteArray::number(it.value()) + '\n';
    index.write(lines);
    if (!out.commit())
        return fail(output + QStringLiteral(": ") + out.errorString());
    if (!index.commit())
        return fail(index.fileName() + QStringLiteral(": ") + index.errorString());
    std::printf("%s: %d pages\n", qPrintable(QFileInfo(output).fileName()), count);
    return 0;
}
