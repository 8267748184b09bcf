// Printed pages looked at as pictures (pdftoppm): every horizontal rule of a table has clear
// paper right above and below it, so no text's ink crosses or touches a rule, and the table
// reaches the right margin. The printouts: the data list (both fonts the program prints in,
// A4 and Letter, portrait and landscape, three printer resolutions), the grid page printer of
// the alarm and audit lists, the grid's own engine of the parameter and marker lists, the
// report sheet and the file-property printout.
#include "common/helpers.h"
#include "platform/seams.h"
#include "printing/clsSpreadPrint.h"
#include "printing/gridpages.h"
#include "printing/gridprintengine.h"
#include "printing/reportdrawing.h"
#include "printing/ui/clsMonospacedPrinter.h"
#include "printing/ui/clsPrinter.h"
#include "printing/ui/datalistprint.h"
#include "tests/printing/printfixture.h"
#include "tests/support/printgrid.h"

#include <QFontDatabase>

namespace {

constexpr int kDpi = 150;

// Text ink is dark; a rule may be a hairline that the renderer greys.
bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 160; }
bool drawn(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 230; }

struct Rule {
    int y0 = 0, y1 = 0; // rows of the rule
    int x0 = 0, x1 = 0; // its ends
};

// Rows holding a drawn run at least a quarter of the page wide, joined into rules.
std::vector<Rule> horizontalRules(const QImage& img)
{
    std::vector<Rule> rules;
    for (int y = 0; y < img.height(); ++y) {
        int best = 0, bestA = 0, run = 0;
        for (int x = 0; x < img.width(); ++x) {
            run = drawn(img, x, y) ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestA = x - run + 1;
            }
        }
        if (best < img.width() / 4)
            continue;
        if (!rules.empty() && rules.back().y1 == y - 1) {
            rules.back().y1 = y;
            rules.back().x0 = std::min(rules.back().x0, bestA);
            rules.back().x1 = std::max(rules.back().x1, bestA + best - 1);
        } else {
            rules.push_back({y, y, bestA, bestA + best - 1});
        }
    }
    return rules;
}

struct PageFindings {
    std::vector<Rule> rules;
    int tableRight = -1;      // the right end of the longest rule
    QStringList crossings;    // "x,y" of ink touching a rule
};

// Between two rules of one table (their spans overlap), the band's first and last rows must be
// paper except where a vertical rule runs through the whole band.
PageFindings inspect(const QImage& img)
{
    PageFindings f;
    f.rules = horizontalRules(img);
    int longest = 0;
    for (const Rule& r : f.rules)
        if (r.x1 - r.x0 > longest) {
            longest = r.x1 - r.x0;
            f.tableRight = r.x1;
        }
    for (size_t k = 0; k + 1 < f.rules.size(); ++k) {
        const Rule& a = f.rules[k];
        const Rule& b = f.rules[k + 1];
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
                all = drawn(img, x, y);
            if (all)
                for (int d = -1; d <= 1; ++d)
                    if (x + d >= 0 && x + d < img.width())
                        vertical[size_t(x + d)] = true;
        }
        for (int y : {top, bottom})
            for (int x = x0 + 2; x <= x1 - 2; ++x)
                if (!vertical[size_t(x)] && dark(img, x, y)) {
                    f.crossings << QStringLiteral("%1,%2").arg(x).arg(y);
                    break;
                }
    }
    return f;
}

// Twips from the sheet's left edge to pixels of a page rendered at kDpi.
int px(double twips) { return int(std::lround(twips * kDpi / 1440.0)); }

struct Sheet {
    int paperIndex;  // print settings: 0 A4, 6 Letter
    int orientation; // 1 portrait, 2 landscape
    const char* name;
};
const Sheet kSheets[] = {{0, 1, "A4 portrait"}, {0, 2, "A4 landscape"}, {6, 1, "Letter portrait"}, {6, 2, "Letter landscape"}};

