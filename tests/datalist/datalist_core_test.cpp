// The data list's core on a hand-made trend chart: the filter's tests and setters, the row index,
// the row models and the text export's bytes.
#include "tests/datalist/datalistfixture.h"

#include "datalist/listexport.h"
#include "recorder/recorderenv.h"
#include "tests/support/localeguard.h"
#include "tests/support/typednumbers.h"

#include <QDir>
#include <QFile>

namespace {

// IsMatch for every point, and the rows a rebuild keeps with the same filter: both must agree.
std::vector<int32_t> matching(const clsDataListFilter& f, int16_t w, const chart::Chart2D& c, int32_t points)
{
    std::vector<int32_t> out;
    // Points count from 1, like the expected row lists below, and are visited in ascending order,
    // so the result can be compared directly with what rows() returns.
    for (int32_t p = 1; p <= points; ++p)
        if (f.IsMatch(w, c, p))
            out.push_back(p);
    return out;
}

// Leaves the two value limits as the only active test. The alarm and period tests are on by
// default and would drop records of their own, so both are switched off; the value test keeps its
// default, on, with channel text "0". The limits stay texts, so a case can also pass an empty one
// or one that is no number.
clsDataListFilter valueFilter(const QString& a, const QString& b)
{
    clsDataListFilter f;
    f.SetFilterEnabled(true);
    f.SetAlarmEnabled(QStringLiteral("False"));
    f.SetPeriodEnabled(false);
    f.SetDataStartFilter(a);
    f.SetDataEndFilter(b);
    return f;
}

} // namespace

TEST_F(DataListCore, ValueTestOnTwoDecimalsAgreesWithTheRebuild)
{
    const std::vector<double> v = {10, 30, 50, 9.996, 9.99, 50.01, 1e308, 9.994, 49.995, 50.004};
    // Channel 1 carries the listed values and channel 2 is 0.0 throughout. The default channel
    // text "0" means channel 1; a test that read channel 2 instead would keep nothing between 10
    // and 50.
    make(2, int32_t(v.size()), [&](int c, int32_t p) { return c == 1 ? v[size_t(p - 1)] : 0.0; });
    struct Case {
        const char* a;
        const char* b;
        std::vector<int32_t> rows;
    } cases[] = {
        {"50", "10", {1, 2, 3, 4, 9, 10}},  // either order; 9.996 reads 10.00, 49.995 reads 50.00
        {"10", "50", {1, 2, 3, 4, 9, 10}},
        {"", "50", {}},
        {"abc", "50", {}},
        {"-1e308", "1e307", {1, 2, 3, 4, 5, 6, 8, 9, 10}}, // a missing value fails ordinary limits
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.a) + " .. " + k.b);
        const clsDataListFilter f = valueFilter(QString::fromLatin1(k.a), QString::fromLatin1(k.b));
        // Rounding decides the records near a limit. Between 10 and 50, record 10 (50.004) reads
        // 50.00 and stays, while 50.01, 9.99 and 9.994 (read as 9.99) fall outside.
        EXPECT_EQ(matching(f, W, chart, int32_t(v.size())), k.rows);
        EXPECT_EQ(rows(datalist::AllRecords, f), k.rows);
    }
    // The limits as the user types them in the session the test runs under: a first group of "0"
    // is no thousands group ("0.500" is half in every session, "0,500" no number in a point one).
    const bool comma = testsupport::commaSession();
    // The expected rows depend on the session's decimal separator. Where the comma is the decimal
    // sign, "0,500" is one half and gives the same rows as "0.500"; elsewhere it does not convert
    // and, like "abc" above, lets no record pass.
    const struct {
        const char* a;
        std::vector<int32_t> rows;
    } typed[] = {{"0.500", {1, 2, 3, 4, 5, 8, 9, 10}}, // 0.5 .. 50
                 {"0,500", comma ? std::vector<int32_t>{1, 2, 3, 4, 5, 8, 9, 10} : std::vector<int32_t>{}}};
    for (const auto& k : typed) {
        SCOPED_TRACE(std::string(k.a) + " .. 50");
        const clsDataListFilter f = valueFilter(QString::fromLatin1(k.a), QStringLiteral("50"));
        EXPECT_EQ(matching(f, W, chart, int32_t(v.size())), k.rows);
    }
    // Master switch off: every record, whatever else is set.
    clsDataListFilter off = valueFilter(QStringLiteral("abc"), QString());
    // With the switch on, "abc" and the empty limit would reject all ten records, so the full
    // count shows that the limits are not consulted at all.
    off.SetFilterEnabled(false);
    EXPECT_EQ(rows(datalist::AllRecords, off).size(), v.size());
    // The defaults with only the master switch on pass nothing (empty limits).
    clsDataListFilter master;
    master.SetFilterEnabled(true);
    EXPECT_TRUE(rows(datalist::AllRecords, master).empty());
    // Master on, every test off: everything.
    clsDataListFilter none = valueFilter(QString(), QString());
    // The empty limits are still set here. They rejected everything in the block before, and stop
    // mattering once the value test is off.
    none.SetDataEnabled(QStringLiteral("False"));
    EXPECT_EQ(rows(datalist::AllRecords, none).size(), v.size());
}

