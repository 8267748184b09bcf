// Series statistics, span copies, calculated lines and alarm-point marks on a trend chart
// without a window.
#include "platform/chart/chart2d.h"
#include "trend/interaction/alarmmarks.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/trendwindowdata.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Marks a missing value in a series. The statistics skip it, and they return it when a series
// holds no other value.
constexpr double kHole = 1e308;

// Holds the trend data and the chart that the functions under test work on together. The
// constructor fills channels as series 1 to n before it calls MakerLineSet2, so the auxiliary
// series take n+1 to n+14 and the span copies start at n+15.
struct Window {
    std::unique_ptr<TrendWindowData> d = std::make_unique<TrendWindowData>();
    chart::Chart2D trend{0};

    // Channels with the given values (record r at point r), the 14 auxiliary series after them.
    explicit Window(const std::vector<std::vector<double>>& channels)
    {
        const int n = int(channels.size());
        d->ChannelCount = int16_t(n);
        // The first channel sets the record count, so channels of unequal length are allowed, as
        // in KindsTable, where the second has two values against five.
        d->RecordCount = n ? int32_t(channels[0].size()) : 0;
        trend.setSeriesCount(n);
        for (int s = 1; s <= n; ++s) {
            chart::ChartSeries& series = trend.series(s);
            series.setImplicitX(true);
            series.setYValues(channels[size_t(s - 1)].data(), int(channels[size_t(s - 1)].size()));
            // A drawn line matters to the alarm tests: a channel whose line is LineNone gets no
            // marks and isn't counted.
            series.setLine({chart::LineSolid, Qt::black, 1});
        }
        chartsetup::MakerLineSet2(trend, n);
    }
    TrendWindowData& data() { return *d; }
    // Both cursor lines shown, as a placement shows them.
    void showCursorLines()
    {
        trend.series(d->ChannelCount + 1).setDisplay(chart::Show);
        trend.series(d->ChannelCount + 2).setDisplay(chart::Show);
    }
};

// With the default start, record r holds the value r, so an expected maximum or minimum reads as a
// record number. With from = 100, record 4 holds 103.
std::vector<double> ramp(int n, double from = 1)
{
    std::vector<double> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = from + i;
    return v;
}

