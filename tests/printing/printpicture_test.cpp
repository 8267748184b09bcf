// Printed pages looked at as pictures (pdftoppm): every horizontal rule of a table has clear
// paper right above and below it, so no text's ink crosses or touches a rule; every rule is in
// dark ink; the table reaches the right margin; and every page keeps clear paper between its
// outermost ink and each edge of the sheet, the strip that the built-in PDF printer, like a
// common office printer, cannot print. Every printout in both languages: the data list (both
// fonts the program prints in, A4 and Letter, portrait and landscape, three printer
// resolutions), the grid page printer of the alarm and audit lists, the grid's own engine of the
// parameter and marker lists, the report sheet, the file-property printout and the trend
// printout.
#include "common/helpers.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "printing/clsSpreadPrint.h"
#include "printing/gridpages.h"
#include "printing/reportdrawing.h"
#include "printing/trendpage.h"
#include "printing/ui/clsMonospacedPrinter.h"
#include "printing/ui/clsPrinter.h"
#include "printing/ui/datalistprint.h"
#include "printing/ui/gridprinting.h"
#include "tests/printing/printfixture.h"
#include "tests/support/pagepicture.h"
#include "tests/support/printgrid.h"

#include <QImageReader>
#include <QPainter>

namespace {

using testsupport::PagePicture;
using testsupport::PageRule;

constexpr int kDpi = 150;
// The strip every page keeps clear: the PDF printer's unprintable strip, less one pixel of the
// rendering for a mark that stands right at the printable area's edge.
const double kClearMm = platform::kPdfPrinterUnprintableMm - 25.4 / kDpi;
// Rules are printed in black; a rule the renderer greys as a hairline (#CDCDCD) is not ink.
constexpr int kDarkRule = 128;

struct PageFindings {
    std::vector<PageRule> rules;
    int tableRight = -1;   // the right end of the longest rule
    QStringList crossings; // "x,y" of ink touching a rule
    int palestRule = 0;    // the ink of the lightest rule
};

// Between two rules of one table (their spans overlap), the band's first and last rows must be
// paper except where a vertical rule runs through the whole band.
PageFindings inspect(const PagePicture& img, double share = 0.25)
{
    using testsupport::darkInk;
    using testsupport::drawnInk;
    PageFindings f;
    f.rules = testsupport::horizontalRules(img, share);
    int longest = 0;
    for (const PageRule& r : f.rules) {
        f.palestRule = std::max(f.palestRule, r.ink);
        if (r.x1 - r.x0 > longest) {
            longest = r.x1 - r.x0;
            f.tableRight = r.x1;
        }
    }
    for (size_t k = 0; k + 1 < f.rules.size(); ++k) {
        const PageRule& a = f.rules[k];
        const PageRule& b = f.rules[k + 1];
        const int x0 = std::max(a.x0, b.x0), x1 = std::min(a.x1, b.x1);
        if (x1 - x0 < (a.x1 - a.x0) / 2)
            continue; // not the same table
        const int top = a.y1 + 1, bottom = b.y0 - 1;
        if (bottom < top)
            continue;
        std::vector<bool> vertical(size_t(img.width()), false);
        for (int x = x0; x <= x1; ++x) {
            bool all = true;
            for (int y = top; y <= bottom && all; ++y)
                all = drawnInk(img.at(x, y));
            if (all)
                for (int d = -1; d <= 1; ++d)
                    if (x + d >= 0 && x + d < img.width())
                        vertical[size_t(x + d)] = true;
        }
        for (int y : {top, bottom})
            for (int x = x0 + 2; x <= x1 - 2; ++x)
                if (!vertical[size_t(x)] && darkInk(img.at(x, y))) {
                    f.crossings << QStringLiteral("%1,%2").arg(x).arg(y);
                    break;
                }
    }
    return f;
}

// Twips from the printable area's left edge (where the PDF printer's origin is) to pixels of a
// page rendered at kDpi.
int px(double twips) { return int(std::lround((twips + platform::kPdfPrinterUnprintableMm * 1440 / 25.4) * kDpi / 1440.0)); }

struct Sheet {
    int paperIndex;  // print settings: 0 A4, 6 Letter
    int orientation; // 1 portrait, 2 landscape
    const char* name;
};
const Sheet kSheets[] = {{0, 1, "A4 portrait"}, {0, 2, "A4 landscape"}, {6, 1, "Letter portrait"}, {6, 2, "Letter landscape"}};

struct Language {
    int16_t index; // LangIndex
    const char* name;
};
const Language kLanguages[] = {{0, "Japanese"}, {1, "English"}};

// Renders a page; TERVO_SHOT_DIR=<folder> keeps it for a person to look at.
PagePicture render(const QString& pdf, int page, const std::string& what)
{
    const PagePicture img = testsupport::pagePicture(pdf, page, kDpi);
    if (const QString keep = qEnvironmentVariable("TERVO_SHOT_DIR"); !keep.isEmpty() && !img.isNull())
        img.grey.save(QStringLiteral("%1/%2-p%3.png").arg(keep, QString::fromStdString(what).replace(u' ', u'_')).arg(page));
    return img;
}

// Clear paper between the page's outermost ink and every edge of the sheet.
void expectClearEdges(const PagePicture& img, const std::string& what, int page)
{
    const testsupport::ClearPaper c = testsupport::clearPaper(img, kDpi);
    EXPECT_GE(c.least(), kClearMm) << what << " page " << page << ": mm of paper left " << c.left << ", top " << c.top
                                   << ", right " << c.right << ", bottom " << c.bottom;
}

// Checks `pages` (0: the last page): rules found, in dark ink, no ink on them, the table's
// right end at `right` (pixels; negative: not checked), clear paper at every edge. A table may
// be as narrow as `share` of the page (a last column page keeps its columns' widths).
void expectCleanPages(const QString& pdf, int right, const std::string& what, std::initializer_list<int> pages = {1, 0},
                      double share = 0.25)
{
    const int count = testutil::pdfInfo(pdf).pages;
    ASSERT_GT(count, 0) << what;
    for (int page : pages) {
        page = page > 0 ? page : count;
        const PagePicture img = render(pdf, page, what);
        ASSERT_FALSE(img.isNull()) << what;
        const PageFindings f = inspect(img, share);
        EXPECT_GE(f.rules.size(), 3u) << what << " page " << page << ": a ruled table";
        EXPECT_LT(f.palestRule, kDarkRule) << what << " page " << page << ": every rule in dark ink";
        EXPECT_TRUE(f.crossings.isEmpty())
            << what << " page " << page << ": ink on a rule at " << f.crossings.join(QLatin1Char(' ')).toStdString();
        if (right >= 0) {
            EXPECT_NEAR(f.tableRight, right, 3) << what << " page " << page << ": the table reaches the right margin";
        }
        expectClearEdges(img, what, page);
    }
}

struct Positions : DataListIndexSource {
    int32_t n = 0;
    int32_t count() const override { return n; }
    int32_t Item(int32_t pos) const override { return pos; }
};

struct Values : SpreadValueSource {
    double X(int32_t point) const override { return point - 1; }
    double Y(int32_t ch, int32_t row) const override { return row % 7 == 3 && ch == 2 ? 1e308 : 20 + ch * 3.25 + row * 0.5; }
    QString SampleTimeText(int32_t s) const override
    {
        return QStringLiteral("2024/05/31 10:%1:%2").arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    QString ValueText(double v, int32_t, int32_t) const override { return QLocale().toString(v, 'f', 2); }
    QString StatusText(int32_t, int32_t) const override { return QStringLiteral("OVER"); }
    bool InAlarm(int32_t ch, int32_t row) const override { return ch == 1 && row % 5 == 0; }
};

// The data list's grid: row numbers, the time column (frozen) and channels titled as a
// recorder titles them; rows of the screen's height.
TableGridSource dataListGrid(int channels, int rows)
{
    TableGridSource g = testsupport::frozenGrid(1 + channels, rows, 700, 2600, 1000);
    g.rowHeight = 240;
    g.headerHeight = 300;
    g.text = [](int32_t c, int32_t r) {
        if (r == 0 && c == 1)
            return QStringLiteral("Time");
        return r == 0 && c > 1 ? QStringLiteral("TEMP%1 [degC]").arg(c - 1) : QString();
    };
    return g;
}

// A list as the marker value list and the parameter list show it: row headers of a tag and a
// unit on two lines, right-aligned values, rows as high as their text, columns as wide.
std::unique_ptr<platform::GridView> listGrid(int cols, int rows)
{
    auto v = std::make_unique<platform::GridView>();
    platform::GridModel& g = *v->grid();
    g.SetMaxCols(cols);
    g.SetMaxRows(rows);
    for (int c = 1; c <= cols; ++c)
        g.SetText(c, 0, c == 1 ? QStringLiteral("Marker A") : QStringLiteral("Maximum %1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        g.SetText(0, r, QString::fromUtf8("TAG%1 入力\r\n[gjpq]").arg(r));
        for (int c = 1; c <= cols; ++c) {
            g.SetText(c, r, QLocale().toString(r * 1.25 - c, 'f', 3));
            g.SetAlignment(c, r, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    v->SetColWidth(0, 20);
    v->FitRowHeights();
    if (const double h = v->MaxTextRowHeight(0); h > 0)
        v->SetHeaderRowHeight(h + 4);
    for (int c = 1; c <= cols; ++c)
        v->FitColumnWidth(c, 10);
    return v;
}

FilePropertyCollection signedFiles(int n)
{
    FilePropertyCollection c;
    for (int i = 1; i <= n; ++i) {
        auto f = std::make_shared<clsDataFileProperty>();
        f->DataFileName = QString::fromUtf8("/data/plant gjpq 計測%1.ztf").arg(i);
        f->StartDate = QStringLiteral("2024/05/31 08:00:00");
        f->EndDate = QStringLiteral("2024/05/31 09:00:00");
        f->DataCount = QStringLiteral("3600");
        f->interval = QStringLiteral("1 s");
        f->InstrumentName = QStringLiteral("REC%1").arg(i);
        f->SerialNumber = QStringLiteral("SN%1").arg(1000 + i);
        f->MainCPUVersion = QStringLiteral("V1.0%1").arg(i);
        for (int s = 0; s < 4; ++s) {
            f->SignData()->setSignName(s, QString::fromUtf8("Walker 山田 %1").arg(s + 1));
            f->SignData()->setSignDate(s, QStringLiteral("2024/06/01 10:00:0%1").arg(s));
        }
        c.push_back(f);
    }
    return c;
}

// A trend window's picture: a frame at its edges and a few traces.
QImage trendWindowPicture()
{
    QImage img(1200, 800, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(QRect(1, 1, img.width() - 3, img.height() - 3));
    p.setPen(QPen(Qt::blue, 2));
    for (int k = 0; k < 4; ++k)
        for (int x = 20; x < img.width() - 20; x += 10)
            p.drawLine(x, 400 + k * 60 + (x / 10 % 7) * 9, x + 10, 400 + k * 60 + ((x / 10 + 1) % 7) * 9);
    return img;
}

struct DataListRun {
    const char* font;
    int dpi;
    Sheet sheet;
};

} // namespace

class PrintPictureTest : public LaserBFixture {
protected:
    void SetUp() override
    {
        LaserBFixture::SetUp();
        usePdfPrinterOnly();
    }
    void TearDown() override
    {
        etc::SetSpreadSheetLookup({});
        useLanguage(1);
        LaserBFixture::TearDown();
    }
    // The built-in PDF printer alone: every printout goes to it, its file to `pdfAnswer`.
    void usePdfPrinterOnly()
    {
        useFakes({});
        etc::InitPrintSettings();
    }
    // A printer of another resolution with the office printer's unprintable strips.
    void useResolution(int dpi)
    {
        auto b = fake(QStringLiteral("Laser B"), true);
        b.resolution = dpi;
        const double m = platform::kPdfPrinterUnprintableMm;
        b.unprintableMm = QMarginsF(m, m, m, m);
        useFakes({fake(QStringLiteral("Laser A")), b});
        etc::InitPrintSettings();
    }
    void useLanguage(int16_t index)
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"),
                        index == 0 ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void useSheet(const Sheet& s)
    {
        G.PrintSettings.PaperIndex = int16_t(s.paperIndex);
        G.PrintSettings.Orientation = int16_t(s.orientation);
    }
    // The printable width in twips of the printer of the print settings for their sheet.
    double scaleWidthTwips()
    {
        platform::Printer p(platform::Printers::Backend(etc::FindSettingsPrinter(G.PrintSettings)));
        p.SetOrientation(G.PrintSettings.Orientation);
        p.SetPaperSize(etc::GetPaperSizeCode(G.PrintSettings.PaperIndex));
        p.SetScaleMode(platform::ScaleTwips);
        return p.ScaleWidth();
    }
    // Prints a data list: every row's text between its rules, the headers whole, the table to
    // the printable edge (the data list's right margin is 0), the file list after the sheets.
    void expectDataListRun(const std::string& what, bool pdf, const QString& out)
    {
        const TableGridSource g = dataListGrid(14, 60);
        Positions list;
        list.n = 60;
        Values values;
        etc::PrintDataList(1, pdf, g, 0, list, values, {QString::fromUtf8("/data/計測 plant.ztf")}, 0);
        ASSERT_TRUE(exists(out)) << what;
        expectCleanPages(out, px(scaleWidthTwips()), what, {1});
        expectCleanPages(out, -1, what + " file list", {0});
        int titles = 0, units = 0;
        for (const testutil::PdfWord& w : testutil::pdfWords(out))
            if (w.page == 1) {
                titles += w.text.startsWith(QStringLiteral("TEMP"));
                units += w.text == QStringLiteral("[degC]");
            }
        EXPECT_GT(titles, 0) << what;
        EXPECT_EQ(units, titles) << what << ": every channel title whole";
        EXPECT_TRUE(messages.isEmpty()) << what;
    }
};

// The data list's PDF command in both languages in the interface font (a tall ascent and deep
// descent), on both papers both ways.
TEST_F(PrintPictureTest, DataListRowsReadCleanlyOnEverySheet)
{
    for (const Language& l : kLanguages) {
        useLanguage(l.index);
        UIFontName = QStringLiteral("Noto Sans CJK JP");
        for (const Sheet& s : kSheets) {
            useSheet(s);
            expectDataListRun(std::string("data list ") + l.name + " " + s.name, true, pdfAnswer);
        }
    }
}

// The printouts' other font, and printers of other resolutions with the same strips.
TEST_F(PrintPictureTest, DataListRowsReadCleanlyInTheOtherFontAndResolutions)
{
    const DataListRun runs[] = {{"IPAPGothic", 600, kSheets[1]},
                                {"IPAPGothic", 600, kSheets[2]},
                                {"Noto Sans CJK JP", 300, kSheets[1]},
                                {"IPAPGothic", 1200, kSheets[3]}};
    for (const DataListRun& run : runs) {
        useResolution(run.dpi);
        UIFontName = QString::fromLatin1(run.font);
        useSheet(run.sheet);
        expectDataListRun(std::string("data list ") + run.font + " " + std::to_string(run.dpi) + " dpi " + run.sheet.name,
                          false, laserB());
    }
}

// The alarm summary and the audit lists print through the grid page printer.
TEST_F(PrintPictureTest, GridPagePrinterRowsReadCleanly)
{
    TableGridSource g = testsupport::frozenGrid(6, 70, 500, 2200, 1100);
    g.rowHeight = 225;
    g.text = [](int32_t c, int32_t r) {
        if (r == 0)
            return c == 1 ? QStringLiteral("Date and time") : QStringLiteral("Event kind %1").arg(c);
        if (c == 1)
            return QStringLiteral("2024/05/31 10:%1:00").arg(r % 60, 2, 10, QLatin1Char('0'));
        return c == 3 ? QString::fromUtf8("警報 [gjpqy] %1").arg(r) : QLocale().toString(r * 1.25 + c, 'f', 2);
    };
    const FilePropertyCollection files = signedFiles(3);
    for (const Language& l : kLanguages) {
        useLanguage(l.index);
        for (const Sheet& s : kSheets) {
            useSheet(s);
            const std::string what = std::string("alarm list ") + l.name + " " + s.name;
            clsPrinter printer;
            printer.OutputPdf(g, QStringLiteral("Alarm summary"), &files);
            // One column page, the last: its columns keep their widths.
            expectCleanPages(pdfAnswer, -1, what, {1}, 0.08);
            expectCleanPages(pdfAnswer, -1, what + " file list", {0});
            EXPECT_TRUE(testutil::pdfText(pdfAnswer, 1, 1).contains(QStringLiteral("Event kind 6"))) << what;
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The parameter list and the marker list print through the grid's own engine, inside the
// margins of the print settings; their rules are black from the first page on, with a header
// or without one (a first rule drawn before any text once came out as a grey hairline).
TEST_F(PrintPictureTest, GridEngineRowsReadCleanly)
{
    std::unique_ptr<platform::GridView> list;
    etc::SetSpreadSheetLookup([&](int, int) { return list.get(); });
    for (const Language& l : kLanguages) {
        useLanguage(l.index);
        // Few columns: page 1 is the whole printout. A wide list: its first and a later page.
        list = listGrid(5, 20);
        for (const Sheet& s : kSheets) {
            useSheet(s);
            const std::string what = std::string("marker list ") + l.name + " " + s.name;
            etc::PrintSpreadSheet(1, 1);
            ASSERT_EQ(testutil::pdfInfo(pdfAnswer).pages, 1) << what;
            expectCleanPages(pdfAnswer, -1, what, {1});
        }
        list = listGrid(24, 12);
        for (const Sheet& s : kSheets) {
            useSheet(s);
            const std::string what = std::string("wide marker list ") + l.name + " " + s.name;
            etc::PrintSpreadSheet(1, 1);
            ASSERT_GT(testutil::pdfInfo(pdfAnswer).pages, 1) << what;
            expectCleanPages(pdfAnswer, -1, what, {1});
            expectCleanPages(pdfAnswer, -1, what, {0}, 0.08);
        }
        list = listGrid(13, 80);
        G.PrintSettings.HeaderCenter = QStringLiteral("Parameter list gjpq");
        G.PrintSettings.FooterRight = QStringLiteral("/p");
        for (const Sheet& s : kSheets) {
            useSheet(s);
            const std::string what = std::string("parameter list ") + l.name + " " + s.name;
            etc::PrintSpreadSheet(1, 2);
            ASSERT_GT(testutil::pdfInfo(pdfAnswer).pages, 1) << what;
            // Its first column page reaches the right margin; its last keeps its columns' widths.
            expectCleanPages(pdfAnswer, px(scaleWidthTwips() - G.PrintSettings.MarginRight), what, {1});
            expectCleanPages(pdfAnswer, -1, what, {0}, 0.08);
        }
        G.PrintSettings.HeaderCenter.clear();
        G.PrintSettings.FooterRight.clear();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// A report sheet page: the fixed form of character cells, every value between its rules, on
// the sheet of its language (A4 landscape in Japanese, Letter landscape otherwise). Its form is
// a fixed number of cells, so its right end is checked against the form, not the margin.
TEST_F(PrintPictureTest, ReportPageRowsReadCleanly)
{
    report::ReportPage page;
    for (int k = 0; k < report::kSlotsPerPage; ++k) {
        page.ChannelLabel[size_t(k)] = QStringLiteral("CH%1").arg(k + 1);
        page.ChannelTag[size_t(k)] = QStringLiteral("TAGgjpq%1").arg(k + 1);
        page.ChannelUnit[size_t(k)] = QStringLiteral("[degC]");
        page.MinText[size_t(k)] = QStringLiteral("-12.5");
        page.MaxText[size_t(k)] = QStringLiteral("99.75");
        page.AveText[size_t(k)] = QStringLiteral("45.1");
    }
    for (int r = 0; r < 30; ++r) {
        report::ReportRow row;
        row.No = QString::number(r + 1);
        row.Date = QStringLiteral("24/05/31");
        row.Time = QStringLiteral("%1:%2").arg(r % 24).arg(r, 2, 10, QLatin1Char('0'));
        for (int k = 0; k < report::kSlotsPerPage; ++k)
            row.Value[size_t(k)] = QLocale().toString(r * 1.5 - k, 'f', 1);
        page.Rows.push_back(row);
    }
    for (const Language& l : kLanguages) {
        useLanguage(l.index);
        platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
        p.SetPaperSize(l.index == 0 ? 9 : 1);
        p.SetOrientation(2);
        p.SetScaleMode(platform::ScaleTwips);
        report::SheetDrawer d;
        d.FontSizePt = l.index == 0 ? 8 : 7.5;
        d.DrawSheetFrame(p, true, l.index, QString::fromUtf8("Plant gjpq 計測"), QStringLiteral("2024/05/31 13:45"));
        d.DrawSheetPage(p, &page, 1, QString::fromUtf8("plant 計測.ztf"));
        p.EndDoc();
        // The form's right end, on the sheet also on Letter.
        EXPECT_LE(d.ColumnX(155, +1), p.ScaleWidth());
        expectCleanPages(pdfAnswer, px(d.ColumnX(155, +1)), std::string("report ") + l.name, {1});
    }
}

// The file-property printout: framed cells on a character grid, on the sheet of its language;
// every table, the header line and the footer stay on the printable area.
TEST_F(PrintPictureTest, FilePropertyRowsReadCleanly)
{
    const FilePropertyCollection files = signedFiles(5);
    for (const Language& l : kLanguages) {
        useLanguage(l.index);
        clsMonospacedPrinter mp;
        ASSERT_NE(mp.GetPdfPrinter(), nullptr);
        ASSERT_TRUE(mp.OutputFileProperty(files));
        const std::string what = std::string("file properties ") + l.name;
        expectCleanPages(pdfAnswer, -1, what, {1, 2});
        const auto words = testutil::pdfWords(pdfAnswer);
        EXPECT_TRUE(testutil::pdfPageWords(words, 1).contains(QStringLiteral("1/2"))) << what << ": the footer";
        EXPECT_TRUE(testutil::pdfPageWords(words, 2).contains(QStringLiteral("2/2"))) << what << ": the footer";
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The trend printout on both papers both ways in both languages: the file names, the rule, the
// picture of the window, the print time, the computer, the signers and, for several files, a
// numbered sheet of each file's signers.
TEST_F(PrintPictureTest, TrendPrintoutStaysOnThePrintableArea)
{
    const FilePropertyCollection files = signedFiles(3);
    trendpage::TrendPageInput in;
    for (const auto& f : files)
        in.fileNames << f->DataFileName;
    in.picture = trendWindowPicture();
    in.properties = &files;
    in.computerName = QStringLiteral("PLANT-PC");
    in.printTime = QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10));
    for (const Language& l : kLanguages) {
        useLanguage(l.index);
        for (const Sheet& s : kSheets) {
            const std::string what = std::string("trend printout ") + l.name + " " + s.name;
            platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
            p.SetPaperSize(etc::GetPaperSizeCode(s.paperIndex));
            p.SetOrientation(s.orientation);
            trendpage::PrintTrendPage(p, in);
            ASSERT_EQ(testutil::pdfInfo(pdfAnswer).pages, 2) << what;
            for (int page : {1, 2}) {
                const PagePicture img = render(pdfAnswer, page, what);
                ASSERT_FALSE(img.isNull()) << what;
                expectClearEdges(img, what, page);
            }
            const auto words = testutil::pdfWords(pdfAnswer);
            const QString one = testutil::pdfPageWords(words, 1), two = testutil::pdfPageWords(words, 2);
            EXPECT_TRUE(one.contains(QString::fromUtf8("計測1.ztf")) && one.contains(QString::fromUtf8("計測3.ztf")))
                << what << ": the first and the last file, " << one.toStdString();
            EXPECT_TRUE(one.contains(QStringLiteral("PLANT-PC"))) << what;
            EXPECT_EQ(two.count(QStringLiteral("Walker")), 3 * 4) << what << ": every file's signers";
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

// With every margin at 0 the table's rules stay whole on the printable area: at 600 dots an
// inch no mark lies in the strip of 1/6 inch the printer cannot print.
TEST_F(PrintPictureTest, GridEngineRulesStayOffTheUnprintableStripWithoutMargins)
{
    std::unique_ptr<platform::GridView> list;
    etc::SetSpreadSheetLookup([&](int, int) { return list.get(); });
    useResolution(600);
    const int savedLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(512); // a sheet at 600 dots an inch
    G.PrintSettings.MarginTop = G.PrintSettings.MarginLeft = G.PrintSettings.MarginBottom = G.PrintSettings.MarginRight = 0;
    for (const Sheet& s : {kSheets[0], kSheets[1]}) {
        useSheet(s);
        list = listGrid(24, 80); // columns and rows past the sheet: pages filled to every edge
        etc::PrintSpreadSheet(1, 2);
        const std::string what = std::string("no margins ") + s.name;
        ASSERT_GT(testutil::pdfInfo(laserB()).pages, 1) << what;
        const PagePicture img = testsupport::pagePicture(laserB(), 1, 600);
        const QRect ink = testsupport::inkBox(img);
        const int strip = 100; // 1/6 inch at 600 dots an inch
        EXPECT_GE(ink.left(), strip) << what;
        EXPECT_GE(ink.top(), strip) << what;
        EXPECT_LE(ink.right(), img.width() - 1 - strip) << what;
        EXPECT_LE(ink.bottom(), img.height() - 1 - strip) << what;
    }
    QImageReader::setAllocationLimit(savedLimit);
}
