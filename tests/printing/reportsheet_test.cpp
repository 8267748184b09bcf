// The report sheet's pages and CSV: channel groups and page cuts, listing numbers under a skip,
// the data list's own records, value texts and status words, the statistics rules, the date
// forms, pages far past 999, and the CSV byte for byte, read back under three locales.
#include "common/language.h"
#include "platform/files.h"
#include "platform/printer/printer.h"
#include "platform/grid/valuetext.h"
#include "printing/reportdrawing.h"
#include "printing/reportsheet.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "tests/support/fakeprinters.h"
#include "tests/support/testutil.h"

#include <QDate>
#include <QFile>
#include <iterator>
#include <gtest/gtest.h>
#include <map>

using namespace report;

namespace {

// Chart point p is sample p - 1 from 2024-01-05 10:00:00, one a second; channel c at point p is
// c * 100 + p (percent = value), unless `y` says otherwise.
struct FakeSource : ReportSource {
    int32_t rows = 0, channels = 0;
    std::vector<int32_t> index; // list position -> point; empty: the same number
    std::function<double(int32_t, int32_t)> y;
    std::map<std::pair<int32_t, int32_t>, QString> status; // (row, channel) -> word
    int16_t decimals = 0, format = 0;
    int32_t interval = 1000;
    double startHours = 10; // the first sample's time of day on 2024-01-05
    std::map<int32_t, QString> tags, units;

    int32_t ListRows() const override { return rows; }
    int32_t ListChannels() const override { return channels; }
    int32_t Item(int32_t pos) const override { return index.empty() ? pos : index.at(size_t(pos - 1)); }
    double X(int32_t point) const override { return point - 1; }
    double Y(int32_t c, int32_t p) const override { return y ? y(c, p) : c * 100 + p; }
    void SampleTime(int32_t sample, QString& date, QString& time) const override
    {
        etc::SampleTimeBase b;
        b.SampleInterval = interval;
        b.StartTime = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 5)) + startHours / 24;
        QString l, pl, h;
        etc::FormatSampleTime(sample, b, date, time, l, pl, h);
    }
    QString StatusText(int32_t row, int32_t c) const override
    {
        auto it = status.find({row, c});
        return it == status.end() ? QString() : it->second;
    }
    double Value(int32_t, int32_t, double p) const override { return p; }
    // As the trend window's pens round: an exponent format keeps its mantissa's decimals.
    double RoundStatistic(double v, double largest, int64_t count, int32_t) const override
    {
        etc::PenScale pen;
        const bool exponent = format >= 1 && format <= 4;
        pen.Decimals = exponent ? int16_t(format - 1) : decimals;
        pen.ValueKind = exponent ? 1 : 0;
        return etc::RoundStatistic(v, largest, count, pen);
    }
    int16_t FormatCode(int32_t) const override { return format; }
    QString Tag(int32_t c) const override { return tags.count(c) ? tags.at(c) : QStringLiteral("  TAG%1  ").arg(c); }
    QString Unit(int32_t c) const override { return units.count(c) ? units.at(c) : QStringLiteral(" u%1 ").arg(c); }
};

// The locale values the program takes from the user's locale, as start-up hands them over.
void useLocale(const QLocale& locale)
{
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), locale);
    recorder::RecorderLocale loc;
    loc.decimalSep = QChar(DecimalSepCode);
    loc.timeSep = QChar(TimeSepCode);
    if (!DateSeparator.isEmpty())
        loc.dateSep = DateSeparator;
    loc.longDateFormat = LongDateFormat;
    loc.shortDateFormat = ShortDateFormat;
    recorder::setLocale(loc);
}

ReportBook book(const FakeSource& s, int skip = 0)
{
    return ReportBook(s, skip, QStringLiteral("*****"), LongDateFormat);
}

QStringList csvFields(const QString& line)
{
    QStringList out;
    QString f;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                f += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                f += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            out << f;
            f.clear();
        } else {
            f += ch;
        }
    }
    out << f;
    return out;
}

} // namespace

