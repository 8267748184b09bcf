// The grid page printer: column x row pages, the repeated parts, the frame of each sheet,
// file-list sheets, fitting, hidden rows and failures, read back from PDFs.
#include "common/helpers.h"
#include "common/language.h"
#include "platform/grid/valuetext.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "printing/gridpages.h"
#include "printing/ui/clsPrinter.h"
#include "printing/ui/gridviewsource.h"
#include "tests/printing/printfixture.h"
#include "tests/support/printgrid.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <iterator>

namespace {

// 1 frozen column + 10 columns of 3000 twips: 3 column pages on A4 landscape; 60 rows of 240
// twips: 2 row pages.
TableGridSource sixSheets()
{
    TableGridSource g = testsupport::frozenGrid(11, 60, 600, 1000, 3000);
    g.text = [](int32_t c, int32_t r) {
        if (r == 0)
            return QStringLiteral("Head%1").arg(c);
        return c == 1 ? QStringLiteral("Frz%1").arg(r) : QStringLiteral("C%1R%2").arg(c).arg(r);
    };
    return g;
}

// The whole numbers a page prints left of `right` points (the row-number column), top down.
QStringList numbersLeftOf(const std::vector<testutil::PdfWord>& words, int page, double right)
{
    std::vector<std::pair<double, QString>> found;
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (const auto& w : words)
        if (w.page == page && w.xMax < right && number.match(w.text).hasMatch())
            found.emplace_back(w.yMin, w.text);
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& [y, t] : found)
        out << t;
    return out;
}

FilePropertyCollection filesNamed(int n)
{
    FilePropertyCollection files;
    for (int i = 1; i <= n; ++i) {
        auto p = std::make_shared<clsDataFileProperty>();
        p->DataFileName = QStringLiteral("data%1.ztf").arg(i);
        files.push_back(p);
    }
    return files;
}

} // namespace

class GridPrinterTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        etc::InitPrintSettings(); // Laser B, A4 landscape
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
    }
    void TearDown() override
    {
        platform::setClock({});
        PrintFixture::TearDown();
    }
    QString laserB() const { return out(QStringLiteral("Laser_B.pdf")); }
};

