// The data list's workbook export on a trend chart built in the test: the sheet split, the cells
// and their types, the comment block, the sheet names, the circular display and the chart styled
// from the trend chart, all read back with openpyxl and from the archive's chart parts.
#include "tests/datalist/datalistfixture.h"
#include "tests/datalist/workbookreader.h"

#include "datalist/listworkbook.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "tests/support/localeguard.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

int count(const QString& text, const QString& what) { return int(text.count(what)); }

} // namespace

// The tests share one path: make() fills the trend window, input() turns it into the WorkbookInput
// in `in`, a test may then adjust `in`, and write() exports it and reads the file back. The
// expectations look at what the reader returns, so they cover the file on disk and not the
// writer's own state.
class ListWorkbook : public DataListCore {
protected:
    // `in.rows.index` points at this member, so it has to live as long as `in` is used, and
    // refilling it changes the list that the next write() exports.
    clsDataListIndexCollection index;
    datalist::WorkbookInput in;

    void SetUp() override
    {
        // The base sets up first, and TearDown() undoes the steps in the opposite order. The group
        // name lies in the global window table, so it must be cleared again or it would still be
        // there after the test.
        DataListCore::SetUp();
        // The group name serves as the sheet name when the chart header is blank. Its blank
        // character matters too: chart references to such a sheet need quotes, as in 'Group
        // two'!$C$1.
        G.Windows[W].GroupNames = QStringLiteral("Group two");
    }
    void TearDown() override
    {
        G.Windows[W].GroupNames.clear();
        DataListCore::TearDown();
    }
    // Every record listed, the given channels shown.
    void input(const std::vector<int>& channels, int32_t skip = 0)
    {
        // Call make() first, because the list is filled from the RecordCount of that moment, with
        // record numbers starting at 1. The index is cleared since some tests call input() more
        // than once, and old items would add to the new ones. `in` is also reset here, so settings
        // such as logScale, withComments or recordOffset have to be made after this call.
        index.Clear();
        for (int32_t p = 1; p <= TrendData(W).RecordCount; ++p)
            index.AddItem(p);
        in = {};
        in.rows.source = source();
        in.rows.index = &index;
        in.rows.timeTitle = Common::GetLangText(77);
        in.rows.channels = channels;
        for (int c : channels)
            in.rows.channelTitles << in.rows.source.ChannelHeader(c);
        // The skip count is the number of rows left out between two listed rows: 2 gives a step of
        // 3, so of 10 records the rows 1, 4, 7 and 10 remain.
        in.rows.skipCount = skip;
        // The name is worked out from the header text as it stands now. A test that changes the
        // header later has to work it out again, as the comment block test does.
        in.baseName = datalist::SheetBaseName(chart.header().text(), G.Windows[W].GroupNames);
        // The chart description gets the same channel list as the columns. That keeps series and
        // columns paired when channels in between are hidden. Tests that style the trend chart do
        // so before they call input().
        in.chart = datalist::WorkbookChartOf(in.rows.source, &chart, channels);
    }
    testwb::Book write(const QString& name, bool full)
    {
        const QString path = tmp.path(name);
        // These are EXPECTs because a function that returns a value cannot use ASSERT. A failed
        // write or read therefore still returns a book, and the tests assert the number of sheets
        // before they index into them.
        EXPECT_TRUE(datalist::WriteListWorkbook(path, in));
        // With `full` false the tests use the sheet names, sizes, formula count and chart parts;
        // those that compare single cells pass true.
        testwb::Book b = testwb::read(path, full);
        EXPECT_TRUE(b.ok) << b.error.toStdString();
        return b;
    }
};

TEST_F(ListWorkbook, SheetSplitByTheCellBudget)
{
    struct Case {
        int32_t count, skip;
        int channels;
        int32_t rowsPerSheet, sheets, rows;
    };
    // The expected sizes fit a limit of 256,000 value cells, rows times channels. 32,000 x 8 is
    // exactly that and keeps 32,000 rows per sheet; one row more drops to 20,000 and gives 2
    // sheets. 300,000 x 1 is over it as well: 20,000 rows and 15 sheets. No rows at all plan 0
    // sheets.
    const Case cases[] = {
        {0, 0, 8, 32000, 0, 0},          {32000, 0, 8, 32000, 1, 32000},  {32001, 0, 8, 20000, 2, 32001},
        {200000, 0, 1, 32000, 7, 200000}, {300000, 0, 1, 20000, 15, 300000}, {10000, 0, 40, 5000, 2, 10000},
        {10, 2, 3, 32000, 1, 4},          {9, 2, 3, 32000, 1, 3},          {100000, 0, 13, 10000, 10, 100000},
        {100000, 0, 372, 625, 160, 100000}, {100000, 0, 0, 32000, 4, 100000},
    };
    for (const Case& c : cases) {
        const datalist::WorkbookPlan p = datalist::PlanWorkbook(c.count, c.skip, c.channels);
        EXPECT_EQ(p.rowsPerSheet, c.rowsPerSheet) << c.count << " x " << c.channels;
        EXPECT_EQ(p.sheetCount, c.sheets) << c.count << " x " << c.channels;
        // The row count is taken after skipping and is rounded up: 10 rows at a step of 3 leave 4
        // (1, 4, 7, 10), while 9 leave 3 (1, 4, 7).
        EXPECT_EQ(p.rowCount, c.rows) << c.count << " x " << c.channels;
        EXPECT_EQ(p.step, c.skip + 1);
    }
    // The budget's table for the second case.
    for (auto [shown, rows] : std::vector<std::pair<int, int32_t>>{{12, 20000}, {13, 10000}, {25, 10000}, {26, 5000},
                                                                  {51, 5000}, {52, 2500}, {102, 2500}, {103, 1250},
                                                                  {204, 1250}, {205, 625}, {372, 625}})
        EXPECT_EQ(datalist::RowsPerSheet(1000000, shown), rows) << shown;
}

