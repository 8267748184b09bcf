// The data-list page printer: sheets in millimetres with the header and footer codes, values,
// times, status words and alarm colours from the window's data, thinning, circular display,
// file-list sheets and failures, read back from PDFs.
#include "common/helpers.h"
#include "platform/seams.h"
#include "printing/clsSpreadPrint.h"
#include "printing/ui/datalistprint.h"
#include "tests/printing/printfixture.h"
#include "tests/support/printgrid.h"

namespace {

struct Positions : DataListIndexSource {
    int32_t n = 0;
    int32_t count() const override { return n; }
    int32_t Item(int32_t pos) const override { return pos; }
};

// Chart point p (1-based) is sample p - 1; channel ch's value at sample row s is ch * 1000 + s.
struct Data : SpreadValueSource {
    bool circular = false;
    int32_t failAt = 0; // a sample row whose value cannot be read
    int32_t gapAt = 0;  // a chart point between two files' records: no sample
    double X(int32_t point) const override { return point == gapAt ? 1e308 : point - 1; }
    bool Circular() const override { return circular; }
    double Y(int32_t ch, int32_t row) const override
    {
        if (row == failAt)
            throw platform::PrinterError(5, QStringLiteral("Invalid procedure call"));
        return row == 2 && ch == 1 ? 1e308 : ch * 1000 + row;
    }
    QString SampleTimeText(int32_t s) const override { return QStringLiteral("2024/05/31 10:%1").arg(s % 60, 2, 10, QLatin1Char('0')); }
    QString ValueText(double v, int32_t, int32_t) const override { return QStringLiteral("v%1").arg(v); }
    QString StatusText(int32_t row, int32_t) const override { return row < 0 ? QStringLiteral("NOSAMPLE") : QStringLiteral("OVER"); }
    bool InAlarm(int32_t ch, int32_t row) const override { return ch == 2 && row == 3; }
};

TableGridSource listGrid(int channels)
{
    TableGridSource g = testsupport::frozenGrid(1 + channels, 1, 700, 2600, 1400);
    g.align = [](int32_t c, int32_t r) { return c >= 2 && r > 0 ? PrintGridSource::AlignRight : PrintGridSource::AlignLeft; };
    g.text = [](int32_t c, int32_t r) { return r == 0 && c > 1 ? QStringLiteral("CH%1").arg(c - 1) : QString(); };
    return g;
}

bool hasRed(const QImage& img, QRect r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 100 && c.blue() < 100)
                return true;
        }
    return false;
}

} // namespace

class DataListPrintTest : public LaserBFixture {
protected:
    void SetUp() override
    {
        LaserBFixture::SetUp();
        UIFontName = QStringLiteral("IPAPGothic");
        etc::InitPrintSettings(); // again with that font: Laser B, A4 landscape
    }
    void print(const TableGridSource& g, int32_t n, const QStringList& files = {}, int skip = 0, int32_t rowStart = 0,
               bool pdf = false)
    {
        Positions list;
        list.n = n;
        etc::PrintDataList(1, pdf, g, rowStart, list, data, files, skip);
    }
    Data data;
};