TEST_F(DataListCore, PercentModeComparesTheEngineeringValue)
{
    // Drawn as percent of 0..200: 25 % is 50 in the channel's units.
    make(1, 3, [](int, int32_t p) { return p == 1 ? 25.0 : p == 2 ? 45.0 : 75.0; }, 1000, 1);
    TrendData(W).YAxisMode = -1;
    // The percent values become 50, 90 and 150 in the channel's units, so only record 1 lies
    // within 40 to 60. Comparing the drawn percent instead would pick record 2, whose plotted
    // value is 45.
    const clsDataListFilter f = valueFilter(QStringLiteral("40"), QStringLiteral("60"));
    EXPECT_EQ(matching(f, W, chart, 3), (std::vector<int32_t>{1}));
    EXPECT_EQ(rows(datalist::AllRecords, f), (std::vector<int32_t>{1}));
}

TEST_F(DataListCore, AlarmTestLooksAtItsOwnChannelOnly)
{
    make(2, 6, [](int, int32_t p) { return double(p); });
    TrendWindowData& d = TrendData(W);
    d.AlarmStates.set(2, 3, 2, 1); // channel 2, record 3, level 2
    d.AlarmStates.set(1, 5, 1, 1); // channel 1 does not matter
    clsDataListFilter f;
    f.SetFilterEnabled(true);
    f.SetDataEnabled(QStringLiteral("False"));
    f.SetPeriodEnabled(false);
    // The channel text counts from 0 while the alarm table counts from 1, so "1" selects channel
    // 2, the one with the alarm at record 3.
    f.SetAlarmFilterChanel(QStringLiteral("1"));
    EXPECT_EQ(rows(datalist::AllRecords, f), (std::vector<int32_t>{3}));
    EXPECT_EQ(matching(f, W, chart, 6), (std::vector<int32_t>{3}));
    // False turns the test round: it keeps the records without an alarm on the selected channel.
    // Record 5 stays in the list because its alarm belongs to channel 1.
    f.SetAlarmFilter(false);
    EXPECT_EQ(rows(datalist::AllRecords, f), (std::vector<int32_t>{1, 2, 4, 5, 6}));
    EXPECT_EQ(matching(f, W, chart, 6), (std::vector<int32_t>{1, 2, 4, 5, 6}));
}

TEST_F(DataListCore, PeriodTestReadsTheRecordTimes)
{
    // The rebuild must agree with the point by point test for whole-second, minute and sub-second
    // intervals alike.
    for (int32_t interval : {1000, 60000, 500}) {
        SCOPED_TRACE(interval);
        make(1, 300, [](int, int32_t p) { return double(p); }, interval);
        clsDataListFilter f;
        f.SetFilterEnabled(true);
        f.SetDataEnabled(QStringLiteral("False"));
        f.SetAlarmEnabled(QStringLiteral("False"));
        f.SetStartTimeFilter(QStringLiteral("2024/01/05 08:00:02"));
        f.SetEndTimeFilter(QStringLiteral("2024/01/05 08:04:00"));
        const std::vector<int32_t> slow = matching(f, W, chart, 300);
        EXPECT_EQ(rows(datalist::AllRecords, f), slow);
        // Two empty lists would agree as well, so the comparison above counts only if something
        // was kept.
        EXPECT_FALSE(slow.empty());
        if (interval == 1000) {
            // Both limits are inclusive. The records start at 08:00:00, so at one second apart
            // 08:00:02 is point 3 and 08:04:00, 240 seconds on, is point 241.
            EXPECT_EQ(slow, ([] { std::vector<int32_t> r; for (int p = 3; p <= 241; ++p) r.push_back(p); return r; }()));
        }
        // A missing end time does not leave the range open: with the period test on, no record
        // passes.
        f.SetEndTimeFilter(QString());
        EXPECT_TRUE(rows(datalist::AllRecords, f).empty());
        EXPECT_TRUE(matching(f, W, chart, 300).empty());
    }
}