// Real workbooks of the sizes that split: sheet names, the rows each holds (title row included)
// and each chart's range over exactly its own rows.
TEST_F(ListWorkbook, LargeListsSplitIntoSheetsWithTheirOwnCharts)
{
    struct Case {
        int32_t records;
        int channels;
        // Data rows expected on each sheet, title row not counted. Their number is also the
        // expected number of sheets and of charts, and the last sheet takes the remainder: 200,000
        // is 6 x 32,000 and 8,000.
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {32000, 8, {32000}},
        {32001, 8, {20000, 12001}},
        {200000, 1, {32000, 32000, 32000, 32000, 32000, 32000, 8000}},
        {300000, 1, std::vector<int>(15, 20000)},
        {10000, 40, {5000, 5000}},
    };
    for (const Case& c : cases) {
        make(c.channels, c.records, [](int ch, int32_t p) { return double((p + ch) % 50); }, 1000, 0);
        std::vector<int> shown;
        for (int ch = 1; ch <= c.channels; ++ch)
            shown.push_back(ch);
        input(shown);
        const testwb::Book b = write(QStringLiteral("big%1x%2.xlsx").arg(c.records).arg(c.channels), false);
        // The loop below indexes sheets and charts by the expected number, so a wrong number has
        // to end the test here.
        ASSERT_EQ(b.sheets.size(), c.rows.size()) << c.records;
        ASSERT_EQ(b.charts.size(), c.rows.size()) << c.records;
        for (size_t s = 0; s < c.rows.size(); ++s) {
            const testwb::Sheet& sh = b.sheets[s];
            // A list that fits on one sheet keeps the plain name; the numbering from 1 starts with
            // the second sheet.
            EXPECT_EQ(sh.name, c.rows.size() == 1 ? QStringLiteral("Group two")
                                                  : QStringLiteral("Group two-%1").arg(s + 1));
            EXPECT_EQ(sh.maxRow, c.rows[s] + 1) << c.records << " sheet " << s + 1;
            // Two columns, date and time, stand before the channels.
            EXPECT_EQ(sh.maxCol, c.channels + 2);
            EXPECT_EQ(sh.formulas, 0);
            const QString last = QString::number(c.rows[s] + 1);
            // The closing `<` ends the reference. Without it a range that runs too far could pass,
            // since $B$5001 is also the beginning of $B$50010.
            EXPECT_TRUE(b.charts[int(s)].contains(QStringLiteral("!$B$2:$B$") + last + u'<')) << c.records << " sheet " << s + 1;
            EXPECT_EQ(count(b.charts[int(s)], QStringLiteral("<c:ser>")), c.channels);
        }
    }
}