class ReportPagesTest : public ::testing::Test {
protected:
    void SetUp() override { useLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { recorder::setLocale({}); }
};

TEST_F(ReportPagesTest, ThirteenChannelsOverThirtyOneRecordsMakeFourPages)
{
    FakeSource s;
    s.rows = 31;
    s.channels = 13;
    const ReportBook b = book(s);
    ASSERT_EQ(b.PageCount(), 4);
    const ReportPage p1 = b.Page(1), p2 = b.Page(2), p3 = b.Page(3), p4 = b.Page(4);
    ASSERT_EQ(p1.Rows.size(), 30u);
    EXPECT_EQ(p1.ChannelLabel[0], "CH1");
    EXPECT_EQ(p1.ChannelLabel[11], "CH12");
    EXPECT_EQ(p1.ChannelTag[0], "TAG1") << "blanks removed";
    EXPECT_EQ(p1.ChannelUnit[0], "u1");
    EXPECT_EQ(p1.Rows[0].No, "1");
    EXPECT_EQ(p1.Rows[0].Value[0], "101");
    EXPECT_EQ(p1.Rows[29].Value[11], "1230");
    ASSERT_EQ(p2.Rows.size(), 1u);
    EXPECT_EQ(p2.Rows[0].No, "31");
    EXPECT_EQ(p2.Rows[0].Time, "10:00");
    EXPECT_EQ(p2.MinText[0], "131");
    // Channel 13 alone in slot 1; the listing number starts again.
    EXPECT_EQ(p3.ChannelLabel[0], "CH13");
    EXPECT_EQ(p3.Rows[0].No, "1");
    EXPECT_EQ(p3.Rows[0].Value[0], "1301");
    for (int q = 1; q < kSlotsPerPage; ++q) {
        EXPECT_TRUE(p3.ChannelLabel[size_t(q)].isEmpty());
        EXPECT_TRUE(p3.Rows[0].Value[size_t(q)].isEmpty());
        EXPECT_TRUE(p3.MinText[size_t(q)].isEmpty() && p3.AveText[size_t(q)].isEmpty());
    }
    EXPECT_EQ(p4.Rows.size(), 1u);
    EXPECT_EQ(p1.MinText[0], "101");
    EXPECT_EQ(p1.MaxText[0], "130");
    EXPECT_THROW(b.Page(5), ReportError);
    EXPECT_THROW(b.Page(0), ReportError);
}

TEST_F(ReportPagesTest, SkipEmptyListNoChannelsAndTheDataListsOwnRecords)
{
    FakeSource s;
    s.rows = 10;
    s.channels = 2;
    const ReportBook b = book(s, 1);
    ASSERT_EQ(b.PageCount(), 1);
    const ReportPage p = b.Page(1);
    ASSERT_EQ(p.Rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.Rows[size_t(i)].No, QString::number(i + 1));
        EXPECT_EQ(p.Rows[size_t(i)].Value[0], QString::number(100 + 2 * i + 1)) << "records 1, 3, 5, 7, 9";
    }

    s.rows = 0;
    EXPECT_EQ(book(s).PageCount(), 0);

    // No channel: one group, the pages show number, date and time only.
    s.rows = 3;
    s.channels = 0;
    ASSERT_EQ(book(s).PageCount(), 1);
    EXPECT_EQ(book(s).Page(1).Rows[2].Date, "01/05/24");
    EXPECT_TRUE(book(s).Page(1).ChannelLabel[0].isEmpty());

    // A filtered data list: its positions name the chart points it lists.
    s.channels = 1;
    s.index = {4, 7, 20};
    const ReportPage f = book(s).Page(1);
    ASSERT_EQ(f.Rows.size(), 3u);
    EXPECT_EQ(f.Rows[0].Value[0], "104");
    EXPECT_EQ(f.Rows[2].Value[0], "120");
    EXPECT_EQ(f.Rows[2].Time, "10:00");
    EXPECT_EQ(f.Rows[2].No, "3");
}