TEST_F(DataListCore, CircularRevolutionThreeUsesItsOwnRecords)
{
    make(1, 280, [](int, int32_t p) { return double(p); });
    TrendWindowData& d = TrendData(W);
    // The chart holds only the 280 points of the third turn, while the window holds 1000 records.
    // The two turns before it take 720 samples, and 1000 - 720 = 280 are left.
    d.RecordCount = 1000;
    d.CurrentTurn = 3;
    d.AlarmStates.Reset(1, 1000, 4);
    d.AlarmStates.set(1, 721, 1, 1); // sample 720: point 1 of revolution 3
    d.AlarmStates.set(1, 1, 1, 1);   // a record of the first revolution
    chart.setChartType(9);
    // Rows count the points of the turn on the chart, not the 1000 records of the window.
    // SampleIndex maps a row to its sample counted from 0: row 1 to 720 and row 280 to 999. The
    // alarm table counts records from 1, which is why sample 720 was marked as 721.
    EXPECT_EQ(rows(datalist::AllRecords).size(), 280u);
    EXPECT_EQ(source().SampleIndex(1), 720);
    EXPECT_EQ(source().SampleIndex(280), 999);
    clsDataListFilter f;
    f.SetFilterEnabled(true);
    f.SetDataEnabled(QStringLiteral("False"));
    f.SetPeriodEnabled(false);
    EXPECT_EQ(rows(datalist::AllRecords, f), (std::vector<int32_t>{1}));
    EXPECT_EQ(matching(f, W, chart, 280), (std::vector<int32_t>{1}));
}

TEST_F(DataListCore, SettersRefuseTextsThatDoNotConvert)
{
    clsDataListFilter f;
    EXPECT_EQ(f.DataEnabled(), QStringLiteral("True"));
    EXPECT_EQ(f.DataFilterChanel(), QStringLiteral("0"));
    EXPECT_FALSE(f.FilterEnabled());
    EXPECT_TRUE(f.AlarmFilter() && f.PeriodEnabled());
    // A refused text must leave the old value in place; the getter checks after the throwing calls
    // hold the setters to that.
    EXPECT_THROW(f.SetDataEnabled(QStringLiteral("abc")), FilterConversionError);
    EXPECT_EQ(f.DataEnabled(), QStringLiteral("True"));
    EXPECT_THROW(f.SetAlarmFilterChanel(QStringLiteral("x1")), FilterConversionError);
    // 70000 is a well-formed number and is still refused: a channel text must also fit the
    // channel's range.
    EXPECT_THROW(f.SetDataFilterChanel(QStringLiteral("70000")), FilterConversionError);
    EXPECT_EQ(f.AlarmFilterChanel(), QStringLiteral("0"));
    f.SetDataEnabled(QStringLiteral("False"));
    EXPECT_EQ(f.DataEnabled(), QStringLiteral("False"));
    // A number is accepted as a truth value, and the getter returns the normal form "True", not
    // the text that was passed in.
    f.SetAlarmEnabled(QStringLiteral("-1"));
    EXPECT_EQ(f.AlarmEnabled(), QStringLiteral("True"));
    f.SetDataFilterChanel(QStringLiteral("3"));
    EXPECT_EQ(f.DataFilterChanel(), QStringLiteral("3"));
}

TEST_F(DataListCore, RowIndexOperations)
{
    clsDataListIndexCollection i;
    EXPECT_EQ(i.count(), 0);
    // Clearing an index that is already empty must be harmless.
    i.Clear();
    i.AddItem(5);
    i.AddItem(9);
    // Positions count from 1, so this removes the 5 and the 9 moves up to position 1. Position 2
    // is then past the end and position 0 is never valid; both throw.
    i.RemoveAt(1);
    EXPECT_EQ(i.count(), 1);
    EXPECT_EQ(i.Item(1), 9);
    EXPECT_THROW(i.Item(2), std::out_of_range);
    EXPECT_THROW(i.RemoveAt(0), std::out_of_range);
}