TEST(SeriesStatistics, KindsTable)
{
    Window w({{2, 4, kHole, 4, 5}, {kHole, kHole}});
    // Values 2, 4, 4, 5: mean 3.75, population deviation sqrt(1.1875), median 4.
    const double dev = std::sqrt(1.1875);
    struct Case { int kind; double channel1; };
    // Kinds 3 to 8 are maximum, minimum, mean, mean plus deviation, mean minus deviation and
    // median.
    for (const Case& c : std::vector<Case>{{3, 5}, {4, 2}, {5, 3.75}, {6, 3.75 + dev}, {7, 3.75 - dev}, {8, 4}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_NEAR(etc::SeriesStatistic(w.trend, 1, c.kind), c.channel1, 1e-12);
        EXPECT_EQ(etc::SeriesStatistic(w.trend, 2, c.kind), kHole); // no value: the hole, 6 and 7 too
    }
    // A kind outside 3 to 8 gives 0, not the hole, even for channel 2, which has no values at all.
    for (int kind : {0, 1, 2, 9, -1})
        for (int s : {1, 2}) {
            EXPECT_EQ(etc::SeriesStatistic(w.trend, s, kind), 0) << kind;
        }
    // The span statistic names series channels + offset.
    EXPECT_EQ(etc::SpanStatistic(w.trend, 2, -1, 3), 5);
}

TEST(SpanSeries, CursorOrderUnsetAndEqual)
{
    Window w({ramp(10), ramp(10, 100)});
    TrendWindowData& d = w.data();
    const int ch = 2;
    // The two cursor records come first, then the expected length of the copy, its maximum and
    // minimum, and the CalcRange bounds. Those bounds count from 0, so records 3 to 6 give 2 and
    // 5.
    struct Case { int32_t a, b; int points; double max, min; int32_t from, to; };
    const std::vector<Case> cases{
        {3, 6, 4, 6, 3, 2, 5},          // A left of B
        {6, 3, 4, 6, 3, 2, 5},          // swapped: the same span
        {4, 4, 1, 4, 4, 3, 3},          // one record
        {0, 5, 1, kHole, kHole, 0, 0},  // one cursor unset: empty
        {0, 0, 1, kHole, kHole, 0, 0},  // both unset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        int32_t a = c.a, b = c.b;
        etc::CopySpanSeries(d, w.trend, a, b);
        // The span is the same in either cursor order, but the caller's variables must keep their
        // values: 6 and 3 must not come back as 3 and 6.
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        // Two channels, 14 auxiliary series and two copies make 18. The copies are series 17 and
        // 18, which SpanStatistic reaches with offset 15 from channels 1 and 2.
        ASSERT_EQ(w.trend.seriesCount(), 2 * ch + 14);
        const chart::ChartSeries& copy = w.trend.series(ch + 15);
        EXPECT_EQ(copy.pointCount(), c.points);
        EXPECT_EQ(copy.display(), chart::Exclude);
        EXPECT_EQ(etc::SpanStatistic(w.trend, ch, 1 + 14, 3), c.max);
        EXPECT_EQ(etc::SpanStatistic(w.trend, ch, 1 + 14, 4), c.min);
        EXPECT_EQ(d.CalcRange[1], c.from);
        EXPECT_EQ(d.CalcRange[2], c.to);
        // An unset cursor leaves a copy of one point that is a hole, so each of the six statistics
        // has nothing to work on and gives the hole.
        if (c.max == kHole) {
            for (int kind = 3; kind <= 8; ++kind)
                EXPECT_EQ(etc::SpanStatistic(w.trend, ch, 2 + 14, kind), kHole) << kind;
        }
    }
    // For a span of one record the maximum, minimum, mean and median are all that record's value,
    // here 103 for record 4 of channel 2.
    etc::CopySpanSeries(d, w.trend, 4, 4);
    for (int kind : {3, 4, 5, 8})
        EXPECT_EQ(etc::SpanStatistic(w.trend, ch, 2 + 14, kind), 103) << kind;
}

TEST(SpanSeries, PositionsBeyondTheSeriesReadHoles)
{
    Window w({ramp(5)});
    etc::CopySpanSeries(w.data(), w.trend, 4, 8); // a reload left fewer records
    const chart::ChartSeries& copy = w.trend.series(1 + 15);
    // The copy keeps the full span length, records 4 to 8, although the series ends at 5. Points 3
    // to 5 are holes, and the maximum passes over them.
    ASSERT_EQ(copy.pointCount(), 5);
    EXPECT_EQ(copy.y(1), 4);
    EXPECT_EQ(copy.y(2), 5);
    EXPECT_EQ(copy.y(3), kHole);
    EXPECT_EQ(etc::SpanStatistic(w.trend, 1, 15, 3), 5);
}

TEST(SpanSeries, CircularDisplayTakesThePointOfTheRevolution)
{
    Window w({ramp(360, 1)});
    w.trend.setChartType(chart::Polar);
    TrendWindowData& d = w.data();
    // A revolution has 360 points, so record 370 falls on point 10, the same as the other cursor.
    // The span is one point, while MarkerPos keeps the full record numbers.
    d.MarkerPos[1] = 370;
    d.MarkerPos[2] = 10;
    etc::CopySpanSeries(d, w.trend, d.MarkerPos[1], d.MarkerPos[2]);
    EXPECT_EQ(w.trend.series(16).pointCount(), 1);
    EXPECT_EQ(w.trend.y(16, 1), 10);
    EXPECT_EQ(d.MarkerPos[1], 370);
    EXPECT_EQ(d.MarkerPos[2], 10);
    EXPECT_EQ(d.CalcRange[1], 9);
    EXPECT_EQ(d.CalcRange[2], 9);

    // The last record of revolution 2 is its point 360, not an unset cursor.
    etc::CopySpanSeries(d, w.trend, 720, 715);
    // Records 720 and 715 become points 360 and 355, six points in all. A plain remainder would
    // turn 720 into 0, which reads as an unset cursor and would empty the span.
    EXPECT_EQ(w.trend.series(16).pointCount(), 6);
    EXPECT_EQ(etc::SpanStatistic(w.trend, 1, 15, 3), 360);
    EXPECT_EQ(etc::SpanStatistic(w.trend, 1, 15, 4), 355);
    EXPECT_EQ(d.CalcRange[2], 359);
    EXPECT_EQ(etc::PointInRevolution(720), 360);
    EXPECT_EQ(etc::PointInRevolution(721), 1);
    EXPECT_EQ(etc::PointInRevolution(0), 0);
}

TEST(SpanSeries, ManyChannelsAndACopyAgainDropsTheOldCopies)
{
    std::vector<std::vector<double>> channels(372, std::vector<double>{1, 2, 3});
    Window w(channels);
    etc::CopySpanSeries(w.data(), w.trend, 1, 3);
    // 372 channels, 14 auxiliary series and 372 copies give 758. A second call must give the same
    // total, so old copies are replaced and don't pile up.
    EXPECT_EQ(w.trend.seriesCount(), 758);
    w.trend.series(758).setPointCount(50); // something left behind is replaced
    etc::CopySpanSeries(w.data(), w.trend, 2, 2);
    EXPECT_EQ(w.trend.seriesCount(), 758);
    EXPECT_EQ(w.trend.series(758).pointCount(), 1);
    EXPECT_EQ(w.trend.y(758, 1), 2);
}

TEST(CalcLines, FlatLineArcAndSettingZero)
{
    Window w({ramp(10), ramp(10, 20)});
    // UpdateCalcLines draws nothing between the cursors unless both cursor lines are shown, so
    // this has to come before the lines are checked.
    w.showCursorLines();
    TrendWindowData& d = w.data();
    const int ch = 2;
    etc::CopySpanSeries(d, w.trend, 3, 7);
    // The revision tells whether the series was touched. A setting of 0 must leave it as it was,
    // not rewrite or clear it.
    const auto before = w.trend.series(ch + 9).revision();
    d.CalcLineSetting[2] = 0;
    etc::UpdateCalcLines(d, w.trend);
    EXPECT_EQ(w.trend.series(ch + 9).revision(), before);

    // The setting is the number of the channel whose statistics are drawn.
    d.CalcLineSetting[2] = 2;
    etc::UpdateCalcLines(d, w.trend);
    // Channel 2 between records 3 and 7: 22..26.
    const double expected[] = {26, 22, 24, 24 + std::sqrt(2.0), 24 - std::sqrt(2.0), 24};
    // The five values 22 to 26 have mean 24 and variance (4+1+0+1+4)/5 = 2, hence the square root
    // of 2 in the expected list, which runs in order of kind.
    for (int k = 3; k <= 8; ++k) {
        SCOPED_TRACE(k);
        // Kind k is drawn in series ch+k+6, so kinds 3 to 8 fill the last six auxiliary series,
        // ch+9 to ch+14.
        const int s = ch + k + 6;
        EXPECT_EQ(w.trend.series(s).pointCount(), 2);
        // X positions count from 0, as CalcRange does, so records 3 and 7 lie at 2 and 6.
        EXPECT_EQ(w.trend.x(s, 1), 2);
        EXPECT_EQ(w.trend.x(s, 2), 6);
        EXPECT_NEAR(w.trend.y(s, 1), expected[k - 3], 1e-12);
        EXPECT_NEAR(w.trend.y(s, 2), expected[k - 3], 1e-12);
    }

    // Circular display: an arc over the span's points, the rest of the ring holes.
    Window c({ramp(360)});
    c.showCursorLines();
    c.trend.setChartType(chart::Polar);
    // Record 365 is point 5 of its revolution, so the arc covers points 5 to 10 and its height is
    // the maximum there, 10. Points 4 and 11 check that it goes no further.
    etc::CopySpanSeries(c.data(), c.trend, 365, 10);
    c.data().CalcLineSetting[2] = 1;
    etc::UpdateCalcLines(c.data(), c.trend);
    const int s = 1 + 3 + 6;
    ASSERT_EQ(c.trend.series(s).pointCount(), 360);
    EXPECT_EQ(c.trend.x(s, 5), 4);
    EXPECT_EQ(c.trend.y(s, 5), 10);
    EXPECT_EQ(c.trend.y(s, 10), 10);
    EXPECT_EQ(c.trend.y(s, 4), kHole);
    EXPECT_EQ(c.trend.y(s, 11), kHole);

    // A cursor line not shown (in circular display a cursor in another revolution than the one
    // shown): no line between the cursors, in either display.
    for (Window* x : {&w, &c}) {
        const int n = x->data().ChannelCount;
        // Hiding one of the two cursor lines is enough. The lines drawn earlier must be emptied,
        // not left standing.
        x->trend.series(n + 2).setDisplay(chart::Hide);
        etc::UpdateCalcLines(x->data(), x->trend);
        for (int k = 3; k <= 8; ++k)
            EXPECT_EQ(x->trend.series(n + k + 6).pointCount(), 0) << k;
    }
}

// ---- alarm-point marks ----

struct RecordingProgress : etc::MarkProgressHost {
    // Holds each maximum passed to ShowProgress, so an empty list proves that the progress display
    // never appeared.
    std::vector<int> shown;
    int value = -1, hides = 0;
    void ShowProgress(int32_t m) override { shown.push_back(m); }
    void SetProgress(int32_t v) override { value = v; }
    void HideProgress() override { ++hides; }
};

struct AlarmWindow : Window {
    RecordingProgress progress;
    int warnings = 0, yields = 0;
    etc::AlarmMarkServices services()
    {
        // The callbacks capture this window to count their calls, so the services must not be used
        // after it is gone.
        etc::AlarmMarkServices s;
        s.Progress = &progress;
        s.Yield = [this] { ++yields; };
        s.TooManyMarks = [this] { ++warnings; };
        return s;
    }
    AlarmWindow(int channels, int records) : Window(std::vector<std::vector<double>>(size_t(channels), ramp(records)))
    {
        d->AlarmStates.Reset(channels, records, 4);
        // Any marks need this switch: -1 turns them on here, and 0 makes a refresh remove them.
        d->ShowAlarmPoints = -1;
        // Each level gets its own shape, colour and size, so a mark shows which level it came
        // from. Level 2 gives shape 4, colour 0x0001FE and size 6.
        for (int lv = 1; lv <= 4; ++lv)
            for (int c = 1; c <= channels; ++c)
                d->ChartSetup.AlarmPointStyle.at(lv, c) = {int16_t(lv + 2), int32_t(0x0000FF * lv), int16_t(lv + 4)};
    }
};

TEST(AlarmMarks, LowestLevelCountedOnceUndrawnAndHoles)
{
    AlarmWindow w(3, 10);
    TrendWindowData& d = w.data();
    d.AlarmStates.set(1, 2, 2, 1);
    d.AlarmStates.set(1, 2, 3, 1); // levels 2 and 3: level 2's style, one point
    d.AlarmStates.set(1, 5, 4, 1);
    d.AlarmStates.set(2, 3, 1, 1); // channel 2 is not drawn
    w.trend.series(2).setLine({chart::LineNone, Qt::black, 1});
    d.AlarmStates.set(3, 4, 1, 1); // a hole in channel 3
    w.trend.setY(3, 4, kHole);
    // Records 2 and 5 of channel 1 remain. Record 2 counts once despite its two levels, and
    // channels 2 and 3 add nothing.
    EXPECT_EQ(etc::CountAlarmPoints(d, w.trend, 4), 2);

    EXPECT_EQ(etc::RefreshAlarmMarks(d, w.trend, w.services()), 2);
    const chart::PointStyle* p = w.trend.series(1).pointStyle(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->symbol.shape, 4);
    EXPECT_EQ(p->symbol.size, 6);
    EXPECT_EQ(p->symbol.color, QColor(0xFE, 0x01, 0)); // code 0x0001FE: red in the low byte
    ASSERT_NE(w.trend.series(1).pointStyle(5), nullptr);
    EXPECT_EQ(w.trend.series(1).pointStyle(5)->symbol.shape, 6);
    EXPECT_TRUE(w.trend.series(2).pointStyles().empty());
    EXPECT_TRUE(w.trend.series(3).pointStyles().empty());
    EXPECT_EQ(w.progress.shown, std::vector<int>{2});
    EXPECT_EQ(w.progress.value, 2);
    EXPECT_EQ(w.progress.hides, 1);
    EXPECT_EQ(w.warnings, 0);

    // Switched off: the marks go, nothing is shown.
    d.ShowAlarmPoints = 0;
    EXPECT_EQ(etc::RefreshAlarmMarks(d, w.trend, w.services()), 0);
    EXPECT_TRUE(w.trend.series(1).pointStyles().empty());
    // The one entry is from the first refresh; the refresh with marks switched off added none.
    EXPECT_EQ(w.progress.shown.size(), 1u);
}

TEST(AlarmMarks, NoAlarmShowsNoProgress)
{
    AlarmWindow w(2, 5);
    // A mark left from before must be cleared even when there is no alarm to draw.
    w.trend.series(1).setPointStyle(1, {});
    EXPECT_EQ(etc::RefreshAlarmMarks(w.data(), w.trend, w.services()), 0);
    EXPECT_TRUE(w.trend.series(1).pointStyles().empty());
    EXPECT_TRUE(w.progress.shown.empty());
}

TEST(AlarmMarks, StopsAfterTheThousandAndFirstMark)
{
    AlarmWindow w(2, 600);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 600; ++r)
            w.data().AlarmStates.set(c, r, 1, 1);
    EXPECT_EQ(etc::CountAlarmPoints(w.data(), w.trend, 4), 1200);
    // The count finds all 1200, but marking ends at 1001: 600 in channel 1 and 401 in channel 2.
    // The warning comes once, and the progress display is still hidden after the early stop.
    EXPECT_EQ(etc::RefreshAlarmMarks(w.data(), w.trend, w.services()), 1001);
    EXPECT_EQ(w.trend.series(1).pointStyles().size(), 600u);
    EXPECT_EQ(w.trend.series(2).pointStyles().size(), 401u);
    EXPECT_EQ(w.warnings, 1);
    EXPECT_EQ(w.progress.hides, 1);
    EXPECT_EQ(w.progress.value, 1000);
}