TEST_F(DataListPrintTest, HeaderFooterPlacesAndTheListsTexts)
{
    const TableGridSource g = listGrid(3);
    print(g, 100, {QStringLiteral("plant/a.ztf")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const auto info = testutil::pdfInfo(laserB());
    ASSERT_GE(info.pages, 3);
    const int T = info.pages;
    const auto words = testutil::pdfWords(laserB());
    const double mm = 72 / 25.4;
    bool footer = false;
    for (const auto& w : words)
        if (w.page == 2 && w.text == QStringLiteral("2/%1").arg(T)) {
            footer = true;
            EXPECT_NEAR((w.xMin + w.xMax) / 2, 297 * mm / 2, 1.5);
            EXPECT_NEAR(w.yMin, (210 - 10) * mm, 3);
        }
    EXPECT_TRUE(footer);
    // The header ends 20 mm from the printable right edge; it names date, file, computer, user.
    double headerRight = 0;
    for (const auto& w : words)
        if (w.page == 1 && w.yMin < 15 * mm)
            headerRight = std::max(headerRight, w.xMax);
    EXPECT_NEAR(headerRight, (297 - 20) * mm, 1.5);
    const QString page1 = testutil::pdfPageWords(words, 1);
    EXPECT_TRUE(page1.contains("2024/05/31 13:45:10"));
    EXPECT_TRUE(page1.contains("plant/a.ztf")) << "the file name's slash prints as it stands";
    EXPECT_TRUE(page1.contains(Win32API::GetMachineName()));
    EXPECT_TRUE(page1.contains(Win32API::GetLoginUserName()));
    EXPECT_TRUE(page1.contains("CH1"));
    EXPECT_TRUE(page1.contains("2024/05/31 10:00"));
    EXPECT_TRUE(page1.contains("v1001"));
    EXPECT_TRUE(page1.contains("v3005"));
    EXPECT_TRUE(page1.contains("OVER")) << "no value: the status word";
    // The alarm cell (channel 2, row 3) is red, its neighbours are not.
    const QImage img = testutil::pdfPage(laserB(), 1, 72);
    for (const auto& w : words)
        if (w.page == 1 && (w.text == "v2003" || w.text == "v2004")) {
            const QRect box(int(w.xMin), int(w.yMin), int(w.xMax - w.xMin), int(w.yMax - w.yMin));
            EXPECT_EQ(hasRed(img, box), w.text == "v2003") << w.text.toStdString();
        }
    // The last sheet is the file list, in black.
    const QString last = testutil::pdfPageWords(words, T);
    EXPECT_TRUE(last.contains(QStringLiteral("%1/%1").arg(T)));
    EXPECT_TRUE(last.contains("plant/a.ztf"));
    EXPECT_FALSE(hasRed(testutil::pdfPage(laserB(), T, 72), QRect(0, 0, 842, 595)));
}

TEST_F(DataListPrintTest, FourDataSheetsAndOneFileGiveFiveFooters)
{
    clsSpreadPrint probe;
    const TableGridSource g = listGrid(2);
    // 36 rows a sheet on A4 landscape with the data list's margins: 4 sheets for 130 rows.
    print(g, 130, {QStringLiteral("one.ztf")});
    const auto info = testutil::pdfInfo(laserB());
    ASSERT_EQ(info.pages, 5);
    const auto words = testutil::pdfWords(laserB());
    for (int s = 1; s <= 5; ++s)
        EXPECT_TRUE(testutil::pdfPageWords(words, s).contains(QStringLiteral("%1/5").arg(s))) << s;
    EXPECT_TRUE(testutil::pdfPageWords(words, 5).contains(Common::GetLangText(990).split(' ').first()));
}

TEST_F(DataListPrintTest, SkipCircularEmptyAndNarrowColumns)
{
    TableGridSource g = listGrid(2);
    print(g, 9, {}, 2);
    auto text = testutil::pdfText(laserB());
    for (const char* seen : {"v1001", "v1004", "v1007"})
        EXPECT_TRUE(text.contains(seen)) << seen;
    for (const char* gone : {"v1002 ", "v1003", "v1005", "v1008"})
        EXPECT_FALSE(text.contains(gone)) << gone;

    data.circular = true;
    print(g, 3, {}, 0, 720);
    text = testutil::pdfText(laserB());
    EXPECT_TRUE(text.contains("721"));
    EXPECT_TRUE(text.contains("723"));
    EXPECT_TRUE(text.contains("10:00")) << "sample 720 + x1";
    data.circular = false;

    print(g, 0);
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
    EXPECT_TRUE(testutil::pdfText(laserB()).contains("1/1"));

    g.SetColWidth(2, 500); // room for "###" but for no value
    {
        // The last column takes the rest of the sheet, so the page has no room to give column 2
        // (a page's columns are spread to the right margin).
        platform::Printer sheet(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Laser B"))));
        sheet.SetOrientation(G.PrintSettings.Orientation);
        sheet.SetPaperSize(etc::GetPaperSizeCode(G.PrintSettings.PaperIndex));
        sheet.SetScaleMode(platform::ScaleTwips);
        const double tenMm = sheet.ScaleY(10, platform::ScaleMillimeters, platform::ScaleTwips);
        g.SetColWidth(3, std::floor(sheet.ScaleWidth() - tenMm - 700 - 2600 - tenMm - 500 - 300));
    }
    print(g, 3);
    text = testutil::pdfText(laserB());
    EXPECT_TRUE(text.contains("###"));
    EXPECT_FALSE(text.contains("1001"));
    EXPECT_TRUE(messages.isEmpty());
}

// The row header prints the list's own numbers (the chart points of a later revolution count
// from 1 again), whole however many rows there are, in a column the screen made narrow.
TEST_F(DataListPrintTest, RowHeadersAreTheListsOwnNumbersPrintedWhole)
{
    TableGridSource g = listGrid(1);
    g.SetColWidth(0, 300);
    g.text = [](int32_t c, int32_t r) {
        if (r == 0)
            return c == 2 ? QStringLiteral("CH1") : QString();
        return c == 0 ? QString::number(r) : QString();
    };
    data.circular = true;
    print(g, 1000, {}, 0, 360);
    const int pages = testutil::pdfInfo(laserB()).pages;
    ASSERT_GT(pages, 1);
    const auto words = testutil::pdfWords(laserB());
    double timeColumn = 1e9; // the time column's texts start right of the row numbers
    for (const auto& w : words)
        if (w.page == pages && w.text.startsWith(QLatin1String("2024/05/31")))
            timeColumn = std::min(timeColumn, w.xMin);
    QStringList numbers;
    for (const auto& w : words)
        if (w.page == pages && w.xMax < timeColumn && w.yMin > 30 * 72 / 25.4 && !w.text.contains(u'/'))
            numbers << w.text;
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_EQ(numbers.last(), QStringLiteral("1000")) << numbers.join(' ').toStdString();
    for (int k = 1; k < numbers.size(); ++k)
        EXPECT_EQ(numbers[k].toInt(), numbers[k - 1].toInt() + 1) << numbers.join(' ').toStdString();
    EXPECT_FALSE(numbers.contains(QStringLiteral("1360")));
}

TEST_F(DataListPrintTest, AFailureOnSheetThreeKeepsTheFirstTwoWithOneMessage)
{
    const TableGridSource g = listGrid(2);
    data.failAt = 80; // a row of the third sheet
    print(g, 130);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "5:Invalid procedure call");
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 2);
}

TEST_F(DataListPrintTest, RefusedPaperAndBadFontSize)
{
    platform::FakePrinter f = fake("Laser B", true);
    f.refusedPapers = {9};
    useFakes({f});
    etc::InitPrintSettings();
    print(listGrid(2), 10);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "380:Invalid property value");
    EXPECT_FALSE(exists(f.outputFile));

    useFakes({fake("Laser B", true)});
    messages.clear();
    clsSpreadPrint sp;
    struct Host : SpreadPrintHost {
        QStringList errors;
        void ShowError(const QString& t) override { errors << t; }
    } host;
    const TableGridSource g = listGrid(2);
    sp.Spread = &g;
    sp.Host = &host;
    sp.PrintFooter = QStringLiteral("/fz\"big\"/p");
    Positions list;
    list.n = 3;
    sp.Print_Spread(1, 0, list, data, std::nullopt);
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith("13:"));
}