TEST_F(ReportPagesTest, StatisticsRulesAndRoundedAverage)
{
    FakeSource s;
    s.rows = 3;
    s.channels = 4;
    s.decimals = 2;
    s.tags[2] = QStringLiteral("   ");
    const double values[] = {1, 2, 2};
    s.y = [&](int32_t c, int32_t p) { return c == 1 ? values[p - 1] : 1e308; };
    s.status = {{{1, 2}, "OVER"}, {{2, 2}, "N.DATA"}, {{3, 2}, "BURN"}, // status words only
                {{1, 4}, "OVER"}};                                    // one word, then no word
    const ReportPage p = book(s).Page(1);
    EXPECT_EQ(p.AveText[0], "1.67");
    EXPECT_EQ(p.MinText[0], "1");
    EXPECT_EQ(p.MaxText[0], "2");
    EXPECT_TRUE(p.MinText[1].isEmpty() && p.MaxText[1].isEmpty() && p.AveText[1].isEmpty());
    EXPECT_EQ(p.Rows[0].Value[2], "*****") << "no value and no status word: text 179";
    EXPECT_EQ(p.MinText[2], "****");
    EXPECT_EQ(p.MaxText[2], "****");
    EXPECT_EQ(p.AveText[2], "****");
    EXPECT_TRUE(p.AveText[3].isEmpty()) << "a status word among star texts";
    EXPECT_EQ(p.ChannelTag[1], "CH2") << "an empty tag shows the label";

    // Decimals above four (a file whose values need five): the page and its CSV read the
    // figures true, the average rounded to those decimals, where the sheet failed.
    s.decimals = 5;
    s.channels = 1;
    const double small[] = {0.00001, 0.00002, 0.00002};
    s.y = [&](int32_t, int32_t p) { return small[p - 1]; };
    const ReportBook fine = book(s);
    const ReportPage q = fine.Page(1);
    EXPECT_EQ(q.Rows[0].Value[0], "0.00001");
    EXPECT_EQ(q.MinText[0], "0.00001");
    EXPECT_EQ(q.MaxText[0], "0.00002");
    EXPECT_EQ(q.AveText[0], "0.00002") << "0.0000166…";
    testutil::TempDir tmp;
    const QString csv = tmp.path(QStringLiteral("small.csv"));
    ASSERT_TRUE(WriteReportCsv(csv, fine, {}, nullptr));
    const QString text = QString::fromUtf8(testutil::readFile(csv));
    for (const char* row : {"\r\nMIN:,,,0.00001\r\n", "\r\nMAX:,,,0.00002\r\n", "\r\nAVE:,,,0.00002\r\n"})
        EXPECT_TRUE(text.contains(QLatin1String(row))) << row << text.toStdString();
}

// The average keeps the digits its column's values show: an exponent channel's mantissa
// decimals (not two fixed decimals, which gave 0.00E+00), on the page and in the CSV.
TEST_F(ReportPagesTest, AnExponentAverageKeepsItsMantissaDigits)
{
    const struct {
        std::vector<double> values;
        int16_t format;
        const char *min, *max, *ave;
    } cases[] = {
        {{0.003, 0.00123, 0.0045, 0.002}, 3, "1.23E-03", "4.50E-03", "2.68E-03"}, // mean 0.0026825
        {{0.00123}, 3, "1.23E-03", "1.23E-03", "1.23E-03"},
        {{1012, 1013, 1016}, 3, "1.01E+03", "1.02E+03", "1.01E+03"},
        {{-0.5, -0.25}, 4, "-5.000E-01", "-2.500E-01", "-3.750E-01"},
    };
    testutil::TempDir tmp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ave);
        FakeSource s;
        s.rows = int32_t(c.values.size());
        s.channels = 1;
        s.decimals = 2;
        s.format = c.format;
        s.y = [&](int32_t, int32_t p) { return c.values[size_t(p - 1)]; };
        const ReportBook b = book(s);
        const ReportPage p = b.Page(1);
        EXPECT_EQ(p.MinText[0].toStdString(), c.min);
        EXPECT_EQ(p.MaxText[0].toStdString(), c.max);
        EXPECT_EQ(p.AveText[0].toStdString(), c.ave);
        const QString csv = tmp.path(QStringLiteral("ave.csv"));
        ASSERT_TRUE(WriteReportCsv(csv, b, {}, nullptr));
        const QString text = QString::fromUtf8(testutil::readFile(csv));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nAVE:,,,") + c.ave + QStringLiteral("\r\n"))) << qPrintable(text);
    }
}

// The statistics count a value whose text is known to read back as the value itself without
// reading the text: the same minimum, maximum, sum, count and star rules as reading every text,
// for every format code, both separators, values of many places, holes with and without status
// words (a status word that reads as a number counts as one), and the same texts besides.
TEST_F(ReportPagesTest, StatisticsFromTheValuesAsFromTheTexts)
{
    FakeSource s;
    s.rows = 400;
    s.channels = 6;
    s.y = [](int32_t c, int32_t p) {
        if (p % 37 == 0)
            return 1e308;
        switch (c) {
        case 1: return (p * 31 % 1000) / 10.0 - 20;
        case 2: return p * 0.0001234;     // places beyond four: read from the text
        case 3: return (p % 7) * 1e-5;    // below 1E-04: exponent texts
        case 4: return 1e14 + p * 0.25;   // fifteen digits and more
        case 5: return -0.0 * p;          // zero of either sign
        default: return (p % 11) / 4.0;
        }
    };
    for (int p = 37; p <= 400; p += 74)
        s.status[{p, 1}] = QStringLiteral("OVER");
    s.status[{111, 2}] = QStringLiteral("12.5");
    for (QChar sep : {QChar(u'.'), QChar(u',')})
        for (int16_t format : {0, 2, 7}) {
            recorder::RecorderLocale loc = recorder::locale();
            loc.decimalSep = sep;
            recorder::setLocale(loc);
            s.format = format;
            const ReportBook b = book(s);
            for (int32_t c = 1; c <= s.channels; ++c) {
                ColumnStatistic texts, values;
                for (int32_t p = 1; p <= s.rows; ++p) {
                    const QString t = b.ValueText(c, p, p - 1);
                    texts.Add(t, sep);
                    bool numeric = false;
                    double number = 0;
                    ASSERT_EQ(b.ValueText(c, p, p - 1, numeric, number), t);
                    values.Add(t, numeric, number);
                }
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(sep).arg(format).arg(c).toStdString());
                EXPECT_EQ(texts.MinValue, values.MinValue);
                EXPECT_EQ(texts.MaxValue, values.MaxValue);
                EXPECT_EQ(texts.SumValue, values.SumValue);
                EXPECT_EQ(texts.ValueCount, values.ValueCount);
                EXPECT_EQ(texts.NoNumberYet, values.NoNumberYet);
                EXPECT_EQ(texts.OnlyStarTexts, values.OnlyStarTexts);
            }
        }
}

