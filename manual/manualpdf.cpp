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
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QAbstractTextDocumentLayout>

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
    const QSizeF page(paint.width() * kLayoutDpi, paint.height() * kLayoutDpi - kFooterPx);

    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absolutePath() + QLatin1Char('/')));
    QFont font(family);
    font.setPointSizeF(10.0);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setPageSize(page);
    // First pass for the pages of the anchors, second with them in the table of contents (page
    // numbers are as wide as their placeholders' lines allow, so the layout does not move).
    doc.setHtml(html);
    const QMap<QString, int> first = anchorPages(doc, page.height());
    doc.setHtml(withPageNumbers(html, first));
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
        const QRectF clip(0, i * page.height(), page.width(), page.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        p.setClipRect(clip);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        p.save();
        p.scale(scale, scale);
        p.setFont(footer);
        p.setPen(Qt::darkGray);
        const QRectF foot(0, page.height(), page.width(), kFooterPx);
        p.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, pdf.title());
        p.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1) + QStringLiteral(" / ") + QString::number(count));
        p.restore();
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