TEST_F(DataListCore, RowModelsBetweenCursorsAndVisibleRange)
{
    make(2, 1000, [](int, int32_t p) { return double(p); });
    TrendWindowData& d = TrendData(W);
    // Cursor A stands to the right of cursor B, so the model has to put the two positions in order
    // itself. The row at the lower position is left out and the one at the upper position is kept:
    // 80 and 120 give rows 81 to 120, which is 120 - 80 = 40 rows.
    d.MarkerPos[1] = 120;
    d.MarkerPos[2] = 80;
    chart.series(3).setDisplay(chart::Show);
    chart.series(4).setDisplay(chart::Show);
    std::vector<int32_t> r = rows(datalist::BetweenCursors);
    ASSERT_EQ(r.size(), 40u);
    EXPECT_EQ(r.front(), 81);
    EXPECT_EQ(r.back(), 120);
    // Only cursor A placed (B's line not shown): no rows.
    chart.series(4).setDisplay(chart::Hide);
    d.MarkerPos[2] = 0;
    EXPECT_TRUE(rows(datalist::BetweenCursors).empty());
    // Point 100 lies inside these axis limits, yet the list starts at 101; with 200 as the last
    // row that makes 100 rows.
    chart.axis(chart::AxisId::X).setMin(99.5);
    chart.axis(chart::AxisId::X).setMax(200.5);
    r = rows(datalist::VisibleRange);
    ASSERT_EQ(r.size(), 100u);
    EXPECT_EQ(r.front(), 101);
    EXPECT_EQ(r.back(), 200);
    // An unknown row model gives an empty list; it does not fall back to all records.
    EXPECT_TRUE(rows(7).empty());
    // A point the chart does not hold reads as a hole.
    EXPECT_EQ(source().SampleIndex(5000), datalist::kNoSample);
    EXPECT_EQ(source().ValueText(1, 5000, datalist::kNoSample), QStringLiteral("*****"));
    // The last row is the first row plus the requested count, capped at the number of rows: 1 + 40
    // = 41, while 990 + 40 = 1030 is cut to 1000.
    EXPECT_EQ(datalist::LastRowOfRequest(1, 40, 1000), 41);
    EXPECT_EQ(datalist::LastRowOfRequest(990, 40, 1000), 1000);
}

// ---- the text export ------------------------------------------------------------------------------

class ListExport : public DataListCore {
protected:
    // The export input keeps a pointer to this index, so a test can clear and refill it and the
    // next export sees the new rows without touching the input.
    clsDataListIndexCollection index;
    datalist::ExportInput in;

