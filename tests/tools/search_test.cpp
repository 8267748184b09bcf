// The search over a trend window's records on a small fake window: value and statistic kinds,
// bands, typed values, alarms, times, the span between the cursors and comments, and the texts
// the hit list shows for them.
#include "tools/hittexts.h"
#include "tools/searchrun.h"
#include "tests/support/typednumbers.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace search;

namespace {

// Drives RunSearch with an in-memory window and checks the records it hits, their order, the
// outcome and the texts shown for them. A test fills a FakeWindow, describes the search with
// cond() plus the typed texts it needs, and runs it; records() then reduces the Result to bare
// record numbers for comparison. HitTexts is given the addresses of that same Result and window
// and is asked by row and column. Records, channels, cursors and labels count from 1, while sample
// indexes and the vectors behind them count from 0, so many expectations differ by one from the
// data above them.
constexpr double H = kHole;

// A window of `values[ch-1]` per channel; series beyond the channels are the cursor lines
// and the span copies, as the trend chart holds them.
struct FakeWindow : SearchSource {
    // Every channel needs the same length: RecordCount reads channel 1 alone, and Y and CopySpan
    // index the other channels by that count without a further check.
    std::vector<std::vector<double>> values;
    bool circular = false;
    // Revolutions count from 1 and hold 360 records each; read only when circular is set.
    int32_t turn = 1;
    double percentFactor = 1; // engineering value = percent x factor (percent plots)
    // Keyed by level, record and channel, in that order; a missing key means no alarm.
    std::map<std::tuple<int, int32_t, int>, uint8_t> alarms;
    // Elements 1 and 2 belong to cursors A and B; element 0 is unused. marker holds record numbers
    // with 0 for an unset cursor, whereas calc holds the sample indexes of the last span copied.
    std::array<int32_t, 3> marker{}, calc{};
    bool cursorsShown = true;
    // Counts the CopySpan calls, so a test can tell a fresh copy from a reused one.
    int copies = 0;
    std::vector<LabelView> labels;
    std::map<int, std::vector<double>> span; // series -> span copy