TEST_F(ListWorkbook, CellsTitlesSkipAndHiddenChannels)
{
    // 1e308 stands for a missing value here and must come out as an empty cell. It is placed in
    // records 4 and 7, which a step of 3 lists; in a skipped record it would test nothing.
    make(5, 10, [](int c, int32_t p) { return (c == 3 && p == 4) || (c == 4 && p == 7) ? 1e308 : 10 * c + p * 0.5; }, 1000, 2);
    TrendWindowData& d = TrendData(W);
    d.ChannelTable.SetTag(1, QStringLiteral("a,b"));
    d.ChannelTable.SetTag(3, QStringLiteral("=1+1"));
    d.ChannelTable[4].FormatCode = 3; // two decimals in the exponent form
    chart.header().setText(QStringLiteral("  Boiler [A]/1  "));
    input({1, 3, 4}, 2); // channels 2 and 5 hidden, every third row
    // A name spreadsheets refuse gives the default name.
    EXPECT_EQ(in.baseName, QStringLiteral("Boiler [A]/1"));
    // The reader's cell texts are "s:" and the text, or "n:" and the number, "@" and its number
    // format. An empty string is an empty cell.
    const testwb::Book b = write(QStringLiteral("cells.xlsx"), true);
    ASSERT_EQ(b.sheets.size(), 1u);
    const testwb::Sheet& s = b.sheets[0];
    EXPECT_EQ(s.name, QStringLiteral("Sheet1"));
    ASSERT_EQ(s.rows.size(), 5u) << "the title row and 4 of 10 rows";
    // The date column has no title, so the first entry is empty. Channel 2 is hidden and leaves no
    // gap: channels 1, 3 and 4 follow one another in the columns C, D and E.
    EXPECT_EQ(s.rows[0], (QStringList{QString(), QStringLiteral("s:Time"), QStringLiteral("s:a,b [degC]"),
                                      QStringLiteral("s:=1+1"), QStringLiteral("s:CH4")}));
    EXPECT_EQ(s.formulas, 0) << "a tag of \"=1+1\" stays a text";
    // The format follows the decimals of the single value and not those of the column: 10.5 gets
    // 0.0 here, while 12 in the next row of the same column gets 0. Channel 4 stays in exponent
    // form, where 40.5 is 4.05E+01 and needs two decimals.
    EXPECT_EQ(s.rows[1], (QStringList{QStringLiteral("s:2024/01/05"), QStringLiteral("s:8:00:00"), QStringLiteral("n:10.5@0.0"),
                                      QStringLiteral("n:30.5@0.0"), QStringLiteral("n:40.5@0.00E+00")}));
    // Row 2 (record 4): channel 3 missing; row 3 (record 7): channel 4 missing.
    EXPECT_EQ(s.rows[2], (QStringList{QStringLiteral("s:2024/01/05"), QStringLiteral("s:8:00:03"), QStringLiteral("n:12.0@0"),
                                      QString(), QStringLiteral("n:42.0@0.00E+00")}));
    EXPECT_EQ(s.rows[3].value(4), QString());
    EXPECT_EQ(s.rows[3].value(3), QStringLiteral("n:33.5@0.0"));
    // The fourth listed row is record 10, nine seconds after the first at an interval of 1000 ms.
    EXPECT_EQ(s.rows[4].value(1), QStringLiteral("s:8:00:09"));
    // The chart's range: the time column and the shown channels, without the date column.
    ASSERT_EQ(b.charts.size(), 1u);
    // Four data rows below the title give rows 2 to 5. "Sheet1" needs no quotes in a reference,
    // unlike a name with a blank in it.
    EXPECT_TRUE(b.charts[0].contains(QStringLiteral("<c:cat><c:strRef><c:f>Sheet1!$B$2:$B$5</c:f>"))) << b.charts[0].toStdString();
    EXPECT_TRUE(b.charts[0].contains(QStringLiteral("<c:f>Sheet1!$E$2:$E$5</c:f>")));
    EXPECT_TRUE(b.charts[0].contains(QStringLiteral("<c:f>Sheet1!$C$1</c:f>")));
}

TEST_F(ListWorkbook, StrictNumbersOnly)
{
    struct Case {
        const char* text;
        QChar sep;
        bool numeric;
        double value;
        const char* format;
    };
    // The format is built from the text's own digits: "12.50" gives 0.00 although the value is
    // 12.5, and "2E+100" keeps three exponent digits. Refused are texts that a lenient parser
    // might accept: grouping commas, a leading blank or plus, a bare "12." or "1E", hex, and
    // "1E+999", which is beyond the range of a double. "10.5" is refused when the separator is a
    // comma.
    const Case cases[] = {
        {"12.50", u'.', true, 12.5, "0.00"},   {"-3", u'.', true, -3, "0"},
        {"1.5E-05", u'.', true, 1.5e-5, "0.0E+00"}, {"2E+100", u'.', true, 2e100, "0E+000"},
        {"10,5", u',', true, 10.5, "0.0"},     {"10.5", u',', false, 0, ""},
        {"=1+1", u'.', false, 0, ""},          {"OVER", u'.', false, 0, ""},
        {"1,234.5", u'.', false, 0, ""},       {" 12", u'.', false, 0, ""},
        {"12.", u'.', false, 0, ""},           {"+12", u'.', false, 0, ""},
        {"1E", u'.', false, 0, ""},            {"", u'.', false, 0, ""},
        {"1E+999", u'.', false, 0, ""},        {"0x10", u'.', false, 0, ""},
    };
    for (const Case& c : cases) {
        const datalist::ValueCell v = datalist::ParseValueText(QString::fromUtf8(c.text), c.sep);
        EXPECT_EQ(v.numeric, c.numeric) << c.text;
        // For a refused text the table's value and format are mere fillers, so they are not
        // compared.
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(v.value, c.value) << c.text;
            EXPECT_EQ(v.format, QString::fromUtf8(c.format)) << c.text;
        }
    }
}