    void SetUp() override
    {
        DataListCore::SetUp();
        // Channel c at record p holds 10 * c + p / 2, so channel 3 at record 1 is 30.5. The value
        // 1e308 marks a missing sample: channel 3 at record 4 and channel 4 at record 7.
        make(5, 10, [](int c, int32_t p) { return (c == 3 && p == 4) || (c == 4 && p == 7) ? 1e308 : 10 * c + p * 0.5; },
             1000, 2);
        TrendWindowData& d = TrendData(W);
        // The two tags need different treatment in a CSV: the comma forces quotes around the
        // title, and the leading equals sign gets an apostrophe in front so that a spreadsheet
        // does not take the title for a formula.
        d.ChannelTable.SetTag(1, QStringLiteral("a,b"));
        d.ChannelTable.SetTag(3, QStringLiteral("=1+1"));
        // A channel's status word sits in column 2 * channel of the grid, in the row of its
        // record: column 6 for channel 3 and column 8 for channel 4.
        d.vaSpread1.SetText(6, 4, u"OVER");  // channel 3 (source 3), record 4
        d.vaSpread1.SetText(8, 7, u"12.5");  // channel 4: a number, no status word
        for (int32_t p = 1; p <= 10; ++p)
            index.AddItem(p);
        in.source = source();
        in.index = &index;
        in.timeTitle = QStringLiteral("Time");
        in.channels = {1, 3, 4}; // channels 2 and 5 hidden
        // Titles and channels are matched by position, so the titles are added in the order of the
        // channel list.
        for (int c : in.channels)
            in.channelTitles << in.source.ChannelHeader(c);
        // Two rows are left out after each written one, so records 1, 4, 7 and 10 are exported.
        // Both missing samples fall on written rows.
        in.skipCount = 2;
    }
    void addComments()
    {
        chart::ChartLabel& m = chart.addLabel(QStringLiteral("pos"));
        m.setText(QStringLiteral("V"));
        // The two attachments count differently. X coordinate 5 is five seconds after the start,
        // 8:00:05, while point 3 of the next label counts from 1 and is 8:00:02. The later label
        // is therefore the earlier comment, which is what the sorting test relies on.
        chart::ChartLabel& a = chart.addLabel(QStringLiteral("Message"));
        a.setAttachMethod(chart::AttachDataCoord);
        a.setAttachDataX(5);
        a.setText(QStringLiteral("08:00 =Alarm test"));
        chart::ChartLabel& b = chart.addLabel(QStringLiteral("Dropped"));
        b.setAttachMethod(chart::AttachDataIndex);
        b.setAttachPoint(3);
        b.setText(QStringLiteral("08:00 second"));
        // Both calls read the chart's labels, so they come after the labels have been added.
        in.withComments = datalist::WantsCommentBlock(chart.labelCount(), TrendData(W).FileListType);
        in.comments = commentlabels::CommentRows(chart, in.source.TimeBase(), 1);
    }
};

TEST_F(ListExport, CsvAndTxtBytes)
{
    // The first title field is empty because the date column has no title. At record 4 the missing
    // sample of channel 3 prints its status word; at record 7 the text stored for channel 4 is a
    // number, so the hole prints as asterisks.
    const QByteArray csv = ",Time,\"a,b [degC]\",'=1+1,CH4\r\n"
                           "2024/01/05,8:00:00,10.5,30.5,40.5\r\n"
                           "2024/01/05,8:00:03,12,OVER,42\r\n"
                           "2024/01/05,8:00:06,13.5,33.5,*****\r\n"
                           "2024/01/05,8:00:09,15,35,45\r\n";
    EXPECT_EQ(datalist::ListFileBytes(1, in), csv);
    QByteArray txt = csv;
    // The expected tab text is derived from the CSV. The quotes around the title go first, since a
    // comma needs none when tabs separate the fields. Replacing all commas then also breaks the
    // title's own comma, which the next line puts back.
    txt.replace("\"a,b [degC]\"", "a,b [degC]").replace(',', '\t');
    txt.replace("a\tb [degC]", "a,b [degC]");
    EXPECT_EQ(datalist::ListFileBytes(2, in), txt);
    // Every row, a filtered list and an empty one.
    in.skipCount = 0;
    // Ten rows and the title line make 11 line ends.
    EXPECT_EQ(datalist::ListFileBytes(1, in).count("\r\n"), 11);
    index.Clear();
    index.AddItem(3);
    index.AddItem(8);
    EXPECT_EQ(datalist::ListFileBytes(1, in), QByteArray(",Time,\"a,b [degC]\",'=1+1,CH4\r\n"
                                                          "2024/01/05,8:00:02,11.5,31.5,41.5\r\n"
                                                          "2024/01/05,8:00:07,14,34,44\r\n"));
    index.Clear();
    // An empty list still writes its title line.
    EXPECT_EQ(datalist::ListFileBytes(1, in), QByteArray(",Time,\"a,b [degC]\",'=1+1,CH4\r\n"));
}

// The comment block writes its times in the rows' one form (the hour without a leading zero).
TEST_F(ListExport, CommentBlockSortedByTime)
{
    addComments();
    ASSERT_TRUE(in.withComments);
    const QByteArray out = datalist::ListFileBytes(1, in);
    // The block follows the last row after an empty line. The "08:00" that starts each label's
    // text is not repeated in the comment column, and the comment starting with an equals sign
    // gets the same apostrophe as a title.
    EXPECT_TRUE(out.endsWith("2024/01/05,8:00:09,15,35,45\r\n"
                             "\r\n"
                             "Comments\r\n"
                             "Date,Time,Comment\r\n"
                             "2024/01/05,8:00:02,second\r\n"
                             "2024/01/05,8:00:05,'=Alarm test\r\n"))
        << out.toStdString();
    // Another file type of the list's own window: no block.
    EXPECT_FALSE(datalist::WantsCommentBlock(chart.labelCount(), 4));
    EXPECT_FALSE(datalist::WantsCommentBlock(1, 0));
}