TEST_F(DataListPrintTest, PdfCommandKeepsTheUsersPrinter)
{
    const int16_t before = G.PrintSettings.PrinterIndex;
    pdfAnswer = out(QStringLiteral("list.pdf"));
    print(listGrid(2), 5, {}, 0, 0, true);
    EXPECT_EQ(testutil::pdfInfo(pdfAnswer).pages, 1);
    EXPECT_EQ(G.PrintSettings.PrinterIndex, before);
    EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "Laser B");
    EXPECT_FALSE(exists(laserB()));
}

#include "printing/trendspreaddata.h"
#include "trend/window/trendwindowdata.h"

TEST_F(DataListPrintTest, ATrendWindowsChartAndTablesFeedTheList)
{
    chart::Chart2D chart;
    chart.setSeriesCount(2);
    chart.series(1).setPointCount(5);
    chart.series(2).setPointCount(5);
    for (int p = 1; p <= 5; ++p) {
        chart.setX(1, p, p - 1);
        chart.setY(1, p, 10 + p);
        chart.setY(2, p, p == 2 ? 1e308 : 20.5 + p);
    }
    TrendWindowData w;
    w.SampleInterval = 1000;
    w.StartTime = QDateTime(QDate(2024, 5, 31), QTime(8, 0)).date().toJulianDay() - QDate(1899, 12, 30).toJulianDay() + 8.0 / 24;
    w.AlarmStates.Reset(2, 10, 4);
    w.AlarmStates.set(2, 3, 2, 1);
    TrendSpreadData data(chart, w, 1, 4);
    EXPECT_FALSE(data.Circular());
    EXPECT_EQ(data.X(3), 2);
    EXPECT_EQ(data.Y(2, 2), 1e308);
    EXPECT_TRUE(data.InAlarm(2, 3));
    EXPECT_FALSE(data.InAlarm(1, 3));
    EXPECT_FALSE(data.InAlarm(2, 11)) << "outside the table: no alarm";
    EXPECT_TRUE(data.SampleTimeText(0).endsWith("8:00:00")) << data.SampleTimeText(0).toStdString();
    EXPECT_TRUE(data.SampleTimeText(61).endsWith("8:01:01"));
    EXPECT_FALSE(data.ValueText(12.5, 1, 1).isEmpty());

    Positions list;
    list.n = 5;
    etc::PrintDataList(1, false, listGrid(2), 0, list, data, {}, 0);
    const QString text = testutil::pdfText(laserB());
    EXPECT_TRUE(text.contains("8:00:04"));
    EXPECT_TRUE(text.contains(data.ValueText(15, 1, 6)));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// A left-aligned text longer than its column (the time column made narrow) ends in "…" after
// the characters that fit; in a column that holds it, it prints whole.
TEST_F(DataListPrintTest, ATimeLongerThanItsColumnEndsInAnEllipsis)
{
    const struct {
        double width; // twips of the time column
        bool whole;
    } cases[] = {{2600, true}, {1100, false}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TableGridSource g = listGrid(2);
        g.SetColWidth(1, c.width);
        print(g, 3);
        const QString text = testutil::pdfText(laserB());
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(text.contains(data.SampleTimeText(s)), c.whole) << s;
        EXPECT_EQ(text.count(QChar(0x2026)) >= 3, !c.whole) << text.toStdString();
    }
}

// A point between two files' records has no sample: its row prints as the list shows it, with
// no time and the missing-value mark in each value; the rows around it keep theirs.
TEST_F(DataListPrintTest, APointWithoutASamplePrintsNoTimeAndTheMissingMark)
{
    data.gapAt = 3;
    print(listGrid(2), 5);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const QString text = testutil::pdfText(laserB(), 1, 1);
    for (const char* time : {"10:00", "10:01", "10:03", "10:04"})
        EXPECT_TRUE(text.contains(QLatin1String(time))) << time << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("10:02"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("NOSAMPLE")), 2) << text.toStdString();
}