// A value whose decimals are more than a workbook's number format holds (127 characters) is a
// number in the exponent format of its own significant digits, which shows it; one that fits
// keeps its fixed format.
TEST_F(ListWorkbook, ValuesOfMoreDecimalsThanAFormatHoldsShowInExponentForm)
{
    namespace vt = platform::valuetext;
    const struct {
        // The limit counts the "0." as well: 125 decimals make exactly 127 characters and still
        // fit, which is why 3e-125 keeps its fixed format. -1.25e-200 would need 204 characters
        // and has three significant digits, hence 0.00E+00.
        double v;
        int decimals;
        const char* format; // empty: "0." and the decimals
    } cases[] = {{1e-300, 300, "0E+00"}, {-1.25e-200, 202, "0.00E+00"}, {4.9e-324, 340, "0.00000000000000E+00"},
                 {1e-100, 100, ""}, {3e-125, 125, ""}};
    for (const auto& c : cases) {
        const datalist::ValueCell v = datalist::ParseValueText(vt::fixedText(c.v, c.decimals), u'.');
        ASSERT_TRUE(v.numeric) << c.decimals;
        // An exact comparison on purpose: EXPECT_DOUBLE_EQ allows a distance of 4 representable
        // values, and zero is within that distance of 4.9e-324.
        EXPECT_EQ(v.value, c.v) << c.decimals;
        EXPECT_EQ(v.format, *c.format ? QString::fromLatin1(c.format) : QStringLiteral("0.") + QString(c.decimals, u'0'))
            << c.decimals;
    }
    for (const int decimals : {100, 300}) {
        const double unit = decimals == 100 ? 1e-100 : 1e-300;
        // The records hold 1, 3 and 5 times the unit, so the sheet rows 2 and 4 read below are 1
        // and 5 times the unit.
        make(1, 3, [unit](int, int32_t p) { return (2 * p - 1) * unit; }, 1000, decimals);
        input({1});
        const testwb::Book b = write(QStringLiteral("tiny%1.xlsx").arg(decimals), true);
        ASSERT_EQ(b.sheets.size(), 1u);
        const QString format = decimals == 100 ? QStringLiteral("0.") + QString(100, u'0') : QStringLiteral("0E+00");
        EXPECT_EQ(b.sheets[0].cell(2, 3), QStringLiteral("n:%1@").arg(decimals == 100 ? "1e-100" : "1e-300") + format);
        EXPECT_EQ(b.sheets[0].cell(4, 3), QStringLiteral("n:%1@").arg(decimals == 100 ? "5e-100" : "5e-300") + format);
    }
}

TEST_F(ListWorkbook, DecimalCommaValuesAreStillNumbers)
{
    // With this separator a value's text reads like "1,25". The workbook must still get the number
    // 1.25, and its format is written with a point whatever the locale is.
    recorder::setLocale(testsupport::localeWithDecimalSep(u','));
    make(1, 3, [](int, int32_t p) { return p + 0.25; }, 1000, 2);
    input({1});
    const testwb::Book b = write(QStringLiteral("comma.xlsx"), true);
    ASSERT_EQ(b.sheets.size(), 1u);
    EXPECT_EQ(b.sheets[0].cell(2, 3), QStringLiteral("n:1.25@0.00"));
    EXPECT_EQ(b.sheets[0].cell(4, 3), QStringLiteral("n:3.25@0.00"));
}

TEST_F(ListWorkbook, LogarithmicAxisLeavesValuesAtOrBelowZeroEmpty)
{
    make(1, 4, [](int, int32_t p) { return std::vector<double>{5, 0, -2, 0.5}[size_t(p - 1)]; }, 1000, 1);
    chart.axis(chart::AxisId::Y).setLogarithmic(true);
    input({1});
    // The axis setting above styles the chart; this flag is the one set on the export's input. It
    // comes after input(), which would reset it.
    in.logScale = true;
    const testwb::Book b = write(QStringLiteral("log.xlsx"), true);
    ASSERT_EQ(b.sheets.size(), 1u);
    const testwb::Sheet& s = b.sheets[0];
    // The values are 5, 0, -2 and 0.5, so the sheet rows 3 and 4 are the ones that lose their
    // number.
    EXPECT_EQ(s.cell(2, 3), QStringLiteral("n:5.0@0"));
    EXPECT_EQ(s.cell(3, 3), QString());
    EXPECT_EQ(s.cell(4, 3), QString());
    EXPECT_EQ(s.cell(5, 3), QStringLiteral("n:0.5@0.0"));
    EXPECT_EQ(s.cell(3, 2), QStringLiteral("s:8:00:01")) << "the row itself stays";
}

