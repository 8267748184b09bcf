// CSV data files: the reader's header forms, start, interval and alarm fields, and the load of
// generated files into a window's data without a window (store cells, channel table, scales,
// markers, the 128-channel cut, limits and damaged files).
#include "recorderenvguard.h"

#include "recorder/csv/clsCSV.h"
#include "recorder/loaders/csvload.h"
#include "recorder/loaders/ztfloader.h"
#include "tests/gen/csvgen.h"
#include "tests/support/loadwindow.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using gen::CsvPlan;

// The kind words of texts 485..489 in every column of the language table.
void installKindWords()
{
    // Rows count from 1 and texts from 0, so row 486 is text 485 and gives kindWord(1), and row
    // 490 gives kindWord(5). Other rows read as an empty string.
    recorder::setLangCellReader([](int, int row) {
        const int n = row - 1;
        return n >= 485 && n <= 489 ? CsvPlan::kindWord(n - 484) : QString();
    });
}

// What the marker hooks received. Each reset empties the rows but adds to the count, so after two
// loads in one test the rows are those of the second and resets covers both.
struct Markers {
    struct Row {
        QString moment;
        int msec;
        QString text;
        int kind;
    };
    std::vector<Row> rows;
    int resets = 0;
};

// The grid, channel table, scales and time base come from LoadTables. gtest builds a new fixture
// for each test, so state carries over only between loads within the same test, which some tests
// rely on.
class CsvTest : public ::testing::Test, protected testsupport::LoadTables {
protected:
    void SetUp() override { installKindWords(); }

    QString write(const QString& name, const CsvPlan& p)
    {
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeCsv(path, p));
        return path;
    }
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp.path(name);
        testutil::writeFile(path, bytes);
        return path;
    }
    static CsvPlan plan(int channels, int records)
    {
        CsvPlan p;
        p.setChannels(channels).setStart(2024, 3, 1, 12, 0, 0);
        p.records = records;
        return p;
    }
    // The target is made anew for each call, while the reader object and the tables behind it
    // stay, so a second load meets what the first one left. The answer to the channel question is
    // fixed beforehand, and asked changes only if the question is put.
    recorder::CsvLoadResult load(const QString& path, bool answerCut = true)
    {
        recorder::CsvLoadTarget t = csvTarget();
        recorder::CsvLoadHooks h;
        h.AskChannelCut = [this, answerCut](int n) {
            asked = n;
            return answerCut;
        };
        h.ResetMarkers = [this] {
            markers.rows.clear();
            ++markers.resets;
        };
        h.AddMarker = [this](const QString& m, int ms, const QString& text, int kind) {
            markers.rows.push_back({m, ms, text, kind});
        };
        return recorder::LoadCsvFile(csv, path, t, h);
    }

    // Members are destroyed in reverse order: the reader goes before the temporary directory that
    // holds its file, and the environment guard goes last.
    RecorderEnvGuard env;
    testutil::TempDir tmp;
    clsCSV csv;
    Markers markers;
    int asked = 0;
};

TEST_F(CsvTest, HeaderFormsGiveChannelsTagsAndUnits)
{
    const struct {
        QByteArray header;
        int channels;
        QStringList tags, units;
    } cases[] = {
        {"Date,Time,T1 [degC],T2 [%],T1 AL,T2 AL", 2, {"T1", "T2"}, {"degC", "%"}},
        {"Date,Time,T1 [degC],T2 (%)", 2, {"T1", "T2"}, {"degC", "%"}},
        {",,A, B ,C", 3, {"A", "B", "C"}, {"", "", ""}},
        {"Date,Time,T1 [degC],,T9 [x]", 1, {"T1"}, {"degC"}}, // an empty title ends the header
    };
    for (const auto& c : cases) {
        // Two data lines are written because the interval is taken from the first two. They carry
        // three values whatever the header says, so the channel count has to come from the header
        // alone.
        const QString path = writeBytes("h.csv", c.header + "\r\n2024/03/01,12:00:00,1,2,3\r\n2024/03/01,12:00:01,1,2,3\r\n");
        csv.SetFileName(path);
        csv.FileOpenCSV();
        EXPECT_NE(csv.GetSTimeCSV(), -1) << c.header.constData();
        EXPECT_EQ(csv.GetChCount(), c.channels) << c.header.constData();
        for (int i = 0; i < c.channels; ++i) {
            // The reader numbers channels from 1, the expected lists from 0.
            EXPECT_EQ(csv.GetTagName(i + 1), c.tags[i]);
            EXPECT_EQ(csv.GetUnitName(i + 1), c.units[i]);
        }
        csv.FileCloseCSV();
    }
    // A title of one word is no header.
    csv.SetFileName(writeBytes("bad.csv", "Date,Time,T1\r\n2024/03/01,12:00:00,1\r\n"));
    csv.FileOpenCSV();
    EXPECT_EQ(csv.GetSTimeCSV(), -1);
    // The widest header above has three channels, so 5 lies outside all of them and has to throw
    // instead of giving an empty tag.
    EXPECT_THROW(csv.GetTagName(5), std::out_of_range);
}