// Checks pages 1 and the last: rules found, no ink on them, the table's right end at `right`
// (pixels; negative: not checked).
void expectCleanPages(const QString& pdf, int right, const std::string& what, int lastPage = 0)
{
    const int pages = testutil::pdfInfo(pdf).pages;
    ASSERT_GT(pages, 0) << what;
    for (int page : {1, lastPage > 0 ? lastPage : pages}) {
        const QImage img = testutil::pdfPage(pdf, page, kDpi);
        ASSERT_FALSE(img.isNull()) << what;
        // PRINT_PICTURES=<folder> keeps the pictures for a person to look at.
        if (const QString keep = qEnvironmentVariable("PRINT_PICTURES"); !keep.isEmpty())
            img.save(QStringLiteral("%1/%2-p%3.png").arg(keep, QString::fromStdString(what).replace(u' ', u'_')).arg(page));
        const PageFindings f = inspect(img);
        EXPECT_GE(f.rules.size(), 3u) << what << " page " << page << ": a ruled table";
        EXPECT_TRUE(f.crossings.isEmpty())
            << what << " page " << page << ": ink on a rule at " << f.crossings.join(QLatin1Char(' ')).toStdString();
        if (right >= 0)
            EXPECT_NEAR(f.tableRight, right, 3) << what << " page " << page << ": the table reaches the right margin";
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
    QString ValueText(double v, int32_t) const override { return QLocale().toString(v, 'f', 2); }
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

struct DataListRun {
    const char* font;
    int dpi;
    Sheet sheet;
};

} // namespace

class PrintPictureTest : public LaserBFixture {
protected:
    void useResolution(int dpi)
    {
        auto b = fake(QStringLiteral("Laser B"), true);
        b.resolution = dpi;
        useFakes({fake(QStringLiteral("Laser A")), b});
    }
    void useSheet(const Sheet& s)
    {
        G.PrintSettings.PaperIndex = int16_t(s.paperIndex);
        G.PrintSettings.Orientation = int16_t(s.orientation);
    }
    // The printable width of Laser B in twips for the sheet of the print settings.
    double scaleWidthTwips()
    {
        platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Laser B"))));
        p.SetOrientation(G.PrintSettings.Orientation);
        p.SetPaperSize(etc::GetPaperSizeCode(G.PrintSettings.PaperIndex));
        p.SetScaleMode(platform::ScaleTwips);
        return p.ScaleWidth();
    }
    // Prints a data list for each run: every row's text between its rules, the headers whole,
    // the table to the printable edge (the data list's right margin is 0).
    template <size_t N>
    void expectDataListRuns(const DataListRun (&runs)[N])
    {
        for (const DataListRun& run : runs) {
            useResolution(run.dpi);
            UIFontName = QString::fromLatin1(run.font);
            useSheet(run.sheet);
            const TableGridSource g = dataListGrid(14, 60);
            Positions list;
            list.n = 60;
            Values values;
            etc::PrintDataList(1, false, g, 0, list, values, {}, 0);
            const std::string what = std::string(run.font) + " " + std::to_string(run.dpi) + " dpi " + run.sheet.name;
            ASSERT_TRUE(exists(laserB())) << what;
            expectCleanPages(laserB(), px(scaleWidthTwips()), what);
            int titles = 0, units = 0;
            for (const testutil::PdfWord& w : testutil::pdfWords(laserB()))
                if (w.page == 1) {
                    titles += w.text.startsWith(QStringLiteral("TEMP"));
                    units += w.text == QStringLiteral("[degC]");
                }
            EXPECT_GT(titles, 0) << what;
            EXPECT_EQ(units, titles) << what << ": every channel title whole";
            EXPECT_TRUE(messages.isEmpty()) << what;
        }
    }
};

// The interface font (a tall ascent and deep descent) on both papers both ways.
TEST_F(PrintPictureTest, DataListRowsReadCleanlyOnEverySheet)
{
    const DataListRun runs[] = {{"Noto Sans CJK JP", 600, kSheets[0]},
                                {"Noto Sans CJK JP", 600, kSheets[1]},
                                {"Noto Sans CJK JP", 600, kSheets[2]},
                                {"Noto Sans CJK JP", 600, kSheets[3]}};
    expectDataListRuns(runs);
}

// The printouts' other font, and other printer resolutions.
TEST_F(PrintPictureTest, DataListRowsReadCleanlyInTheOtherFontAndResolutions)
{
    const DataListRun runs[] = {{"IPAPGothic", 600, kSheets[1]},
                                {"IPAPGothic", 600, kSheets[2]},
                                {"Noto Sans CJK JP", 300, kSheets[1]},
                                {"IPAPGothic", 1200, kSheets[3]}};
    expectDataListRuns(runs);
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
    for (const Sheet& s : kSheets) {
        useSheet(s);
        clsPrinter printer;
        printer.OutputPrint(g, QStringLiteral("Alarm summary"), nullptr);
        expectCleanPages(laserB(), px(scaleWidthTwips() - gridpages::kRightReserve), std::string("alarm list ") + s.name);
        EXPECT_TRUE(testutil::pdfText(laserB(), 1, 1).contains(QStringLiteral("Event kind 6"))) << s.name;
    }
    EXPECT_TRUE(messages.isEmpty());
}

// The parameter list and the marker list print through the grid's own engine.
TEST_F(PrintPictureTest, GridEngineRowsReadCleanly)
{
    TableGridSource g(4, 80);
    g.rowHeight = 240;
    g.SetColWidth(0, 600);
    g.SetColWidth(1, 2400);
    g.SetColWidth(2, 1800);
    g.SetColWidth(3, 1200);
    g.SetColWidth(4, 1200);
    g.text = [](int32_t c, int32_t r) {
        if (r == 0)
            return QStringList{QString(), QStringLiteral("Parameter"), QStringLiteral("Setting value"),
                               QStringLiteral("Unit [q]"), QStringLiteral("Remark")}
                .value(c);
        if (c == 1)
            return QString::fromUtf8("入力 (%1) gjpqy").arg(r);
        return QLocale().toString(r * 0.75 - c, 'f', 3);
    };
    platform::GridPrintProperties props;
    props.PrintMarginLeft = props.PrintMarginRight = 567;
    props.PrintMarginTop = props.PrintMarginBottom = 567;
    for (const Sheet& s : kSheets) {
        {
            platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Laser B"))));
            p.SetOrientation(s.orientation);
            p.SetPaperSize(etc::GetPaperSizeCode(s.paperIndex));
            GridPrintEngine e(g, props);
            e.Layout(p);
            e.Print(p);
            p.SetScaleMode(platform::ScaleTwips);
            expectCleanPages(laserB(), px(p.ScaleWidth() - props.PrintMarginRight), std::string("parameter list ") + s.name);
        }
    }
}

// A report sheet page: the fixed form of character cells, every value between its rules. Its
// form is a fixed number of cells, so its right end is checked against the form, not the margin.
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
        row.Time = QStringLiteral("10:%1").arg(r, 2, 10, QLatin1Char('0'));
        for (int k = 0; k < report::kSlotsPerPage; ++k)
            row.Value[size_t(k)] = QLocale().toString(r * 1.5 - k, 'f', 1);
        page.Rows.push_back(row);
    }
    for (const int lang : {0, 1}) {
        {
            platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Laser B"))));
            p.SetPaperSize(lang == 0 ? 1 : 9);
            p.SetOrientation(2);
            report::SheetDrawer d;
            d.FontSizePt = lang == 0 ? 8 : 7.5;
            d.DrawSheetFrame(p, true, lang, QStringLiteral("Plant gjpq"), QStringLiteral("2024/05/31 13:45"));
            d.DrawSheetPage(p, &page, 1, QStringLiteral("plant.ztf"));
            p.EndDoc();
            // The form's right end, on the sheet also on Letter.
            EXPECT_LE(d.ColumnX(155, +1), p.ScaleWidth());
            expectCleanPages(laserB(), px(d.ColumnX(155, +1)), lang == 0 ? "report Letter" : "report A4");
        }
    }
}

// The file-property printout: framed cells on a character grid.
TEST_F(PrintPictureTest, FilePropertyRowsReadCleanly)
{
    FilePropertyCollection files;
    for (int i = 1; i <= 4; ++i) {
        auto f = std::make_shared<clsDataFileProperty>();
        f->DataFileName = QStringLiteral("/data/plant gjpq %1.ztf").arg(i);
        files.push_back(f);
    }
    for (const int16_t lang : {int16_t(0), int16_t(1)}) {
        const int16_t saved = LangIndex;
        LangIndex = lang;
        clsMonospacedPrinter mp;
        ASSERT_NE(mp.GetLocalPrinter(), nullptr);
        ASSERT_TRUE(mp.OutputFileProperty(files));
        LangIndex = saved;
        // Every table and the header line stay on the sheet (Letter in English).
        const QImage img = testutil::pdfPage(laserB(), 1, kDpi);
        int rightmost = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = img.width() - 1; x > rightmost; --x)
                if (dark(img, x, y))
                    rightmost = x;
        EXPECT_LT(rightmost, img.width() - px(300)) << "language " << lang;
        expectCleanPages(laserB(), -1, lang == 0 ? "file properties A4" : "file properties Letter");
    }
}