TEST_F(ListWorkbook, CommentBlockOnEverySheet)
{
    // 64,001 values in one channel stay under the total limit, so the sheets hold 32,000, 32,000
    // and 1 rows. The last one shows that a sheet with a single data row gets the block and a
    // chart too.
    make(1, 64001, [](int, int32_t p) { return double(p % 7); }, 1000, 0);
    chart.addLabel(QStringLiteral("pos")).setText(QStringLiteral("V"));
    input({1});
    in.rows.withComments = true;
    // The entries are out of time order and one has no time. Two are expected back, the earlier
    // one first; the entry without a time is left out. "=later" checks that a comment is not taken
    // for a formula.
    in.rows.comments = {{2, 5, QStringLiteral("2024/01/05 08:00:05"), QStringLiteral("=later")},
                        {3, 0, QString(), QStringLiteral("no time")},
                        {4, 2, QStringLiteral("2024/01/05 08:00:02"), QStringLiteral("earlier")}};
    chart.header().setText(QStringLiteral("   "));
    // input() took the name before the header was changed, so it is worked out again here. A
    // header of blanks falls back to the group name.
    in.baseName = datalist::SheetBaseName(chart.header().text(), G.Windows[W].GroupNames);
    const testwb::Book b = write(QStringLiteral("comments.xlsx"), false);
    EXPECT_EQ(b.names(), (QStringList{QStringLiteral("Group two-1"), QStringLiteral("Group two-2"), QStringLiteral("Group two-3")}));
    // The last sheet read whole: 1 row of data, an empty row, the block.
    const QString path = tmp.path(QStringLiteral("comments.xlsx"));
    const testwb::Book full = testwb::read(path, true);
    ASSERT_EQ(full.sheets.size(), 3u);
    for (const testwb::Sheet& s : full.sheets) {
        // Six rows are not data: the column titles, an empty row, the "Comments" line, its titles
        // and the two comments. `rows` counts from 0 and cell() from 1, so rows[n + 1] is the
        // empty row and cell(n + 3, 1) is the line right after it.
        const int n = int(s.rows.size()) - 6;
        EXPECT_TRUE(n == 32000 || n == 1) << n;
        EXPECT_TRUE(s.rows[size_t(n + 1)].isEmpty());
        EXPECT_EQ(s.cell(n + 3, 1), QStringLiteral("s:Comments"));
        EXPECT_EQ(s.rows[size_t(n + 3)], (QStringList{QStringLiteral("s:Date"), QStringLiteral("s:Time"), QStringLiteral("s:Comment")}));
        EXPECT_EQ(s.rows[size_t(n + 4)], (QStringList{QStringLiteral("s:2024/01/05"), QStringLiteral("s:08:00:02"), QStringLiteral("s:earlier")}));
        EXPECT_EQ(s.rows[size_t(n + 5)], (QStringList{QStringLiteral("s:2024/01/05"), QStringLiteral("s:08:00:05"), QStringLiteral("s:=later")}));
        EXPECT_EQ(s.formulas, 0);
    }
    // 64,000 seconds are 17:46:40, and counted from 8:00:00 they run past midnight to 1:46:40 on
    // the next day.
    EXPECT_EQ(full.sheets[2].cell(2, 1), QStringLiteral("s:2024/01/06"));
    EXPECT_EQ(full.sheets[2].cell(2, 2), QStringLiteral("s:1:46:40")) << "row 64,001 is sample 64,000";
    // The charts stop before the block.
    EXPECT_TRUE(full.charts[2].contains(QStringLiteral("<c:f>'Group two-3'!$B$2</c:f>"))) << full.charts[2].toStdString();
    for (const testwb::Sheet& s : full.sheets)
        EXPECT_EQ(s.parsedCharts, 1) << s.name.toStdString();
}

TEST_F(ListWorkbook, CircularRevolutionThreeWritesItsOwnSamples)
{
    make(2, 280, [](int c, int32_t p) { return c * 100.0 + p; }, 1000, 0);
    input({1, 2});
    TrendWindowData& d = TrendData(W);
    // This is changed after input(), so the list keeps its 280 items; before it, 1000 records
    // would be listed. The two full turns of 360 samples take up 720, and the remaining 280 are
    // the points of the third turn.
    d.RecordCount = 1000;
    d.CurrentTurn = 3;
    chart.setChartType(9);
    // The series has to use the X values given below instead of counting its points.
    chart.series(1).setImplicitX(false);
    std::vector<double> x(280);
    for (int p = 1; p <= 280; ++p)
        x[size_t(p - 1)] = p == 1 ? 360 : p - 1 + 4; // X 360 at point 1, X 5 at point 2
    chart.series(1).setXValues(x.data(), 280);
    // The time comes from the offset and the point's X within its turn: X 5 is 720 + 5 = sample
    // 725, or 12:05 after the start. X 360 counts as 0 and gives sample 720. The value still comes
    // from the point itself, so the first row shows 101 and the second 202 for channel 2.
    in.rows.recordOffset = 720;
    const testwb::Book b = write(QStringLiteral("circular.xlsx"), true);
    ASSERT_EQ(b.sheets.size(), 1u);
    const testwb::Sheet& s = b.sheets[0];
    EXPECT_EQ(s.rows.size(), 281u);
    EXPECT_EQ(s.cell(2, 2), QStringLiteral("s:8:12:00")) << "X 360 is sample 720";
    EXPECT_EQ(s.cell(3, 2), QStringLiteral("s:8:12:05")) << "X 5 is sample 725";
    EXPECT_EQ(s.cell(2, 3), QStringLiteral("n:101.0@0"));
    EXPECT_EQ(s.cell(3, 4), QStringLiteral("n:202.0@0"));
}

TEST_F(ListWorkbook, EmptyListWritesOneEmptySheet)
{
    make(2, 0, [](int, int32_t) { return 0.0; });
    input({1, 2});
    const testwb::Book b = write(QStringLiteral("empty.xlsx"), true);
    // The plan for an empty list has no sheets, but a workbook needs at least one, so an empty
    // sheet without a chart is expected.
    ASSERT_EQ(b.sheets.size(), 1u);
    EXPECT_TRUE(b.charts.isEmpty());
    EXPECT_FALSE(b.sheets[0].hasDrawing);
}