TEST(AlarmMarks, CountSkipsQuietRecordsAndStopsPastTheLimit)
{
    AlarmWindow w(2, 1003);
    TrendWindowData& d = w.data();
    // Alarms at both ends and on either side of the scan's four-record steps; a level-4 alarm
    // counts only when four levels are in use.
    for (int r : {1, 4, 5, 8, 9, 1000, 1003})
        d.AlarmStates.set(1, r, 2, 1);
    d.AlarmStates.set(2, 7, 4, 1);
    d.AlarmStates.set(2, 1002, 1, 1);
    // Channel 1 has seven alarms and channel 2 has one at level 1. The level 4 alarm at record 7
    // is the ninth, seen when four levels are asked for.
    EXPECT_EQ(etc::CountAlarmPoints(d, w.trend, 2), 8);
    EXPECT_EQ(etc::CountAlarmPoints(d, w.trend, 4), 9);
    EXPECT_EQ(etc::CountAlarmPoints(d, w.trend, 4, 5), 6); // the first point past the limit ends the count
    // A limit equal to the number of points doesn't cut the count short.
    EXPECT_EQ(etc::CountAlarmPoints(d, w.trend, 4, 9), 9);
}

TEST(AlarmMarks, CircularRevolutionThreeOfAThousandRecords)
{
    AlarmWindow w(1, 1000);
    TrendWindowData& d = w.data();
    // The shown revolution: points 1..280 hold records 721..1000.
    w.trend.series(1).setPointCount(0);
    // The chart holds just the shown part of the records, so point p of revolution 3 stands for
    // record 720 + p.
    w.trend.series(1).setYValues(ramp(280, 721).data(), 280);
    w.trend.setChartType(chart::Polar);
    d.CurrentTurn = 3;
    for (int r : {1, 720, 721, 900, 1000})
        d.AlarmStates.set(1, r, 1, 1);
    // Records 1 and 720 belong to earlier revolutions and are left out. Records 721, 900 and 1000
    // become points 1, 180 and 280.
    EXPECT_EQ(etc::CountAlarmPoints(d, w.trend, 4), 3);
    EXPECT_EQ(etc::RefreshAlarmMarks(d, w.trend, w.services()), 3);
    const auto& styles = w.trend.series(1).pointStyles();
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_TRUE(styles.count(1));
    EXPECT_TRUE(styles.count(180));
    EXPECT_TRUE(styles.count(280));
    // In circular display the progress runs to 100, whereas the plain chart above used the number
    // of marks as its maximum.
    EXPECT_EQ(w.progress.shown, std::vector<int>{100});
    EXPECT_EQ(w.progress.value, 100);
}

} // namespace