TEST_F(GridPrinterTest, SixSheetsInColumnPageOrderWithTheirFrame)
{
    const TableGridSource g = sixSheets();
    clsPrinter printer;
    printer.OutputPrint(g, QStringLiteral("Alarm summary"), nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const auto info = testutil::pdfInfo(laserB());
    ASSERT_EQ(info.pages, 6);
    const auto words = testutil::pdfWords(laserB());
    const QString user = Win32API::GetLoginUserName(), host = Win32API::GetMachineName();
    // (column page, row page) of each sheet: rows first.
    const std::pair<QString, QString> expect[6] = {{"C2R1", "C5R39"}, {"C2R40", "C5R60"}, {"C6R1", "C9R39"},
                                                   {"C6R40", "C9R60"}, {"C10R1", "C11R39"}, {"C10R40", "C11R60"}};
    for (int s = 1; s <= 6; ++s) {
        const QString page = testutil::pdfPageWords(words, s);
        EXPECT_TRUE(page.contains(expect[s - 1].first)) << s;
        EXPECT_TRUE(page.contains(expect[s - 1].second)) << s;
        EXPECT_TRUE(page.contains(QStringLiteral("%1/6").arg(s))) << s;
        EXPECT_TRUE(page.contains("Alarm summary")) << s;
        EXPECT_TRUE(page.contains(user)) << s;
        EXPECT_TRUE(page.contains(host)) << s;
        EXPECT_TRUE(page.contains("2024/05/31 13:45:10")) << s;
        EXPECT_TRUE(page.contains("Head1")) << "the header row on every sheet";
        EXPECT_TRUE(page.contains(s % 2 ? "Frz1" : "Frz40")) << "the frozen column on every sheet";
    }
    EXPECT_FALSE(testutil::pdfPageWords(words, 1).contains("C6R1"));
    // The row header numbers its rows; the frozen column stands at its page-1 place.
    const testutil::PdfWord* frz = nullptr;
    for (const auto& w : words)
        if (w.page == 3 && w.text == "Frz1")
            frz = &w;
    ASSERT_TRUE(frz);
    EXPECT_NEAR(frz->xMin, (600 + 600 + 24) / 20.0, 1.0);
    // The footer is centred between 600 and ScaleWidth - 480, 960 above the foot.
    for (const auto& w : words)
        if (w.page == 2 && w.text == "2/6") {
            EXPECT_NEAR((w.xMin + w.xMax) / 2, (600 + (16838 - 1080) / 2.0) / 20, 1.0);
            EXPECT_NEAR(w.yMin, (11906 - 960) / 20.0, 3.0);
        }
}

TEST_F(GridPrinterTest, FileListSheetsFollowAndCount)
{
    TableGridSource g(2, 3);
    g.text = [](int32_t c, int32_t r) { return QStringLiteral("c%1r%2").arg(c).arg(r); };
    const FilePropertyCollection files = filesNamed(5);
    clsPrinter printer;
    printer.PutFileName = true; // with an empty file name only user, computer and time
    printer.OutputPrint(g, QStringLiteral("Audit"), &files);
    ASSERT_EQ(testutil::pdfInfo(laserB()).pages, 2);
    const auto words = testutil::pdfWords(laserB());
    const QString sheet2 = testutil::pdfPageWords(words, 2);
    EXPECT_TRUE(sheet2.contains(Common::GetLangText(990).split(' ').first()));
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(sheet2.contains(QStringLiteral("data%1.ztf").arg(i)));
    EXPECT_TRUE(sheet2.contains("2/2"));
    EXPECT_TRUE(testutil::pdfPageWords(words, 1).contains("1/2"));

    // An empty collection gives one file-list sheet; none gives none.
    const FilePropertyCollection none;
    printer.OutputPrint(g, QStringLiteral("Audit"), &none);
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 2);
    printer.OutputPrint(g, QStringLiteral("Audit"), nullptr);
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
}

TEST_F(GridPrinterTest, ColumnAtTheRightReserveStaysAndOneTwipMoreMoves)
{
    const double scaleWidth = 16838;
    for (double extra : {0.0, 1.0}) {
        TableGridSource g(2, 1);
        g.SetColWidth(0, 600);
        g.SetColWidth(1, 1000);
        g.SetColWidth(2, scaleWidth - 480 - 600 - 600 - 1000 + extra);
        const auto pages = gridpages::BuildColumnPages(g, scaleWidth);
        EXPECT_EQ(pages.count(), extra == 0 ? 1 : 2) << extra;
        if (pages.count() == 2) {
            EXPECT_EQ(pages.Item(2)->Cell(1), 0) << "the row header repeats";
            EXPECT_EQ(pages.Item(2)->Cell(2), 2);
            EXPECT_EQ(pages.Item(2)->Item(1), pages.Item(1)->Item(1)) << "as the same entry";
        }
    }
}