    int32_t RecordCount() const override { return values.empty() ? 0 : int32_t(values[0].size()); }
    int16_t ChannelCount() const override { return int16_t(values.size()); }
    bool Circular() const override { return circular; }
    int32_t CurrentTurn() const override { return turn; }
    // Serves three ranges of series: channels, then the two cursor lines, then whatever the span
    // map holds. Anything outside them, or a record past the end, reads as a hole.
    double Y(int j, int k) const override
    {
        if (j >= 1 && j <= ChannelCount()) {
            // In a circular display k is the place within the revolution: turn 3 with k = 80 gives
            // 2 x 360 + 80 = record 800, and k = 81 of 800 records is a hole.
            const int32_t rec = circular ? (turn - 1) * 360 + k : k;
            return rec >= 1 && rec <= RecordCount() ? values[size_t(j - 1)][size_t(rec - 1)] : H;
        }
        // A cursor line has a point only while its cursor is set; an unset one reads as a hole.
        if (j == ChannelCount() + 1 || j == ChannelCount() + 2)
            return marker[size_t(j - ChannelCount())] > 0 ? 0 : H;
        auto it = span.find(j);
        return it != span.end() && k >= 1 && k <= int(it->second.size()) ? it->second[size_t(k - 1)] : H;
    }
    // Meant for the cursor series only: the index into marker is not checked. The result is a
    // sample index, so a cursor on record 10 lies at 9.
    double X(int j, int) const override { return marker[size_t(j - ChannelCount())] - 1; }
    bool Shown(int j) const override { return j <= ChannelCount() || cursorsShown; }
    static double stat(const std::vector<double>& v, int kind)
    {
        std::vector<double> x;
        for (double d : v)
            if (d != H)
                x.push_back(d);
        // Leaves before x[0] is read and the sum is divided by a count of zero, as a series of
        // holes alone would do.
        if (x.empty())
            return H;
        double sum = 0, lo = x[0], hi = x[0];
        for (double d : x) {
            sum += d;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        const double mean = sum / double(x.size());
        double var = 0;
        for (double d : x)
            var += (d - mean) * (d - mean);
        // Only the median needs the order, and x is a copy, so the window's records stay in place.
        std::sort(x.begin(), x.end());
        switch (kind) {
        case 1: return hi;
        case 2: return lo;
        case 3: return mean;
        // Divides by the count, not the count less one: for 0, 10 and 5 the squares sum to 50, and
        // the root of 50 / 3 is 4.0825.
        case 4: return std::sqrt(var / double(x.size()));
        // With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
        default: return x[x.size() / 2];
        }
    }
    // A channel's statistic covers all its records even in a circular display; only Y narrows the
    // view to one revolution.
    double Statistic(int j, int kind) const override
    {
        if (j <= ChannelCount())
            return stat(values[size_t(j - 1)], kind);
        auto it = span.find(j);
        return it == span.end() ? H : stat(it->second, kind);
    }
    // A hole passes unscaled; multiplied, it would no longer equal H and would count as a value.
    double PercentToValue(double v, int) const override { return v == H ? v : v * percentFactor; }
    double PercentToSpan(double v, int) const override { return v * percentFactor; }
    int AlarmLevels() const override { return 4; }
    uint8_t AlarmState(int level, int32_t record, int ch) const override
    {
        auto it = alarms.find({level, record, ch});
        return it == alarms.end() ? 0 : it->second;
    }
    int32_t MarkerPos(int i) const override { return marker[size_t(i)]; }
    int32_t CalcRange(int i) const override { return calc[size_t(i)]; }
    // Takes record numbers, both ends included, and notes them in calc as sample indexes: 10 and
    // 20 store 9 and 19 and copy eleven values per channel.
    void CopySpan(int32_t a, int32_t b) override
    {
        ++copies;
        calc = {0, a - 1, b - 1};
        for (int ch = 1; ch <= ChannelCount(); ++ch) {
            // Span series start 15 past the channel count: with one channel its copy is series 16,
            // with two they are 17 and 18. Clearing first keeps an earlier span from staying in
            // front of the new one.
            std::vector<double>& s = span[ChannelCount() + 14 + ch];
            s.clear();
            for (int32_t r = a; r <= b; ++r)
                s.push_back(values[size_t(ch - 1)][size_t(r - 1)]);
        }
    }
    int LabelCount() const override { return int(labels.size()); }
    LabelView Label(int j) const override { return labels[size_t(j - 1)]; }
    // Dates are "D" (the day number) and times "S" (seconds); one record a second from day 1.
    int32_t SampleIndex(const QString& date, const QString& time) const override
    {
        bool a = false, b = false;
        const int d = date.toInt(&a), s = time.toInt(&b);
        return a && b ? (d - 1) * 86400 + s : -1;
    }
    void SampleTime(int32_t index, QString& date, QString& time) const override
    {
        date = QStringLiteral("D") + QString::number(index / 86400 + 1);
        time = QString::number(index % 86400);
    }
    int16_t FormatCode(int) const override { return 0; }
    // A fixed word, so a test can recognise a status shown in place of a value.
    QString StatusText(int32_t, int) const override { return QStringLiteral("BURN"); }
};

// Keeps order and repeats, so comparing the vectors also checks the order of the hits.
std::vector<int32_t> records(const Result& r)
{
    std::vector<int32_t> out;
    for (const Hit& h : r.hits)
        out.push_back(h.record);
    return out;
}

// The last of choiceCount entries stands for every channel: with two channels the count is 3 and
// choice 2 takes both. Option -1 means no option is chosen.
Conditions cond(int kind, int choice, int choiceCount, int option = -1)
{
    Conditions c;
    c.kind = kind;
    c.choice = choice;
    c.choiceCount = choiceCount;
    c.option = option;
    return c;
}

} // namespace

TEST(SearchRun, ValueKindsListRecordsInChannelAndRecordOrder)
{
    FakeWindow w;
    w.values = {{1, 5, 3, 5, H, 2}, {7, 0, 7, 1, 1, H}};
    struct Case {
        const char* what;
        Conditions c;
        std::vector<int32_t> expect;
        Outcome outcome;
    };
    // For typed values option 0 is equal, 1 at least, 2 at most and 3 between.
    Conditions typedBetween = cond(Value, 0, 3, 3);
    typedBetween.text1 = QStringLiteral("2");
    typedBetween.text2 = QStringLiteral("4");
    // Typed bounds are not put in order, unlike the two times in TimesByOption.
    Conditions lowAboveHigh = typedBetween;
    lowAboveHigh.text1 = QStringLiteral("4");
    lowAboveHigh.text2 = QStringLiteral("2");
    Conditions notANumber = cond(Value, 0, 3, 0);
    notANumber.text1 = QStringLiteral("abc");
    // Only an unreadable first text is reported as NotANumber; an unreadable second bound ends as
    // NoHit.
    Conditions secondNotANumber = typedBetween;
    secondNotANumber.text2 = QStringLiteral("x");
    Conditions atLeast = cond(Value, 0, 3, 1);
    atLeast.text1 = QStringLiteral("0");
    Conditions atMost = cond(Value, 0, 3, 2);
    atMost.text1 = QStringLiteral("100");
    Conditions theHoleItself = cond(Value, 0, 3, 0);
    theHoleItself.text1 = QStringLiteral("1E+308");
    Conditions upToTheHole = typedBetween;
    upToTheHole.text1 = QStringLiteral("0");
    upToTheHole.text2 = QStringLiteral("1E+308");
    const Case cases[] = {
        {"repeated maxima, in record order", cond(Largest, 0, 3), {2, 4}, Outcome::Hits},
        {"every channel, channel 1 first", cond(Largest, 2, 3), {2, 4, 1, 3}, Outcome::Hits},
        {"smallest of channel 2", cond(Smallest, 1, 3), {2}, Outcome::Hits},
        {"typed value between, bounds inclusive", typedBetween, {3, 6}, Outcome::Hits},
        {"low above high finds nothing", lowAboveHigh, {}, Outcome::NoHit},
        {"a second bound that is no number finds nothing", secondNotANumber, {}, Outcome::NoHit},
        {"a typed value that is no number", notANumber, {}, Outcome::NotANumber},
        {"a hole never meets at least", atLeast, {1, 2, 3, 4, 6}, Outcome::Hits},
        {"a hole never meets at most", atMost, {1, 2, 3, 4, 6}, Outcome::Hits},
        {"a hole is no value, not even the hole value typed", theHoleItself, {}, Outcome::NoHit},
        {"a hole is no value, not even below a bound of 1E+308", upToTheHole, {1, 2, 3, 4, 6}, Outcome::Hits},
    };
    for (const Case& k : cases) {
        const Result r = RunSearch(k.c, w);
        EXPECT_EQ(records(r), k.expect) << k.what;
        EXPECT_EQ(r.outcome, k.outcome) << k.what;
    }
}

TEST(SearchRun, BandBoundsStayInTheInputsAndHolesLieNowhere)
{
    FakeWindow w;
    w.values = {{0, 10, H, 5}};
    // Mean 5, deviation 4.0825: the band 0.9175 .. 9.0825.
    Result inside = RunSearch(cond(Band, 0, 2, 0), w);
    EXPECT_EQ(records(inside), (std::vector<int32_t>{4}));
    ASSERT_TRUE(inside.boundsSet);
    double lo = 0, hi = 0;
    // The bounds come back as text for the input boxes, so they are read back as numbers and
    // compared with a tolerance.
    ASSERT_TRUE(ReadNumber(inside.text1, lo));
    ASSERT_TRUE(ReadNumber(inside.text2, hi));
    EXPECT_NEAR(lo, 5 - 4.0825, 1e-3);
    EXPECT_NEAR(hi, 5 + 4.0825, 1e-3);
    const Result outside = RunSearch(cond(Band, 0, 2, 1), w);
    EXPECT_EQ(records(outside), (std::vector<int32_t>{1, 2})) << "a hole is no value: outside no band";

    // Percent plots: the deviation is a difference and is scaled like the values.
    w.percentFactor = 2;
    // The values become 0, 20 and 10, so the mean is 10 and the deviation 8.165. The band 1.835 ..
    // 18.165 still holds record 4 alone.
    const Result scaled = RunSearch(cond(Band, 0, 2, 0), w);
    ASSERT_TRUE(ReadNumber(scaled.text1, lo));
    ASSERT_TRUE(ReadNumber(scaled.text2, hi));
    EXPECT_NEAR(lo, 10 - 8.165, 1e-2);
    EXPECT_NEAR(hi, 10 + 8.165, 1e-2);
    EXPECT_EQ(records(scaled), (std::vector<int32_t>{4}));
}

TEST(SearchRun, CircularDisplaySearchesTheRevolutionShown)
{
    FakeWindow w;
    w.values = {std::vector<double>(800, 1.0)};
    w.values[0][799] = 9;
    // The same maximum in revolution 1, as record 11, which must not be listed while revolution 3
    // is shown.
    w.values[0][10] = 9;
    w.circular = true;
    w.turn = 3; // records 721..800 of an incomplete revolution
    const Result r = RunSearch(cond(Largest, 0, 2), w);
    EXPECT_EQ(records(r), (std::vector<int32_t>{800})) << "the last revolution ends at the last record";
    const Result all = RunSearch(cond(Smallest, 0, 2), w);
    EXPECT_EQ(all.hits.size(), 79u);
    EXPECT_EQ(all.hits.back().record, 799);
}

TEST(SearchRun, AlarmsOfOneLevelOrAny)
{
    FakeWindow w;
    w.values = {{1, 2, 3}, {4, H, 6}};
    // Record 2 of channel 2 has two levels raised and no value, so one row must show both levels
    // and a status.
    w.alarms[{1, 2, 2}] = 1;
    w.alarms[{3, 2, 2}] = 3;
    w.alarms[{2, 3, 1}] = 2;
    Conditions any = cond(Alarm, 2, 3);
    // Entry 0 takes any level; entry n takes level n alone.
    any.combo = 0;
    const Result r = RunSearch(any, w);
    EXPECT_EQ(records(r), (std::vector<int32_t>{3, 2})) << "channel 1 first, one hit a record";
    HitTexts t(&r, &w);
    EXPECT_EQ(t.LastColumn(), 4);
    const QString both = t.Text(2, 3);
    EXPECT_TRUE(both.contains(QStringLiteral("1 ")) && both.contains(QStringLiteral("3 "))) << qPrintable(both);
    EXPECT_EQ(t.Text(2, 4), QStringLiteral("BURN")) << "a missing value shows its status";
    Conditions level3 = any;
    level3.combo = 3;
    const Result r3 = RunSearch(level3, w);
    EXPECT_EQ(records(r3), (std::vector<int32_t>{2}));
    EXPECT_TRUE(HitTexts(&r3, &w).Text(1, 3).endsWith(QStringLiteral("\r\n")));
}

TEST(SearchRun, TimesByOption)
{
    FakeWindow w;
    w.values = {std::vector<double>(10, 0.0)};
    struct Case {
        const char* what;
        int option;
        QString d1, t1, d2, t2;
        std::vector<int32_t> expect;
    };
    // Texts are day and second, so second 3 expects record 4. A start before the data still finds
    // everything from there on, but an equal time there finds nothing.
    const Case cases[] = {
        {"equal", 0, "1", "3", "", "", {4}},
        {"equal before the data", 0, "0", "3", "", "", {}},
        {"from a time before the data: everything", 1, "0", "5", "", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"from", 1, "1", "7", "", "", {8, 9, 10}},
        {"up to", 2, "1", "2", "", "", {1, 2, 3}},
        {"up to beyond the end", 2, "1", "99", "", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"between", 3, "1", "2", "1", "4", {3, 4, 5}},
        {"between, swapped", 3, "1", "4", "1", "2", {3, 4, 5}},
        {"between two unreadable times", 3, "x", "y", "x", "y", {}},
        {"an empty date", 0, "", "3", "", "", {}},
        {"no option", -1, "1", "3", "", "", {}},
    };
    for (const Case& k : cases) {
        Conditions c = cond(Time, 0, 0, k.option);
        c.date1 = k.d1;
        c.time1 = k.t1;
        c.date2 = k.d2;
        c.time2 = k.t2;
        const Result r = RunSearch(c, w);
        EXPECT_EQ(records(r), k.expect) << k.what;
        EXPECT_EQ(HitTexts(&r, &w).LastColumn(), 2) << "times show the record and its time only";
    }
    // Circular: the same angle onward within the revolution shown.
    FakeWindow c;
    c.values = {std::vector<double>(800, 0.0)};
    c.circular = true;
    c.turn = 2;
    Conditions from = cond(Time, 0, 0, 1);
    from.date1 = QStringLiteral("1");
    from.time1 = QStringLiteral("5"); // index 5 of revolution 1: angle 6
    const Result r = RunSearch(from, c);
    // Revolution 2 is records 361 to 720; angle 6 is record 366, which leaves 720 - 366 + 1 = 355
    // hits.
    ASSERT_EQ(r.hits.size(), 355u);
    EXPECT_EQ(r.hits.front().record, 366);
    EXPECT_EQ(r.hits.back().record, 720);
    c.turn = 3;
    const Result last = RunSearch(from, c);
    EXPECT_EQ(last.hits.back().record, 800) << "never beyond the last record";
}

TEST(SearchRun, BetweenTheCursors)
{
    FakeWindow w;
    w.values = {std::vector<double>(30, 1.0)};
    w.values[0][14] = 5;
    w.marker = {0, 10, 20};
    // Choices 0 and 1 are the cursors themselves and the statistics follow, so 2 is the largest
    // and 3 the smallest; the channel moves to combo.
    Conditions c = cond(Cursors, 2, 7); // the largest value between the cursors
    c.combo = 0;
    c.comboCount = 2;
    Result r = RunSearch(c, w);
    // calc starts at zeros, which do not match cursors on 10 and 20, so the first run has to copy.
    EXPECT_EQ(w.copies, 1) << "the span copy follows the cursors";
    EXPECT_EQ(records(r), (std::vector<int32_t>{15}));
    EXPECT_EQ(r.kind, Largest) << "shown as the statistic's own kind";

    Conditions smallest = c;
    smallest.choice = 3;
    r = RunSearch(smallest, w);
    EXPECT_EQ(r.hits.size(), 10u) << "records 10 to 20: eleven, one of them larger";
    EXPECT_EQ(w.copies, 1) << "a span that matches the cursors is not copied again";

    Conditions atA = cond(Cursors, 0, 7);
    EXPECT_EQ(records(RunSearch(atA, w)), (std::vector<int32_t>{10}));

    w.marker = {0, 20, 10};
    EXPECT_TRUE(RunSearch(c, w).hits.empty()) << "B before A";
    // Position 0 is an unset cursor and has its own outcome; hidden cursors, further down, merely
    // find nothing.
    w.marker = {0, 0, 10};
    EXPECT_EQ(RunSearch(c, w).outcome, Outcome::CursorUnset);
    w.marker = {0, 10, 20};
    w.cursorsShown = false;
    EXPECT_EQ(RunSearch(c, w).outcome, Outcome::NoHit);
}

TEST(SearchRun, CommentsOfMessageAndDroppedLabelsOnly)
{
    FakeWindow w;
    w.values = {std::vector<double>(50, 0.0)};
    // A Message is placed by its chart position, 9.4 landing on record 10, while a Dropped label
    // names its record. The Title, OnBar and pos labels contain the searched word too, so a hit on
    // one of them would show up.
    w.labels = {{QStringLiteral("Message"), QStringLiteral("12:00 Pump on"), 0, 9.4},
                {QStringLiteral("Title"), QStringLiteral("Pump title"), 0, 0},
                {QStringLiteral("Dropped"), QStringLiteral(""), 33, 0},
                {QStringLiteral("OnBar"), QStringLiteral("pump"), 0, 0},
                {QStringLiteral("pos"), QStringLiteral("pump"), 0, 0},
                {QStringLiteral("Dropped"), QStringLiteral("valve PUMP"), 40, 0}};
    // Comment options are numbered differently from the value kinds: 0 takes every comment, 1
    // equal, 2 containing and 3 not containing.
    Conditions c = cond(Comment, 0, 0, 2);
    Result r = RunSearch(c, w);
    EXPECT_EQ(records(r), (std::vector<int32_t>{10, 40})) << "an empty search text matches every non-empty comment";
    // Case is ignored: this also finds "valve PUMP" on record 40.
    c.text1 = QStringLiteral("pump");
    r = RunSearch(c, w);
    EXPECT_EQ(records(r), (std::vector<int32_t>{10, 40}));
    EXPECT_EQ(HitTexts(&r, &w).Text(2, 3), QStringLiteral("valve PUMP"));
    c.option = 1;
    c.text1 = QStringLiteral("Pump on");
    EXPECT_TRUE(RunSearch(c, w).hits.empty()) << "equal compares the whole text, time included";
    c.option = 3;
    EXPECT_EQ(records(RunSearch(c, w)), (std::vector<int32_t>{33, 40})) << "not containing: the empty comment too";
    c.option = 0;
    EXPECT_EQ(RunSearch(c, w).hits.size(), 3u);
    w.labels.clear();
    EXPECT_EQ(RunSearch(c, w).outcome, Outcome::NoHit);
}

TEST(SearchRun, HitsStaySmallWhenEveryRecordHits)
{
    // At 16 bytes a hit, 100,000 hits take 1.6 MB; a field that makes Hit larger stops the build
    // here.
    static_assert(sizeof(Hit) == 16);
    FakeWindow w;
    w.values = {std::vector<double>(100000, 2.0)};
    const Result r = RunSearch(cond(Largest, 0, 2), w);
    EXPECT_EQ(r.hits.size(), 100000u);
    HitTexts t(&r, &w);
    // Column 1 shows the sample index, one less than the record, and column 0 the row's own
    // number.
    EXPECT_EQ(t.Text(100000, 1), QStringLiteral("99999"));
    EXPECT_EQ(t.Text(100000, 0), QStringLiteral("100000"));
}

// A threshold as the user types it, in the session the test runs under: read as every number
// entry reads it, a first group of "0" never a thousands group.
TEST(SearchRun, ThresholdsReadAsTheSessionWritesNumbers)
{
    for (int i = 0; i < testsupport::kTypedCount; ++i) {
        double v = 0;
        const bool read = ReadNumber(QString::fromLatin1(testsupport::kTypedNumbers[i]), v);
        const std::optional<double> meant = testsupport::sessionReads(i);
        // Whether the text is accepted must agree first; the values are compared only when both
        // sides have one, since an empty optional must not be dereferenced.
        EXPECT_EQ(read, meant.has_value()) << testsupport::kTypedNumbers[i];
        if (read && meant) {
            EXPECT_DOUBLE_EQ(v, *meant) << testsupport::kTypedNumbers[i];
        }
    }
}