TEST_F(ReportPagesTest, DateFormsAndPagesFarPast999)
{
    FakeSource s;
    s.rows = 1;
    s.channels = 1;
    EXPECT_EQ(book(s).Page(1).Rows[0].Date, "01/05/24");
    useLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ASSERT_EQ(LongDateFormat, "DD/MM/YYYY");
    EXPECT_EQ(book(s).Page(1).Rows[0].Date, "05/01/24");
    useLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_EQ(LongDateFormat, "YYYY/MM/DD");
    EXPECT_EQ(book(s).Page(1).Rows[0].Date, "24/01/05");

    // 100,000 records x 36 channels: three groups of 3,334 pages, every one on demand.
    s.rows = 100000;
    s.channels = 36;
    const ReportBook big = book(s);
    ASSERT_EQ(big.PageCount(), 3 * 3334);
    const ReportPage last = big.Page(big.PageCount());
    ASSERT_EQ(last.Rows.size(), 10u);
    EXPECT_EQ(last.ChannelLabel[11], "CH36");
    EXPECT_EQ(last.Rows.back().No, "100000");
    EXPECT_EQ(last.Rows.back().Value[11], QString::number(3600 + 100000));
    EXPECT_EQ(big.Page(1000).Rows[0].No, QString::number(999 * 30 + 1));
}

// ---- CSV ----

class ReportCsvTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { useLocale(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override
    {
        platform::setWriteFault({});
        recorder::setLocale({});
    }
    QStringList lines(const QString& path)
    {
        QString text = QString::fromUtf8(testutil::readFile(path));
        EXPECT_TRUE(text.endsWith("\r\n"));
        EXPECT_FALSE(text.remove("\r\n").contains(u'\n')) << "every line ends in CR LF";
        return QString::fromUtf8(testutil::readFile(path)).split(QStringLiteral("\r\n"));
    }
    testutil::TempDir tmp;
};

TEST_P(ReportCsvTest, ThreeChannelsTwoRecordsByteForByte)
{
    FakeSource s;
    s.rows = 2;
    s.channels = 3;
    s.decimals = 1;
    s.y = [](int32_t c, int32_t p) { return c == 3 && p == 2 ? 1e308 : c * 10 + p + 0.5; };
    s.status = {{{2, 3}, "OVER"}};
    s.interval = 60000; // the CSV's times have minutes
    ReportCsvExtras x;
    x.WindowFileName = QStringLiteral("plant.ztf");
    const QString path = tmp.path("r.csv");
    QString error;
    ASSERT_TRUE(WriteReportCsv(path, book(s), x, &error)) << error.toStdString();
    const QChar d = recorder::locale().decimalSep;
    QString date, time;
    s.SampleTime(0, date, time);
    QString date2, time2;
    s.SampleTime(1, date2, time2);
    auto n = [&](const char* v) {
        QString t = QString::fromLatin1(v);
        t.replace(u'.', d);
        return t.contains(u',') ? QLatin1Char('"') + t + QLatin1Char('"') : t;
    };
    const QString expected = QStringLiteral("FILE NAME:plant.ztf\r\n"
                                            "\r\n"
                                            "NO.,DATE,TIME,CH1,CH2,CH3\r\n"
                                            "TAG NAME,,,TAG1,TAG2,TAG3\r\n"
                                            "UNIT,,,u1,u2,u3\r\n") +
                             "1," + date + "," + time.left(5) + "," + n("11.5") + "," + n("21.5") + "," + n("31.5") +
                             "\r\n" + "2," + date2 + "," + time2.left(5) + "," + n("12.5") + "," + n("22.5") +
                             ",OVER\r\n" + "MIN:,,," + n("11.5") + "," + n("21.5") + "," + n("31.5") + "\r\n" +
                             "MAX:,,," + n("12.5") + "," + n("22.5") + "," + n("31.5") + "\r\n" + "AVE:,,," +
                             n("12") + "," + n("22") + "," + n("31.5") + "\r\n";
    EXPECT_EQ(testutil::readFile(path).toStdString(), expected.toStdString());

    // Read back: every date, time and number of the record lines is the one written.
    const QStringList all = lines(path);
    ASSERT_EQ(all.size(), 11); // ten lines and the empty rest after the last CR LF
    for (int i = 0; i < 2; ++i) {
        const QStringList f = csvFields(all[5 + i]);
        ASSERT_EQ(f.size(), 6);
        const auto moment = etc::ParseDateTime(f[1] + u' ' + f[2]);
        ASSERT_TRUE(moment.has_value()) << f[1].toStdString();
        const auto start = etc::ParseDateTime(date + u' ' + time);
        EXPECT_EQ(*moment - *start, 60 * i) << "record " << i + 1;
        bool ok = false;
        const double v = QString(f[3]).replace(d, u'.').toDouble(&ok);
        EXPECT_TRUE(ok);
        EXPECT_DOUBLE_EQ(v, 11.5 + i);
    }
}

TEST_P(ReportCsvTest, WideListsMarkersFormulaTextsAndFailures)
{
    FakeSource s;
    s.rows = 2;
    s.channels = 129;
    s.tags[1] = QStringLiteral("=HYPERLINK(\"x\")");
    s.tags[2] = QStringLiteral("-5");
    s.units[3] = QStringLiteral("@cell");
    TextTable markers;
    markers.SetText(1, 1, QStringLiteral("2024/01/05 10:00:01"));
    markers.SetText(2, 1, QStringLiteral("500"));
    markers.SetText(3, 1, QStringLiteral("+start, line 2"));
    ReportCsvExtras x;
    x.WindowFileName = QStringLiteral("a,b.ztf");
    x.SampleInterval = 500;
    x.OpenFileType = 0;
    x.ChartLabelCount = 2;
    x.Markers = &markers;
    const QString path = tmp.path("wide.csv");
    ASSERT_TRUE(WriteReportCsv(path, book(s), x, nullptr));
    QStringList all = lines(path);
    EXPECT_EQ(all[0], "\"FILE NAME:a,b.ztf\"");
    EXPECT_EQ(csvFields(all[2]).size(), 3 + 129);
    EXPECT_EQ(csvFields(all[2]).last(), "CH129");
    const QStringList tags = csvFields(all[3]);
    EXPECT_EQ(tags[3], "'=HYPERLINK(\"x\")");
    EXPECT_EQ(tags[4], "-5") << "a plain number stays";
    EXPECT_EQ(csvFields(all[4])[5], "'@cell");
    EXPECT_EQ(csvFields(all[6]).size(), 3 + 129);
    EXPECT_EQ(csvFields(all[6]).last(), QString::number(12900 + 2));
    EXPECT_EQ(all[10], "");
    EXPECT_EQ(all[11], "MARKER LIST");
    EXPECT_EQ(all[12], "DATE,TIME,MARKER TEXT");
    EXPECT_EQ(csvFields(all[13]), (QStringList{"2024/01/05", "10:00:01.500", "'+start, line 2"}));

    // 1000 ms and above: no milliseconds; one chart label or another file type: no markers.
    x.SampleInterval = 1000;
    ASSERT_TRUE(WriteReportCsv(path, book(s), x, nullptr));
    EXPECT_EQ(csvFields(lines(path)[13])[1], "10:00:01");
    x.ChartLabelCount = 1;
    ASSERT_TRUE(WriteReportCsv(path, book(s), x, nullptr));
    EXPECT_EQ(lines(path).size(), 11);
    x.ChartLabelCount = 2;
    x.OpenFileType = 3;
    ASSERT_TRUE(WriteReportCsv(path, book(s), x, nullptr));
    EXPECT_EQ(lines(path).size(), 11);

    // A write that fails leaves the old file whole, and no new file where there was none.
    const QByteArray before = testutil::readFile(path);
    platform::setWriteFault([](const QString&) { return QStringLiteral("No space left on device"); });
    QString error;
    EXPECT_FALSE(WriteReportCsv(path, book(s), x, &error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(testutil::readFile(path), before);
    EXPECT_FALSE(WriteReportCsv(tmp.path("new.csv"), book(s), x, &error));
    EXPECT_FALSE(QFile::exists(tmp.path("new.csv")));
    platform::setWriteFault({});
    {
        testutil::FullDisk noRoom(4);
        EXPECT_FALSE(WriteReportCsv(path, book(s), x, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testutil::readFile(path), before);
    EXPECT_FALSE(WriteReportCsv(tmp.path("no/such/folder.csv"), book(s), x, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The marker section lists the file's markers and nothing after them, though the marker table
// keeps spare empty rows (500 of them after a load); with no marker, only its heading.
TEST_P(ReportCsvTest, TheMarkerSectionListsOnlyTheFilesMarkers)
{
    FakeSource s;
    s.rows = 2;
    s.channels = 3;
    ReportCsvExtras x;
    x.WindowFileName = QStringLiteral("plant.ztf");
    x.SampleInterval = 1000;
    x.OpenFileType = 0;
    x.ChartLabelCount = 4;
    const struct {
        int markers;
    } cases[] = {{3}, {0}, {1}};
    for (const auto& c : cases) {
        TextTable markers;
        markers.SetMaxRows(500);
        markers.SetMaxCols(4);
        for (int j = 1; j <= c.markers; ++j) {
            markers.SetText(1, j, QStringLiteral("2024/01/05 10:00:0%1").arg(j));
            markers.SetText(2, j, QStringLiteral("0"));
            markers.SetText(3, j, QStringLiteral("mark%1").arg(j));
        }
        x.Markers = &markers;
        const QString path = tmp.path("m.csv");
        ASSERT_TRUE(WriteReportCsv(path, book(s), x, nullptr));
        QStringList all = lines(path);
        ASSERT_EQ(all.takeLast(), "") << "the file ends in CR LF";
        const qsizetype heading = all.indexOf(QStringLiteral("MARKER LIST"));
        ASSERT_GE(heading, 0);
        EXPECT_EQ(all.size(), heading + 2 + c.markers) << c.markers << " markers";
        for (int j = 1; j <= c.markers && heading + 1 + j < all.size(); ++j)
            EXPECT_EQ(csvFields(all[heading + 1 + j]).value(2), QStringLiteral("mark%1").arg(j));
    }
}

// The TIME column holds the hour and minute of each record whatever the hour: on the sheet
// (the page the screen and the printer draw), in the CSV and on the printed page. The hour has
// no leading zero, so "the first five characters" of 0:05:30 would read "0:05:".
TEST_P(ReportCsvTest, TimesAreHourAndMinuteWhateverTheHour)
{
    FakeSource s;
    s.channels = 1;
    s.startHours = 5.5 / 60; // 0:05:30, one sample a second
    const int32_t hour = 3600;
    s.index = {1, 1 + 9 * hour, 1 + 10 * hour, 1 + 23 * hour + 40 * 60};
    s.rows = int32_t(s.index.size());
    const char* expected[] = {"0:05", "9:05", "10:05", "23:45"};
    const QChar sep = recorder::locale().timeSep;
    auto want = [&](int i) { return QString::fromLatin1(expected[i]).replace(u':', sep); };

    const ReportPage page = book(s).Page(1);
    ASSERT_EQ(page.Rows.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.Rows[size_t(i)].Time, want(i)) << "sheet row " << i + 1;

    const QString path = tmp.path("times.csv");
    ASSERT_TRUE(WriteReportCsv(path, book(s), ReportCsvExtras{}, nullptr));
    const QStringList all = lines(path);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(csvFields(all[5 + i]).value(2), want(i)) << "CSV record " << i + 1;

    const QString pdf = tmp.path(QStringLiteral("times.pdf"));
    testsupport::useOnePrinter(pdf);
    {
        platform::Printer p(platform::Printers::Backend(0));
        p.SetPaperSize(9);
        p.SetOrientation(2);
        report::SheetDrawer d;
        d.DrawSheetFrame(p, true, 0, QStringLiteral("H"), QStringLiteral("2024/01/05")); // only the rows hold times
        d.DrawSheetPage(p, &page, 1, QStringLiteral("plant.ztf"));
        p.EndDoc();
    }
    platform::resetPrinters();
    QStringList times; // the printed words of the TIME column, top to bottom
    for (const testutil::PdfWord& w : testutil::pdfWords(pdf))
        if (w.page == 1 && w.text.contains(sep) && w.text.size() <= 6 && w.text[0].isDigit())
            times << w.text;
    EXPECT_EQ(times, (QStringList{want(0), want(1), want(2), want(3)}));
}

INSTANTIATE_TEST_SUITE_P(Locales, ReportCsvTest, ::testing::Values("C", "ja_JP", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// ---- drawing ----

TEST(ReportDrawing, CutToCellsCountsDoubleByteCharactersAsTwoCells)
{
    const struct {
        const char* text;
        int width;
        const char* kept;
    } cases[] = {
        {"ABCDEF", 4, "ABCD"},
        {"ABC", 7, "ABC"},             // never reaches the width: whole
        {"ABC", 3, "ABC"},             // exactly
        {"ABC", 0, ""},
        {"温度計測", 5, "温度"},       // an odd width keeps one cell free
        {"温度計測", 6, "温度計"},
        {"A温度", 2, "A"},
        {"ｱｲｳ", 2, "ｱｲ"},             // half-width katakana take one cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::CutToCells(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.kept))
            << c.text << " " << c.width;
}

namespace {

// The words of one report page drawn on the PDF printer, in an English session.
QString printedPage(const report::ReportPage& page)
{
    useLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    testutil::TempDir tmp;
    const QString pdf = tmp.path(QStringLiteral("page.pdf"));
    testsupport::useOnePrinter(pdf);
    {
        platform::Printer p(platform::Printers::Backend(0));
        p.SetPaperSize(9);
        p.SetOrientation(2);
        report::SheetDrawer d;
        d.DrawSheetFrame(p, true, 0, QStringLiteral("H"), QStringLiteral("2024/01/05 10:00"));
        d.DrawSheetPage(p, &page, 1, QStringLiteral("plant.ztf"));
        p.EndDoc();
    }
    platform::resetPrinters();
    return testutil::pdfPageWords(testutil::pdfWords(pdf), 1);
}

} // namespace

// An exponent average keeps its whole exponent (a cut to 7 cells turned 7.32E+01 into 7.32E+0,
// a tenth of the value); the widest form fits its column.
TEST(ReportDrawing, AnExponentAverageKeepsItsWholeExponent)
{
    report::ReportPage page;
    page.AveText[0] = QStringLiteral("7.32E+01");
    page.AveText[1] = QStringLiteral("-7.325E+01");
    page.AveText[2] = QStringLiteral("12.5");
    const QString text = printedPage(page);
    for (const char* seen : {"7.32E+01", "-7.325E+01", "12.5"})
        EXPECT_TRUE(text.contains(QLatin1String(seen))) << seen << " in " << text.toStdString();
}

TEST(ReportDrawing, AnEmptyPageShowsTheFormTheCutFileNameAndThePageNumber)
{
    useLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    testutil::TempDir tmp;
    const QString pdf = tmp.path(QStringLiteral("sheet.pdf"));
    testsupport::useOnePrinter(pdf);
    {
        platform::Printer p(platform::Printers::Backend(0));
        p.SetPaperSize(9);
        p.SetOrientation(2);
        report::SheetDrawer d;
        const QString header = QStringLiteral("H") + QString(120, QLatin1Char('x'));
        d.DrawSheetFrame(p, true, 0, header, QStringLiteral("2024/01/05 10:00"));
        EXPECT_NEAR(d.CharPitch, 8 * 0.6 * 20, 1) << "Courier New's stand-in, 8 points";
        d.DrawSheetPage(p, nullptr, 7, QStringLiteral("averyveryverylongfolder/andanotherone/plant.ztf"));
        p.EndDoc();
    }
    platform::resetPrinters();
    const auto words = testutil::pdfWords(pdf);
    const QString text = testutil::pdfPageWords(words, 1);
    for (const char* seen : {"PLANT NAME:", "PAGE:7", "NO.", "DATE", "TIME", "TAG NAME", "UNIT", "MIN:", "MAX:",
                             "AVE:", "SUMMARY:", "REMARK:", "CHECKED BY:", "2024/01/05 10:00"})
        EXPECT_TRUE(text.contains(QLatin1String(seen))) << seen;
    // 42 cells of "FILE NAME:..." and 99 of the header, centred in its box; each cut text ends
    // in "…" (two cells) inside its cells.
    EXPECT_TRUE(text.contains(QStringLiteral("FILE NAME:averyveryverylongfolder/andano\u2026 "))) << text.toStdString();
    for (const auto& w : words)
        if (w.text.startsWith(u'H')) {
            EXPECT_EQ(w.text, QStringLiteral("H") + QString(96, QLatin1Char('x')) + QChar(0x2026));
            const double cell = 8 * 0.6, left = 1020.6 / 20;
            EXPECT_NEAR(w.xMin, left + 45 * cell + cell / 2, 1.5);
        }
}

// The cells of a channel column hold 10 characters: a text at that width prints whole, one
// beyond it and far beyond it end in "…" inside the column (never running into the next
// channel's text), as the sheet on the screen shows them (the same drawing); a number wider than
// the column prints in the exponent form where that holds it whole.
TEST(ReportDrawing, AChannelTextLongerThanItsColumnEndsInAnEllipsis)
{
    const struct {
        const char* text;
        int width;
        const char* shown;
    } fits[] = {
        {"ABCDEFGHIJ", 10, "ABCDEFGHIJ"},
        {"ABCDEFGHIJK", 10, "ABCDEFGH…"},
        {"温度計測点", 10, "温度計測点"},
        {"温度計測点Ａ", 10, "温度計測…"},
        {"ABC", 1, ""},
    };
    for (const auto& c : fits)
        EXPECT_EQ(report::FitToCells(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.shown)) << c.text;
    // A number wider than its column, in the exponent form when that holds it whole in the cells.
    const struct {
        const char* text;
        QChar sep;
        const char* shown;
    } numbers[] = {
        {"0.00000000000000000002", u'.', "2E-20"},   {"-0,000000000000000000025", u',', "-2,5E-20"},
        {"0.000015", u'.', "0.000015"},              {"0.0000001234567", u'.', "0.0000001234567"},
        {"-12345678901", u'.', "-12345678901"},      {"N.DATA", u'.', "N.DATA"},
        {"0.00000000000000000002x", u'.', "0.00000000000000000002x"},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(report::NumberToCells(QString::fromUtf8(c.text), 10, c.sep), QString::fromUtf8(c.shown)) << c.text;

    report::ReportPage page;
    page.ChannelTag[0] = QStringLiteral("TAGATWIDTH");                   // 10: whole
    page.ChannelTag[1] = QStringLiteral("TAGONEBEYOND");                 // 12
    page.ChannelTag[2] = QStringLiteral("TAGFARBEYOND") + QString(30, u'x');
    page.ChannelUnit[0] = QStringLiteral("UNITLONGERTHANTEN");
    page.MinText[1] = QStringLiteral("-12345678901");
    page.MaxText[1] = QStringLiteral("0.00000000000000000006");
    page.AveText[1] = QStringLiteral("0.00000000000000000004");
    page.Rows.resize(1);
    page.Rows[0].Value[1] = QStringLiteral("0.00000000000000000002");
    const QString text = printedPage(page);
    const QString mark(QChar(0x2026));
    for (const QString& seen : {QStringLiteral("TAGATWIDTH"), QStringLiteral("TAGONEBE") + mark,
                                QStringLiteral("TAGFARBE") + mark, QStringLiteral("UNITLONG") + mark,
                                QStringLiteral("-1234567") + mark, QStringLiteral("6E-20"), QStringLiteral("4E-20"),
                                QStringLiteral("2E-20")})
        EXPECT_TRUE(text.contains(QLatin1Char(' ') + seen + QLatin1Char(' '))) << seen.toStdString() << " in "
                                                                               << text.toStdString();
}

// A figure of hundreds of decimals (1E-100, 1E-300 written out) is a number to the sheet's page:
// it prints in the exponent form that holds it in its column, never as its first zeros.
TEST(ReportDrawing, AFigureOfHundredsOfDecimalsPrintsInExponentForm)
{
    namespace vt = platform::valuetext;
    const struct {
        double v;
        int decimals;
        QChar sep;
        const char* shown;
    } figures[] = {{1e-100, 100, u'.', "1E-100"}, {-3e-300, 300, u',', "-3E-300"}, {2.5e-200, 201, u'.', "2.5E-200"}};
    report::ReportPage page;
    for (size_t k = 0; k < std::size(figures); ++k) {
        const auto& c = figures[k];
        const QString text = vt::fixedText(c.v, c.decimals, c.sep);
        EXPECT_EQ(report::NumberToCells(text, 10, c.sep), QString::fromLatin1(c.shown).replace(u'.', c.sep)) << c.shown;
        if (c.sep == u'.')
            page.MaxText[k] = text;
    }
    const QString printed = printedPage(page);
    for (const char* seen : {"1E-100", "2.5E-200"})
        EXPECT_TRUE(printed.contains(QLatin1Char(' ') + QLatin1String(seen) + QLatin1Char(' '))) << seen << " in "
                                                                                               << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("0.000000"))) << printed.toStdString();
}