// The list windows' row-number column is as wide on the screen as two digits need; on paper
// every row number prints whole, at any count.
TEST_F(GridPrinterTest, RowNumbersPrintWholeAtAnyCount)
{
    for (const int rows : {99, 100, 1000, 10000}) {
        SCOPED_TRACE(rows);
        TableGridSource g(2, rows);
        g.SetColWidth(0, 300); // 20 pixels on the screen
        g.text = [](int32_t c, int32_t r) { return r == 0 ? QStringLiteral("Head%1").arg(c) : QStringLiteral("x"); };
        clsPrinter printer;
        printer.OutputPrint(g, QStringLiteral("Alarm summary"), nullptr);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        const int pages = testutil::pdfInfo(laserB()).pages;
        const auto words = testutil::pdfWords(laserB());
        double column1 = 0; // where the first column's title starts
        for (const auto& w : words)
            if (w.page == pages && w.text == QLatin1String("Head1"))
                column1 = w.xMin;
        ASSERT_GT(column1, 0);
        // The last sheet's row numbers run on whole up to the last row.
        const QStringList numbers = numbersLeftOf(words, pages, column1);
        ASSERT_FALSE(numbers.isEmpty());
        EXPECT_EQ(numbers.last(), QString::number(rows));
        for (int k = 1; k < numbers.size(); ++k)
            EXPECT_EQ(numbers[k].toInt(), numbers[k - 1].toInt() + 1) << numbers.join(' ').toStdString();
    }
}

TEST_F(GridPrinterTest, FortyThousandRowsLayOutOnTheRightSheets)
{
    TableGridSource g(1, 40000);
    const auto rows = gridpages::BuildRowPages(g, 11906);
    const int perPage = int((11906 - 960 - 1080 - 300) / 240); // 39
    EXPECT_EQ(rows.count(), (40000 + perPage - 1) / perPage);
    const auto& last = *rows.Item(rows.count());
    EXPECT_EQ(last.Cell(1), 0);
    EXPECT_EQ(last.Cell(last.count() - 1), 40000);
    EXPECT_EQ(last.Cell(2), (rows.count() - 1) * perPage + 1);
    platform::Printer p(platform::Printers::Backend(0));
    p.SetOrientation(2);
    EXPECT_EQ(gridpages::SheetCount(p, g, std::nullopt), rows.count());
}