TEST_F(ListWorkbook, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    make(2, 20, [](int, int32_t p) { return double(p); });
    input({1, 2});
    ASSERT_TRUE(QDir().mkpath(tmp.path(QStringLiteral("fail"))));
    const QString path = tmp.path(QStringLiteral("fail/old.xlsx"));
    {
        // The inner block closes the file, so that "OLD" is on disk before the export starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD");
    }
    // A title longer than a cell holds: the cell is refused, so the export fails.
    in.rows.channelTitles[1] = QString(40000, u'x');
    EXPECT_FALSE(datalist::WriteListWorkbook(path, in));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OLD"));
    // Hidden files are listed too, because a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xlsx")});
    // A folder that does not exist.
    EXPECT_FALSE(datalist::WriteListWorkbook(tmp.path(QStringLiteral("missing/x.xlsx")), in));
    EXPECT_FALSE(QFile::exists(tmp.path(QStringLiteral("missing/x.xlsx"))));
    // A full disk: the old file stays, no temporary file is left, and the reason is given.
    in.rows.channelTitles[1] = QStringLiteral("CH2");
    {
        // The full disk lasts for this block, so the export at the end of the test runs without
        // it. The heading was put back to a valid one first; otherwise the export would fail for
        // its length and not for want of room.
        testutil::FullDisk noRoom(100);
        QString why;
        EXPECT_FALSE(datalist::WriteListWorkbook(path, in, {}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(testutil::readFile(path), QByteArray("OLD"));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.xlsx")});
    // A sound export over the old file replaces it.
    EXPECT_TRUE(datalist::WriteListWorkbook(path, in));
    const testwb::Book b = testwb::read(path, true);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    // Column D is the second channel, after date, time and the first channel.
    EXPECT_EQ(b.sheets[0].cell(1, 4), QStringLiteral("s:CH2"));
}

// ---- the chart --------------------------------------------------------------------------------

namespace {

// The XML of series j (1-based) of a chart part.
QString seriesXml(const QString& chartXml, int j)
{
    // The piece before the first tag is the chart's own head, so parts[j] is the j-th series with
    // no shift. A number out of range gives an empty text, which makes a contains() check fail
    // instead of reading past the list.
    const QStringList parts = chartXml.split(QStringLiteral("<c:ser>"));
    if (j < 1 || j >= parts.size())
        return QString();
    return parts[j].left(parts[j].indexOf(QStringLiteral("</c:ser>")));
}

QString markerXml(const QString& ser)
{
    // The tag is searched with its closing bracket, so the line chart's own <c:marker val="1"/> is
    // not matched. A series without a marker element gives an empty text.
    const int a = int(ser.indexOf(QStringLiteral("<c:marker>")));
    return a < 0 ? QString() : ser.mid(a, ser.indexOf(QStringLiteral("</c:marker>")) - a);
}

QString axisXml(const QString& chartXml, const QString& tag)
{
    // Takes the first element of that name, up to but not including its end tag. It works for
    // other elements as well, such as the legend or the plot area; for c:title that is the chart's
    // title, which precedes the axes in a chart part.
    const int a = int(chartXml.indexOf(u'<' + tag + u'>'));
    return a < 0 ? QString() : chartXml.mid(a, chartXml.indexOf(QStringLiteral("</") + tag + u'>') - a);
}

} // namespace

TEST_F(ListWorkbook, ChartSeriesTakeTheTrendStyles)
{
    make(5, 30, [](int c, int32_t p) { return c + p % 3; });
    using chart::LineStyle;
    using chart::SymbolStyle;
    // The expectations below show how the three width classes come out, at 12,700 units to the
    // point: width 7 is 19050 (1.5 pt), width 3 is 9525 (0.75 pt) and width 12 is 28575 (2.25 pt).
    chart.series(1).setLine(LineStyle{2, QColor(255, 0, 0), 7});
    chart.series(1).setSymbol(SymbolStyle{10, QColor(0, 0, 255), 0});
    chart.series(2).setLine(LineStyle{1, Qt::black, 1}); // not drawn: column hidden, no series
    chart.series(2).setSymbol(SymbolStyle{1, Qt::black, 3});
    chart.series(3).setLine(LineStyle{4, QColor(0, 128, 0), 3});
    chart.series(3).setSymbol(SymbolStyle{3, QColor(1, 2, 3), 6});
    chart.series(4).setLine(LineStyle{6, QColor(0, 0, 0), 12});
    chart.series(4).setSymbol(SymbolStyle{6, QColor(9, 9, 9), 80});
    chart.series(5).setLine(LineStyle{1, QColor(0, 0, 0), 1});
    chart.series(5).setSymbol(SymbolStyle{2, QColor(200, 100, 50), 5});
    input({1, 3, 4, 5});
    const testwb::Book b = write(QStringLiteral("styles.xlsx"), false);
    ASSERT_EQ(b.charts.size(), 1u);
    const QString& x = b.charts[0];
    EXPECT_TRUE(x.contains(QStringLiteral("<c:lineChart>")));
    EXPECT_TRUE(x.contains(QStringLiteral("</c:ser><c:marker val=\"1\"/><c:axId"))) << "a line chart with markers";
    EXPECT_EQ(count(x, QStringLiteral("<c:ser>")), 4) << "series and shown columns stay paired";
    // Series 1: solid, medium, red; hollow circle, size 0 asks for 1, which is refused.
    const QString s1 = seriesXml(x, 1);
    EXPECT_TRUE(s1.contains(QStringLiteral("<c:f>'Group two'!$C$1</c:f>"))) << s1.toStdString();
    EXPECT_TRUE(s1.contains(QStringLiteral("<a:ln w=\"19050\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>")))
        << "solid is the line's own dash: " << s1.toStdString();
    const QString m1 = markerXml(s1);
    EXPECT_TRUE(m1.contains(QStringLiteral("<c:symbol val=\"circle\"/>"))) << m1.toStdString();
    // This check would also pass on an empty text; the symbol check before it makes sure that a
    // marker was found. Marker sizes in the file format run from 2 to 72, so the sizes 1 and 80
    // are left out and the spreadsheet's default applies.
    EXPECT_FALSE(m1.contains(QStringLiteral("<c:size")));
    EXPECT_TRUE(m1.contains(QStringLiteral("<a:noFill/>")));
    EXPECT_TRUE(m1.contains(QStringLiteral("<a:srgbClr val=\"0000FF\"/>")));
    // Series 2 (channel 3): dotted, thin, green; a filled square of size 6.
    const QString s2 = seriesXml(x, 2);
    // The second series is channel 3 and refers to column D, as the hidden channel 2 has no
    // column.
    EXPECT_TRUE(s2.contains(QStringLiteral("<c:f>'Group two'!$D$1</c:f>")));
    EXPECT_TRUE(s2.contains(QStringLiteral("<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"008000\"/></a:solidFill><a:prstDash val=\"sysDot\"/>")))
        << s2.toStdString();
    const QString m2 = markerXml(s2);
    EXPECT_TRUE(m2.contains(QStringLiteral("<c:symbol val=\"square\"/>")));
    EXPECT_TRUE(m2.contains(QStringLiteral("<c:size val=\"6\"/>")));
    EXPECT_TRUE(m2.contains(QStringLiteral("<a:solidFill><a:srgbClr val=\"010203\"/></a:solidFill>"))) << m2.toStdString();
    // Series 3 (channel 4): dash-dot, thick, black; a hollow star, size 80 refused.
    const QString s3 = seriesXml(x, 3);
    EXPECT_TRUE(s3.contains(QStringLiteral("<a:ln w=\"28575\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill><a:prstDash val=\"dashDot\"/>")))
        << s3.toStdString();
    const QString m3 = markerXml(s3);
    EXPECT_TRUE(m3.contains(QStringLiteral("<c:symbol val=\"star\"/>")));
    EXPECT_TRUE(m3.contains(QStringLiteral("<a:noFill/>")));
    EXPECT_FALSE(m3.contains(QStringLiteral("<c:size")));
    // Series 4 (channel 5): no line, a filled circle.
    const QString s4 = seriesXml(x, 4);
    EXPECT_TRUE(s4.contains(QStringLiteral("<a:ln><a:noFill/></a:ln>"))) << s4.toStdString();
    EXPECT_TRUE(markerXml(s4).contains(QStringLiteral("<c:symbol val=\"circle\"/>")));
    EXPECT_TRUE(markerXml(s4).contains(QStringLiteral("<c:size val=\"5\"/>")));
}

TEST_F(ListWorkbook, ChartAxesLegendAndTitleFollowTheTrendChart)
{
    // The interval of 500 ms is below one second, which is what removes the time labels from the
    // category axis in the first export.
    make(2, 30, [](int c, int32_t p) { return c + p; }, 500);
    chart::ChartAxis& y = chart.axis(chart::AxisId::Y);
    y.setMin(2);
    y.setMax(500);
    y.setLogarithmic(true);
    y.setReversed(true);
    y.setOrigin(1);
    y.setTitle(QStringLiteral(" degC "));
    chart.legend().setShown(true);
    chart.legend().setAnchor(16);
    chart.legend().setForeground(QColor(0x12, 0x34, 0x56));
    chart.setPlotBackground(QColor(0xAB, 0xCD, 0xEF));
    chart.setChartAreaBackground(QColor(0x11, 0x22, 0x33));
    chart.header().setText(QStringLiteral("   "));
    input({1, 2});
    {
        const testwb::Book b = write(QStringLiteral("axes1.xlsx"), false);
        ASSERT_EQ(b.charts.size(), 1u);
        const QString& x = b.charts[0];
        EXPECT_TRUE(x.contains(QStringLiteral("<c:autoTitleDeleted val=\"1\"/>"))) << "a title of blanks: none";
        const QString val = axisXml(x, QStringLiteral("c:valAx"));
        const QString cat = axisXml(x, QStringLiteral("c:catAx"));
        EXPECT_TRUE(val.contains(QStringLiteral("<c:logBase val=\"10\"/>"))) << val.toStdString();
        EXPECT_TRUE(val.contains(QStringLiteral("<c:orientation val=\"maxMin\"/>")));
        EXPECT_TRUE(val.contains(QStringLiteral("<c:max val=\"500\"/>")));
        EXPECT_TRUE(val.contains(QStringLiteral("<c:min val=\"2\"/>")));
        EXPECT_TRUE(val.contains(QStringLiteral(" degC "))) << "the axis title as it stands";
        // A chart part stores the crossing point with the axis that crosses, so the Y value at
        // which the X axis lies is found in c:catAx.
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:crossesAt val=\"2\"/>"))) << "a logarithmic axis crosses at its minimum: " << cat.toStdString();
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:tickLblPos val=\"none\"/>"))) << "no labels below 1 s";
        EXPECT_FALSE(cat.contains(QStringLiteral("<c:title>"))) << "an empty X title: none";
        EXPECT_TRUE(x.contains(QStringLiteral("<c:legendPos val=\"t\"/>")));
        EXPECT_TRUE(axisXml(x, QStringLiteral("c:legend")).contains(QStringLiteral("123456")));
        // Gaps are the chart's own treatment of empty cells: the element is left out for them.
        EXPECT_FALSE(x.contains(QStringLiteral("<c:dispBlanksAs")));
        EXPECT_TRUE(axisXml(x, QStringLiteral("c:plotArea")).contains(QStringLiteral("ABCDEF")));
        EXPECT_TRUE(x.contains(QStringLiteral("<a:srgbClr val=\"112233\"/>")));
    }
    // Linear, crossing at the maximum, labels turned, spacings, a title, no legend, another
    // Y-axis mode.
    y.setLogarithmic(false);
    y.setReversed(false);
    y.setOrigin(3);
    y.setTitle(QString());
    chart::ChartAxis& xa = chart.axis(chart::AxisId::X);
    xa.setLabelRotation(45);
    xa.setLabelSpacing(6);
    xa.setTitle(QStringLiteral("=time"));
    chart.legend().setShown(false);
    chart.header().setText(QStringLiteral("  Line 1  "));
    chart.header().setFont(chart::ChartFont{QStringLiteral("Serif"), 14, true, true});
    chart.header().setForeground(QColor(0x80, 0, 0));
    TrendWindowData& d = TrendData(W);
    d.SampleInterval = 1000;
    d.XTickSpacing = 0;
    // The chart description is built in input(), so it has to run again after the axes, the legend
    // and the header were changed.
    input({1, 2});
    {
        const testwb::Book b = write(QStringLiteral("axes2.xlsx"), false);
        const QString& x = b.charts[0];
        const QString val = axisXml(x, QStringLiteral("c:valAx"));
        const QString cat = axisXml(x, QStringLiteral("c:catAx"));
        EXPECT_FALSE(val.contains(QStringLiteral("logBase")));
        EXPECT_TRUE(val.contains(QStringLiteral("<c:orientation val=\"minMax\"/>")));
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:crossesAt val=\"500\"/>"))) << cat.toStdString();
        // Angles are stored in 60,000ths of a degree with the opposite sign: 45 x 60,000 is
        // 2,700,000.
        EXPECT_TRUE(cat.contains(QStringLiteral("rot=\"-2700000\""))) << cat.toStdString();
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:tickLblSkip val=\"6\"/>")));
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:tickMarkSkip val=\"6\"/>"))) << "tick marks at the label spacing";
        // The expected text has a blank before the equals sign, so it does not begin like a
        // formula.
        EXPECT_TRUE(cat.contains(QStringLiteral("<a:t> =time</a:t>"))) << "a title is never a reference";
        EXPECT_FALSE(x.contains(QStringLiteral("<c:legend>")));
        const QString title = axisXml(x, QStringLiteral("c:title"));
        // The header's text is trimmed, while the Y title in the first export kept its blanks.
        EXPECT_TRUE(title.contains(QStringLiteral("<a:t>Line 1</a:t>"))) << x.toStdString();
        EXPECT_TRUE(title.contains(QStringLiteral("b=\"1\"")));
        EXPECT_TRUE(title.contains(QStringLiteral("i=\"1\"")));
        // Font sizes are stored in hundredths of a point, so 14 becomes 1400.
        EXPECT_TRUE(title.contains(QStringLiteral("sz=\"1400\"")));
        EXPECT_TRUE(title.contains(QStringLiteral("typeface=\"Serif\"")));
        EXPECT_TRUE(title.contains(QStringLiteral("800000")));
    }
    // Tick marks of their own; origin at zero on a linear axis; double scale keeps the scale
    // automatic.
    d.XTickSpacing = 4;
    d.YAxisMode = -1;
    y.setOrigin(0);
    input({1, 2});
    {
        const testwb::Book b = write(QStringLiteral("axes3.xlsx"), false);
        const QString& x = b.charts[0];
        const QString val = axisXml(x, QStringLiteral("c:valAx"));
        const QString cat = axisXml(x, QStringLiteral("c:catAx"));
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:tickMarkSkip val=\"4\"/>")));
        EXPECT_TRUE(cat.contains(QStringLiteral("<c:crossesAt val=\"0\"/>"))) << cat.toStdString();
        // The axis still has its minimum 2 and maximum 500 set, so it is the Y-axis mode that
        // keeps them out of the file.
        EXPECT_FALSE(val.contains(QStringLiteral("<c:max ")));
        EXPECT_FALSE(val.contains(QStringLiteral("<c:min ")));
    }
}

TEST_F(ListWorkbook, AChartTakesAtMost255Series)
{
    // 255 series is the limit of a spreadsheet chart. With 260 channels the last five get no
    // series, but the data must stay complete: date, time and 260 channels make 262 columns.
    make(260, 5, [](int c, int32_t p) { return c + p; });
    std::vector<int> all;
    for (int c = 1; c <= 260; ++c)
        all.push_back(c);
    input(all);
    const testwb::Book b = write(QStringLiteral("wide.xlsx"), true);
    ASSERT_EQ(b.charts.size(), 1u);
    EXPECT_EQ(count(b.charts[0], QStringLiteral("<c:ser>")), 255);
    EXPECT_EQ(b.sheets[0].rows[0].size(), 262) << "every shown channel still has its column";
    EXPECT_EQ(b.sheets[0].parsedCharts, 1);
}