TEST_F(ListExport, LongDateWithBlanksKeepsTwoParts)
{
    recorder::RecorderLocale loc;
    loc.longDateFormat = QStringLiteral("YYYY MM DD");
    // The locale is set before addComments because that call already builds the comment rows.
    recorder::setLocale(loc);
    addComments();
    const QByteArray out = datalist::ListFileBytes(2, in);
    EXPECT_TRUE(out.contains("2024 01 05\t8:00:00\t10.5")) << out.toStdString();
    // The data rows keep the blank-separated date in one field, but in the comment block the date
    // and time columns receive its first two parts, "2024" and "01".
    EXPECT_TRUE(out.endsWith("2024\t01\tsecond\r\n2024\t01\t'=Alarm test\r\n")) << out.toStdString();
}

TEST_F(ListExport, CommaDecimalsStayInTheirColumn)
{
    // SetUp has already filled the export input by now, so the comma decimals below show that
    // values are formatted when the export runs. The CSV has to quote them, as the comma is also
    // its separator; the tab form does not.
    recorder::setLocale(testsupport::localeWithDecimalSep(u','));
    const QByteArray csv = datalist::ListFileBytes(1, in);
    EXPECT_TRUE(csv.contains("2024/01/05,8:00:00,\"10,5\",\"30,5\",\"40,5\"\r\n")) << csv.toStdString();
    const QByteArray txt = datalist::ListFileBytes(2, in);
    EXPECT_TRUE(txt.contains("2024/01/05\t8:00:00\t10,5\t30,5\t40,5\r\n")) << txt.toStdString();
}

namespace {
// An index that fails part way, as a list changed under the writer would.
struct FailingIndex : DataListIndexSource {
    // Ten rows are promised but the sixth throws, so the writer fails after it has already read
    // five.
    int32_t count() const override { return 10; }
    int32_t Item(int32_t i) const override
    {
        if (i > 5)
            throw std::out_of_range("gone");
        return i;
    }
};
} // namespace