TEST_F(GridPrinterTest, FittingHiddenRowsAndRightAlignedOverflow)
{
    TableGridSource g(3, 4);
    g.SetColWidth(1, 700);
    g.SetColWidth(2, 700);
    // The last column takes the rest of the sheet, so the page has no room to give the narrow
    // ones (a page's columns are spread to its right reserve).
    {
        platform::Printer sheet(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Laser B"))));
        sheet.SetOrientation(G.PrintSettings.Orientation);
        sheet.SetPaperSize(etc::GetPaperSizeCode(G.PrintSettings.PaperIndex));
        sheet.SetScaleMode(platform::ScaleTwips);
        g.SetColWidth(3, std::floor(sheet.ScaleWidth() - gridpages::kRightReserve - gridpages::kLeft - 1200 - 1400));
    }
    g.hiddenRow = [](int32_t r) { return r == 3; };
    g.shownWhole = [](int32_t, int32_t) { return false; }; // too long for their columns on the screen too
    g.align = [](int32_t c, int32_t) { return c == 1 ? PrintGridSource::AlignRight : PrintGridSource::AlignLeft; };
    g.text = [](int32_t c, int32_t r) {
        if (r == 0)
            return QStringLiteral("H%1").arg(c); // short titles: the columns stay narrow
        if (c == 1)
            return r == 1 ? QStringLiteral("-12345.6") : QStringLiteral("7");
        if (c == 2)
            return QStringLiteral("ABCDEFGHIJ");
        return QStringLiteral("row%1").arg(r);
    };
    clsPrinter printer;
    printer.OutputPrint(g, QStringLiteral("Fit"), nullptr);
    const QString text = testutil::pdfPageWords(testutil::pdfWords(laserB()), 1);
    EXPECT_TRUE(text.contains("###")) << text.toStdString();
    EXPECT_FALSE(text.contains("345.6"));
    EXPECT_TRUE(text.contains(" 7 ") || text.contains(" 7"));
    EXPECT_TRUE(text.contains("ABC"));
    EXPECT_FALSE(text.contains("ABCDEFGHIJ"));
    EXPECT_TRUE(text.contains("row2"));
    EXPECT_FALSE(text.contains("row3")) << "a hidden row is a band without text";
    EXPECT_TRUE(text.contains("row4"));

    platform::Printer p(platform::Printers::Backend(0));
    EXPECT_EQ(gridpages::FitText(p, QStringLiteral("12345"), 30, PrintGridSource::AlignRight), "");
    const QString cut = gridpages::FitText(p, QString(200, QLatin1Char('W')), 2000, PrintGridSource::AlignLeft);
    EXPECT_LE(p.TextWidth(cut) + 50, 2000);
    EXPECT_GT(p.TextWidth(cut + QLatin1Char('W')) + 50, 2000);
}

// A column wider than a page holds prints no wider than the room beside the row header: its
// right-aligned figures stand on the paper, a number too long in its shortest form.
TEST_F(GridPrinterTest, AColumnWiderThanThePagePrintsWithinIt)
{
    TableGridSource g(2, 2);
    g.SetColWidth(1, 40000);
    g.SetColWidth(2, 1200);
    g.align = [](int32_t c, int32_t) { return c == 1 ? PrintGridSource::AlignRight : PrintGridSource::AlignLeft; };
    g.text = [](int32_t c, int32_t r) {
        if (r == 0)
            return QStringLiteral("H%1").arg(c);
        if (c == 1)
            return r == 1 ? QStringLiteral("0.") + QString(299, u'0') + u'1' : QStringLiteral("12.5");
        return QStringLiteral("c%1r%2").arg(c).arg(r);
    };
    clsPrinter printer;
    printer.OutputPrint(g, QStringLiteral("Wide"), nullptr);
    QStringList printed;
    for (const auto& w : testutil::pdfWords(laserB()))
        printed << w.text;
    EXPECT_TRUE(printed.contains(QStringLiteral("12.5"))) << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1E-300"))) << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("c2r2"))) << printed.join(' ').toStdString();
}

// A number too long for its cell (hundreds of decimals written out) prints in the shortest form
// that holds the same number, in either decimal sign; a number no shorter form holds, and any
// other text, prints as before (### right-aligned, cut with its ellipsis left-aligned).
TEST_F(GridPrinterTest, ANumberTooLongForItsCellPrintsInItsShortestForm)
{
    namespace vt = platform::valuetext;
    platform::Printer p(platform::Printers::Backend(0));
    const auto restore = qScopeGuard([] { DecimalSepCode = 46; });
    const struct {
        QString text;
        QChar sep;
        int align;
        double width;
        QString printed; // empty: the text itself; "cut": ends in its ellipsis
    } cases[] = {
        {vt::fixedText(1e-300, 300, u'.'), u'.', PrintGridSource::AlignRight, 2000, QStringLiteral("1E-300")},
        {vt::fixedText(-3e-300, 300, u','), u',', PrintGridSource::AlignRight, 2000, QStringLiteral("-3E-300")},
        {vt::fixedText(2.5e-100, 101, u'.'), u'.', PrintGridSource::AlignLeft, 2000, QStringLiteral("2.5E-100")},
        {vt::fixedText(1e-300, 300, u'.'), u'.', PrintGridSource::AlignRight, p.TextWidth(QStringLiteral("1E-30")) + gridpages::kFitSlack, QStringLiteral("###")},
        {QStringLiteral("0.12345678901234567891"), u'.', PrintGridSource::AlignRight, 900, QStringLiteral("###")},
        {QStringLiteral("-12345.6"), u'.', PrintGridSource::AlignRight, 400, QStringLiteral("###")},
        {QStringLiteral("12.25"), u'.', PrintGridSource::AlignRight, 2000, QString()},
        {vt::fixedText(1e-300, 300, u'.') + QStringLiteral(" m3"), u'.', PrintGridSource::AlignLeft, 2000, QStringLiteral("cut")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        DecimalSepCode = int16_t(c.sep.unicode());
        const QString printed = gridpages::FitText(p, c.text, c.width, c.align);
        if (c.printed.isEmpty())
            EXPECT_EQ(printed, c.text);
        else if (c.printed == QStringLiteral("cut"))
            EXPECT_TRUE(printed.endsWith(QChar(0x2026))) << printed.toStdString();
        else
            EXPECT_EQ(printed, c.printed);
    }
}

TEST_F(GridPrinterTest, EmptyGridPrintsOneSheet)
{
    TableGridSource g(3, 0);
    clsPrinter printer;
    printer.OutputPrint(g, QStringLiteral("Empty"), nullptr);
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
    EXPECT_TRUE(testutil::pdfText(laserB()).contains("1/1"));
}

TEST_F(GridPrinterTest, RefusedPaperCancelsWithOneMessageAndNoFile)
{
    platform::FakePrinter f = fake("NoA4", true);
    f.refusedPapers = {9};
    useFakes({f});
    etc::InitPrintSettings();
    clsPrinter printer;
    printer.OutputPrint(sixSheets(), QStringLiteral("T"), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "380:Invalid property value");
    EXPECT_FALSE(exists(f.outputFile));
}

TEST_F(GridPrinterTest, PdfRunTakesThePdfPrinterForThatRunOnly)
{
    const PrintSettingsRecord before = G.PrintSettings;
    clsPrinter printer;
    pdfAnswer = out(QStringLiteral("list.pdf"));
    printer.OutputPdf(sixSheets(), QStringLiteral("T"), nullptr);
    EXPECT_EQ(testutil::pdfInfo(pdfAnswer).pages, 6);
    EXPECT_EQ(G.PrintSettings.PrinterIndex, before.PrinterIndex);
    EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "Laser B");
    // Cancel in the file question ends quietly.
    pdfAnswer.clear();
    printer.OutputPdf(sixSheets(), QStringLiteral("T"), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    // Without the PDF printer the check warns and nothing prints.
    useFakes({fake("Laser A", true)}, false);
    printer.OutputPdf(sixSheets(), QStringLiteral("T"), nullptr);
    ASSERT_EQ(messages.size(), 1);
}

TEST_F(GridPrinterTest, AGridViewPrintsThroughItsTwipsAndAlignment)
{
    platform::GridView view;
    view.grid()->SetMaxCols(3);
    view.grid()->SetMaxRows(5);
    view.SetFrozenCols(1);
    for (int r = 0; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c)
            view.grid()->SetText(c, r, QStringLiteral("v%1_%2").arg(c).arg(r));
    view.grid()->SetAlignment(3, 2, Qt::AlignRight);
    view.SetColWidth(1, 12);
    EXPECT_EQ(view.grid()->TypeHAlign(3, 2), 1);
    EXPECT_EQ(view.grid()->TypeHAlign(2, 2), 0);
    EXPECT_NEAR(view.ColWidthTwips(1), view.columnWidth(0) * 1440.0 / view.logicalDpiX(), 1e-9);
    EXPECT_GT(view.RowHeightTwips(1), 0);
    view.SetRowHidden(4, true);
    clsPrinter printer;
    printer.IsAutoRowNumber = false;
    printer.OutputPrint(view, QStringLiteral("View"), nullptr);
    const QString text = testutil::pdfText(laserB());
    EXPECT_TRUE(text.contains("v3_2"));
    EXPECT_TRUE(text.contains("v1_0"));
    EXPECT_FALSE(text.contains("v2_4"));
}

// Every column page but the last spans the printable width; the last keeps its columns' widths
// as the screen shows them.
TEST_F(GridPrinterTest, TheLastColumnPageKeepsItsWidths)
{
    const TableGridSource g = sixSheets();
    clsPrinter printer;
    printer.OutputPrint(g, QStringLiteral("Alarm summary"), nullptr);
    ASSERT_EQ(testutil::pdfInfo(laserB()).pages, 6);
    const auto words = testutil::pdfWords(laserB());
    auto left = [&](const QString& text, int page) {
        for (const auto& w : words)
            if (w.page == page && w.text == text)
                return w.xMin;
        ADD_FAILURE() << text.toStdString() << " on page " << page;
        return 0.0;
    };
    // Row header 600, frozen column 1000, then columns of 3000 twips from 2200.
    EXPECT_NEAR(left(QStringLiteral("C11R1"), 5), (2200 + 3000 + 24) / 20.0, 1.0) << "the last page as wide as its columns";
    EXPECT_GT(left(QStringLiteral("C3R1"), 1), (2200 + 3000 + 24) / 20.0 + 5) << "the first page spans the sheet";
}

// A cell text at its column's width prints whole; one character beyond it, or far beyond it,
// ends in "…" after the characters that fit (a number right-aligned: "###"), unless the screen
// shows it whole, which the paper then does too; no text loses characters without a mark.
TEST_F(GridPrinterTest, ATextTooLongForItsColumnEndsInAMarkUnlessTheScreenShowsItWhole)
{
    const struct {
        QChar letter;
        int count;       // characters; the column holds 10
        bool shownWhole; // on the screen
        int align;
        const char* expect; // "whole", "marked" or "###"
    } cases[] = {
        {u'A', 10, false, PrintGridSource::AlignLeft, "whole"},   // at the width
        {u'B', 11, false, PrintGridSource::AlignLeft, "marked"},  // one beyond
        {u'C', 60, false, PrintGridSource::AlignLeft, "marked"},  // far beyond
        {u'D', 11, false, PrintGridSource::AlignCenter, "marked"},
        {u'E', 11, true, PrintGridSource::AlignLeft, "whole"},    // the screen's font is narrower
        {u'F', 60, true, PrintGridSource::AlignLeft, "whole"},
        {u'7', 11, false, PrintGridSource::AlignRight, "###"},
    };
    const int n = int(std::size(cases));
    TableGridSource g(n, 1);
    platform::Printer p(platform::Printers::Backend(0));
    p.SetScaleMode(platform::ScaleTwips);
    p.SetFont(gridpages::GridPrintFont());
    for (int c = 1; c <= n; ++c)
        g.SetColWidth(c, p.TextWidth(QString(10, cases[c - 1].letter)) + gridpages::kFitSlack + 1);
    g.text = [&](int32_t c, int32_t r) {
        if (c == 0)
            return QString();
        return r == 0 ? QStringLiteral("H%1").arg(c) : QString(cases[c - 1].count, cases[c - 1].letter);
    };
    g.shownWhole = [&](int32_t c, int32_t) { return c == 0 || cases[c - 1].shownWhole; };
    g.align = [&](int32_t c, int32_t r) { return r == 0 || c == 0 ? int(PrintGridSource::AlignLeft) : cases[c - 1].align; };
    clsPrinter printer;
    printer.OutputPrint(g, QStringLiteral("Cuts"), nullptr);
    const auto words = testutil::pdfWords(laserB());
    for (int c = 1; c <= n; ++c) {
        const auto& k = cases[c - 1];
        const QString full(k.count, k.letter);
        QString printed;
        for (const auto& w : words)
            if (w.page == 1 && (std::string(k.expect) == "###" ? w.text == "###" : w.text.startsWith(QString(3, k.letter))))
                printed = w.text;
        const std::string expect = k.expect;
        if (expect == "whole")
            EXPECT_EQ(printed, full) << c;
        else if (expect == "###")
            EXPECT_EQ(printed, "###") << c;
        else {
            EXPECT_TRUE(printed.endsWith(QChar(0x2026)) && full.startsWith(printed.chopped(1)) && printed.size() <= full.size())
                << c << ": " << printed.toStdString();
            EXPECT_LE(p.TextWidth(printed) + gridpages::kFitSlack, g.ColWidthTwips(c)) << c;
        }
    }
}