TEST_F(CsvTest, StartTenthsAndIntervalFromTheFirstTwoLines)
{
    const struct {
        QByteArray first, second;
        int tenths;
        int32_t interval;
    } cases[] = {
        {"12:00:00.5", "12:00:01.0", 5, 500},
        {"12:00:00", "12:00:10", 0, 10000},
        {"12:00:00.1", "12:00:00.2", 1, 100},
    };
    for (const auto& c : cases) {
        const QString path = writeBytes("i.csv", "Date,Time,A [x]\r\n2024/03/01," + c.first + ",1\r\n2024/03/01," + c.second
                                                     + ",2\r\n");
        csv.SetFileName(path);
        csv.FileOpenCSV();
        const double start = csv.GetSTimeCSV();
        // The start is a count of days from 1899-12-30, so times 86400 gives seconds. A double
        // seldom holds such a fraction of a day exactly, and cutting instead of rounding could
        // land on 11:59:59. The tenths are checked apart: 12:00:00.5 still expects 12:00:00 here
        // and 5 from StartTenths.
        EXPECT_EQ(QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addSecs(qint64(std::llround(start * 86400))),
                  QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
        EXPECT_EQ(csv.StartTenths(), c.tenths);
        EXPECT_EQ(csv.GetIntervalCSV(), c.interval) << c.second.constData();
        csv.FileCloseCSV();
    }
}

TEST_F(CsvTest, AlarmFieldsGiveFourLevelDigits)
{
    // The place of a digit is the level and its value the kind: H 1, L 2, dH 3, dL 4, E 5. "AL1L
    // AL3H" thus puts 2 in the first place and 1 in the third, giving 2010.
    const struct {
        const char* field;
        const char* digits;
    } cases[] = {
        {"", "0000"},
        {"AL1H AL2L AL3dH AL4dL", "1234"},
        {"AL4E", "0005"},
        {"AL1L AL3H", "2010"},
        {"XX AL1H AL2L", "0000"}, // a word of no level stops the later ones
        {"AL1H", "1000"},         // the words run out: the later levels carry no alarm
        {"AL3dL", "0040"},
        {"AL1H ", "1000"},
        {"al1h", "0000"}, // letter case counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csv.AlmDataCnv(QString::fromLatin1(c.field)), QString::fromLatin1(c.digits)) << c.field;
        // The packed code has to agree with the text form, so both conversions are held to the
        // same table.
        EXPECT_EQ(platform::alarmcell::toText(csv.AlarmCode(c.field)), QString::fromLatin1(c.digits)) << c.field;
    }
}

TEST_F(CsvTest, GetDataAfterTheLastLineIsEmptyEveryTime)
{
    // A lone CR, a lone LF and a CR LF pair each end a line, even mixed in one file, and none of
    // them stays in the returned text.
    csv.SetFileName(writeBytes("d.csv", "a\rb\nc\r\n"));
    csv.FileOpenCSV();
    EXPECT_EQ(csv.GetDataCSV(), "a");
    EXPECT_EQ(csv.GetDataCSV(), "b");
    EXPECT_EQ(csv.GetDataCSV(), "c");
    EXPECT_EQ(csv.GetDataCSV(), "");
    EXPECT_EQ(csv.GetDataCSV(), "");
    // Setting the name of a missing file is accepted; the error comes at the opening.
    csv.SetFileName(tmp.path("missing.csv"));
    EXPECT_THROW(csv.FileOpenCSV(), CsvError);
}

TEST_F(CsvTest, LoadedCellsReadBackAsTheFilesFields)
{
    CsvPlan p = plan(3, 25);
    p.eol = "\r";
    p.valueFn = [](int32_t r, int32_t c) {
        // Status words stand among the numbers to show that cells keep the text of the field,
        // letter case included.
        if (r == 4 && c == 1)
            return QStringLiteral("OVER");
        if (r == 6 && c == 2)
            return QStringLiteral("burn");
        return gen::csvSine(r, c, c);
    };
    p.alarmFn = [](int32_t r, int32_t c) { return r == 7 && c == 2 ? QStringLiteral("AL1H AL2L") : QString(); };
    const recorder::CsvLoadResult r = load(write("a.csv", p));
    ASSERT_EQ(r.End, recorder::CsvLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 25);
    EXPECT_EQ(r.ChannelCount, 3);
    EXPECT_EQ(grid.DataRowCnt(), 25);
    // Each channel takes two columns, the alarm in 2n-1 and the value in 2n, so three channels
    // need six.
    EXPECT_EQ(grid.DataColCnt(), 6);
    for (int32_t row = 0; row < 25; ++row)
        for (int c = 0; c < 3; ++c) {
            // Here c and row count from 0 and the grid from 1. The alarm of record 7, c = 2 is
            // therefore in column 5, row 8, and reads "1200"; blank alarm fields read "0000".
            EXPECT_EQ(grid.text(2 * c + 2, row + 1), p.valueFn(row, c)) << row << "," << c;
            EXPECT_EQ(grid.text(2 * c + 1, row + 1), row == 7 && c == 2 ? "1200" : "0000");
        }
    EXPECT_EQ(channels[2].Tag, recorder::FixedText("CH2", recorder::kTagWidth));
    EXPECT_EQ(channels[1].Unit, recorder::FixedText("degC", recorder::kUnitWidth));
    // The channel table counts from 1 and the palette from 0.
    EXPECT_EQ(channels[3].Color, recorder::PaletteColor(2));
    EXPECT_EQ(timeBase.SampleInterval, 1000);
}

TEST_F(CsvTest, ScalesFollowTheValuesAndStatusWordsReset)
{
    CsvPlan p = plan(2, 6);
    // The fields before OVER would give a low of -1.25 and two decimals; neither may survive the
    // status word. The closing 7 lies inside 0 to 150 and changes nothing. The second channel has
    // no status word and shows the plain case.
    const QStringList ch1 = {"3.5", "12", "-1.25", "OVER", "150", "7"};
    const QStringList ch2 = {"1", "2", "3", "4", "5", "6"};
    p.valueFn = [&](int32_t r, int32_t c) { return (c == 0 ? ch1 : ch2)[r]; };
    ASSERT_EQ(load(write("s.csv", p)).End, recorder::CsvLoadEnd::Loaded);
    // After OVER: low "0", high "100", decimals 1; 150 then widens the high again.
    EXPECT_EQ(low[1], "0");
    EXPECT_EQ(high[1], "150");
    EXPECT_EQ(decimals[1], 1);
    EXPECT_EQ(low[2], "1");
    EXPECT_EQ(high[2], "6");
    EXPECT_EQ(decimals[2], 0);
}

// A field in exponent form gives its channel the decimals of its value, not the characters of
// its exponent part: 2.5E+2 none, 1.25E-1 three.
TEST_F(CsvTest, ExponentFieldsGiveTheDecimalsOfTheirValues)
{
    CsvPlan p = plan(3, 3);
    // One list per channel, one field per record. The largest count of decimals wins: the second
    // channel holds 0.125, 0.5 and 0.5, which gives 3, and in the third "0.50" gives 2 although
    // 1.5E+1 is a whole 15.
    const QStringList fields[] = {{"2.5E+2", "1E+3", "7"}, {"1.25E-1", "5e-1", "0.5"}, {"0.50", "1.5E+1", "2"}};
    p.valueFn = [&](int32_t r, int32_t c) { return fields[c][r]; };
    ASSERT_EQ(load(write("e.csv", p)).End, recorder::CsvLoadEnd::Loaded);
    EXPECT_EQ(decimals[1], 0);
    EXPECT_EQ(decimals[2], 3);
    EXPECT_EQ(decimals[3], 2); // a plain field keeps the decimals it shows
}

TEST_F(CsvTest, ThreeMarkersWithKindFiveAndStartMsecFromTheFirstLine)
{
    CsvPlan p = plan(2, 30);
    p.setStart(2024, 3, 1, 12, 0, 0, 5);
    p.markerSection = true;
    // The second member is the marker's tenths, -1 for none, so 3 becomes 300 ms. The first marker
    // lies a minute before the first record and is kept all the same.
    p.markers = {{p.start - 60, -1, "before"}, {p.start + 2, 3, "m2"}, {p.start + 5, -1, "m3"}};
    ASSERT_EQ(load(write("m.csv", p)).End, recorder::CsvLoadEnd::Loaded);
    ASSERT_EQ(markers.rows.size(), 3u);
    EXPECT_EQ(markers.rows[1].msec, 300);
    EXPECT_EQ(markers.rows[2].msec, 500); // no fraction: the window's own start milliseconds
    EXPECT_EQ(markers.rows[2].text, "m3");
    EXPECT_EQ(markers.rows[0].kind, 5);
    EXPECT_EQ(timeBase.StartMsec, 500);
    EXPECT_TRUE(markers.rows[1].moment.endsWith("12:00:02")) << markers.rows[1].moment.toStdString();
    // Without a marker section the marker grid is still emptied.
    p.markerSection = false;
    ASSERT_EQ(load(write("n.csv", p)).End, recorder::CsvLoadEnd::Loaded);
    EXPECT_TRUE(markers.rows.empty());
    EXPECT_EQ(markers.resets, 2);
}

TEST_F(CsvTest, MoreThan128ChannelsAskAndKeepTheAlarmsAligned)
{
    CsvPlan p = plan(129, 3);
    // Each value names its place: c = 127 in record 1 is 1271, expected below in column 256, row
    // 2.
    p.valueFn = [](int32_t r, int32_t c) { return QString::number(c * 10 + r); };
    p.alarmFn = [](int32_t, int32_t c) { return c == 4 ? QStringLiteral("AL2dH") : QString(); };
    const QString path = write("w.csv", p);
    EXPECT_EQ(load(path, false).End, recorder::CsvLoadEnd::Declined);
    EXPECT_EQ(asked, 129);
    ASSERT_EQ(load(path, true).End, recorder::CsvLoadEnd::Loaded);
    EXPECT_EQ(grid.DataColCnt(), 256);
    EXPECT_EQ(grid.text(2 * 5 - 1, 1), "0300"); // channel 5's alarm, not channel 133's value
    // Alarms follow all the values of a line, so the dropped 129th value must still be stepped
    // over. Skipping only 128 would shift the alarms by one channel and put "0300" here.
    EXPECT_EQ(grid.text(2 * 6 - 1, 1), "0000");
    EXPECT_EQ(grid.text(256, 2), "1271");
}

TEST_F(CsvTest, ANarrowLoadAfterAWideOneLeavesNoGhostChannels)
{
    ASSERT_EQ(load(write("wide.csv", plan(10, 20))).End, recorder::CsvLoadEnd::Loaded);
    ASSERT_EQ(load(write("narrow.csv", plan(2, 5))).End, recorder::CsvLoadEnd::Loaded);
    EXPECT_EQ(grid.DataColCnt(), 4);
    EXPECT_EQ(grid.DataRowCnt(), 5);
    EXPECT_EQ(channels[3].Tag, recorder::FixedText("CH3", recorder::kTagWidth)); // reset, not "CH3" of the file
    // The tag reads the same in both cases, so the low is what tells a reset channel from one left
    // over from the wide file.
    EXPECT_EQ(low[3], "1E+308");
}

TEST_F(CsvTest, LimitsAndDamagedFilesFailWithTheirReason)
{
    // 40000 records are more than 32767, the highest scroll scale, so the scale has to stop there
    // while the load still succeeds.
    CsvPlan p = plan(1, 40000);
    p.setStart(2024, 3, 1, 12, 0, 0, 0);
    p.intervalMs = 100;
    const recorder::CsvLoadResult big = load(write("big.csv", p));
    ASSERT_EQ(big.End, recorder::CsvLoadEnd::Loaded);
    EXPECT_EQ(big.ScrollScale, 32767);

    CsvPlan fast = plan(1, 5);
    fast.setStart(2024, 3, 1, 12, 0, 0, 0);
    fast.intervalMs = 100;
    EXPECT_EQ(load(write("100.csv", fast)).End, recorder::CsvLoadEnd::Loaded);
    // Both lines bear the same moment, an interval of zero, whereas the 100 ms file above still
    // loads.
    const QByteArray tooFast = "Date,Time,A [x]\r\n2024/03/01,12:00:00.0,1\r\n2024/03/01,12:00:00.0,2\r\n";
    // An impossible date in the first data line counts as a header fault, but an unreadable second
    // line as a moment fault. The short line has one value for two channels, and the marker line
    // has too few fields after the blank line and the two lines that open its section.
    const struct {
        QByteArray bytes;
        int reason;
    } cases[] = {
        {tooFast, recorder::csvtext::kInterval},
        {"Date,Time,A\r\n2024/03/01,12:00:00,1\r\n", recorder::csvtext::kHeader},
        {"Date,Time,A [x]\r\n2024/13/45,12:00:00,1\r\n2024/03/01,12:00:01,1\r\n", recorder::csvtext::kHeader},
        {"Date,Time,A [x]\r\n2024/03/01,12:00:00,1\r\nnonsense\r\n", recorder::csvtext::kMoment},
        {"Date,Time,A [x],B [y]\r\n2024/03/01,12:00:00,1,2\r\n2024/03/01,12:00:01,1\r\n", recorder::csvtext::kShortLine},
        {"Date,Time,A [x]\r\n2024/03/01,12:00:00,1\r\n2024/03/01,12:00:01,1\r\n\r\nM\r\nD\r\nonly,two\r\n",
         recorder::csvtext::kMarkerLine},
        {"", recorder::csvtext::kHeader},
    };
    for (const auto& c : cases) {
        const recorder::CsvLoadResult r = load(writeBytes("bad.csv", c.bytes));
        EXPECT_EQ(r.End, recorder::CsvLoadEnd::Failed) << c.bytes.constData();
        EXPECT_EQ(r.Message, recorder::csvtext::kReadFailed);
        EXPECT_EQ(r.Reason, c.reason) << c.bytes.constData();
    }
    const recorder::CsvLoadResult gone = load(tmp.path("gone.csv"));
    EXPECT_EQ(gone.Reason, recorder::csvtext::kUnreadable);
}

TEST_F(CsvTest, ValuesBeyondTheWindowsLimitAreRefusedBeforeTheStoreGrows)
{
    // 128 channels x 281,251 records pass 36,000,000 values: counted from the lines alone.
    QByteArray head = "Date,Time";
    QByteArray row = "2024/03/01,12:00:00";
    for (int c = 1; c <= 128; ++c) {
        head += ",C" + QByteArray::number(c) + " [x]";
        row += ",1";
    }
    QByteArray bytes = head + "\n" + row + "\n";
    // The date and time take 19 characters, so mid(19) keeps just the values. The repeated lines
    // stand one second after the first, a valid interval, which leaves the size as the reason to
    // refuse. With the first row this makes 281,252 records, or 36,000,256 values.
    bytes += QByteArray("2024/03/01,12:00:01").append(row.mid(19)).append('\n').repeated(281251);
    const recorder::CsvLoadResult r = load(writeBytes("huge.csv", bytes));
    EXPECT_EQ(r.End, recorder::CsvLoadEnd::Failed);
    // Too large a file has a message of its own, unlike the damaged files, which share kReadFailed
    // and differ in the reason.
    EXPECT_EQ(r.Message, recorder::csvtext::kTooLarge);
    EXPECT_EQ(grid.DataRowCnt(), 0);
}

} // namespace