TEST_F(ListExport, FailureKeepsTheOldFile)
{
    const QString path = tmp.path(QStringLiteral("old.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    FailingIndex failing;
    in.index = &failing;
    in.skipCount = 0;
    // The exception must not reach the caller: the writer turns it into a false result.
    EXPECT_FALSE(datalist::WriteListFile(1, path, in));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    // A single file in the folder means the failed write left no partial file beside the old one.
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(datalist::WriteListFile(1, tmp.path(QStringLiteral("missing/x.csv")), in));
    // The working index is back, so the next failure can only come from the disk. The full disk
    // lasts for the inner block alone, because the write after it has to succeed.
    in.index = &index;
    // A full disk: the old file stays, and the caller learns why.
    {
        testutil::FullDisk noRoom(4);
        QString why;
        EXPECT_FALSE(datalist::WriteListFile(1, path, in, {}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(testutil::readFile(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files).size(), 1);
    // The kind argument decides the format, not the file name: kind 2 writes tabs even into
    // old.csv.
    EXPECT_TRUE(datalist::WriteListFile(2, path, in));
    ASSERT_TRUE(f.seek(0) || true);
    // The file is opened again by its path, so that the read gets the newly written contents.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\tTime\t"));
    // The extension is compared without regard to case, and an unknown one gives 0.
    EXPECT_EQ(datalist::ExportKindOfPath(QStringLiteral("a.CsV")), 1);
    EXPECT_EQ(datalist::ExportKindOfPath(QStringLiteral("a.txt")), 2);
    EXPECT_EQ(datalist::ExportKindOfPath(QStringLiteral("a.dat")), 0);
}

namespace {
// The export's lines the plain way: every field from the list's own texts (ValueText, SampleTime).
QByteArray plainExport(const datalist::ExportInput& in, QChar S)
{
    QString out = S + datalist::TextField(in.timeTitle, S);
    for (const QString& t : in.channelTitles)
        out += S + datalist::TextField(t, S);
    out += QStringLiteral("\r\n");
    const datalist::ListSource& src = in.source;
    const int32_t n = in.index->count();
    // Positions start at 1 and advance by skipCount + 1, so a skip count of 2 visits rows 1, 4, 7
    // and so on.
    for (int32_t i = 1; i <= n; i += in.skipCount + 1) {
        const int32_t r = in.index->Item(i);
        const int32_t k = src.SampleIndex(r);
        QString date, time;
        src.SampleTime(k, date, time);
        out += datalist::PlainField(date, S) + S + datalist::PlainField(time, S);
        for (int c : in.channels) {
            const QString v = src.ValueText(c, r, k);
            // The text of a missing sample may be a status word and is treated like a title, with
            // quoting where needed. A real value takes the plain number path.
            out += S + (src.Y(c, r) == 1e308 ? datalist::TextField(v, S) : datalist::PlainField(v, S));
        }
        out += QStringLiteral("\r\n");
    }
    return out.toUtf8();
}
} // namespace

// The export's bytes are the list's own texts, field by field, over many rows: remembered value
// fields, channels sharing or not sharing a scale and a
// number format, percent plots, holes with and without status words, a title and a status word
// that are not ASCII, whole-second and sub-second intervals, comma decimals.
TEST_F(DataListCore, ExportBytesAreTheListTextsFieldByField)
{
    struct Case {
        int32_t intervalMs;
        QChar decimal;
        int16_t yAxisMode;
    } cases[] = {{1000, u'.', 0}, {60000, u',', -1}, {250, u'.', -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.intervalMs);
        recorder::RecorderLocale loc;
        loc.decimalSep = k.decimal;
        recorder::setLocale(loc);
        constexpr int32_t records = 12000;
        // Channels 1 to 4 repeat their values after 1000 records, since 7 * 1000 is a multiple of
        // 1000, so remembered fields are used again and again. Channel 5 hardly repeats and forces
        // new ones.
        make(5, records, [](int c, int32_t p) {
            if (c == 2 && p % 97 == 0)
                return 1e308;
            if (c == 5)
                return p * 0.001234 - 20; // nearly every value distinct
            return double((p * 7 + c * 13) % 1000) / 10.0 - 5;
        }, k.intervalMs, 1);
        TrendWindowData& d = TrendData(W);
        d.YAxisMode = k.yAxisMode;
        d.ChannelTable[3].FormatCode = 2;
        d.ChannelTable[4].FormatCode = 9;
        d.PenSettings.ScaleHigh[4] = QStringLiteral("50");
        d.PenSettings.Decimals[5] = 3;
        d.ChannelTable.SetTag(2, QStringLiteral("温度,1"));
        // 194 is 2 * 97 and 970 is 10 * 97, so these words land on missing samples of channel 2.
        // The other holes, such as record 97, have no word.
        for (int32_t p = 194; p <= records; p += 970)
            d.vaSpread1.SetText(4, p, u"過大");
        clsDataListIndexCollection index;
        // A default filter has its master switch off, so all 12000 records are listed.
        datalist::BuildRowIndex(index, datalist::AllRecords, clsDataListFilter(), source());
        datalist::ExportInput in;
        in.source = source();
        in.index = &index;
        in.timeTitle = QStringLiteral("Time");
        // The channels are deliberately out of numeric order: the columns must follow this list.
        in.channels = {5, 1, 2, 3, 4};
        for (int c : in.channels)
            in.channelTitles << in.source.ChannelHeader(c);
        for (int kind : {1, 2}) {
            // The skipping run still meets status words. It writes rows 1, 4, 7 and so on, and 194
            // + 2 * 970 = 2134 = 1 + 3 * 711 is one of them.
            in.skipCount = kind == 1 ? 0 : 2;
            const QByteArray got = datalist::ListFileBytes(kind, in), want = plainExport(in, kind == 1 ? u',' : u'\t');
            // Sizes are compared first and the contents only as a truth value, so a mismatch does
            // not print two whole exports.
            ASSERT_EQ(got.size(), want.size()) << kind;
            EXPECT_TRUE(got == want) << kind;
            EXPECT_TRUE(got.contains("過大")) << kind;
        }
    }
}
