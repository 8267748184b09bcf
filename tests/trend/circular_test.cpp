// The circular display's core: revolutions counted and chosen, channel series folded into the
// window's own table and given back unchanged, cursor lines of the revolution shown, and the
// comment and dropped labels moved between revolutions.
#include "platform/chart/chart2d.h"
#include "trend/window/circular.h"
#include "trend/window/commentlabels.h"
#include "tests/support/chartseries.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ScrollTM;

namespace {

using testsupport::VectorSource;

// The value names its own channel and record, so a misplaced point shows up as a wrong number:
// channel 2, record 1 gives 2000.25. Records count from 1, and with at most 2000 of them the
// record part stays at or below 500, so two channels cannot give the same value.
double valueOf(int c, int r)
{
    // Holes fall on records 5, 102, 199, 296, 393 and so on. As 97 does not divide 360, they sit
    // at other points in the next revolution (393 is point 33 of revolution 2).
    if (r % 97 == 5)
        return chart::Hole; // holes here and there
    return c * 1000.0 + r * 0.25;
}

// A window's data and trend chart with `channels` channel series of `records` records: channel 1
// reads a source, the others hold their values; then the 14 auxiliary series.
struct Window {
    std::unique_ptr<TrendWindowData> d = std::make_unique<TrendWindowData>();
    chart::Chart2D chart;
    Window(int channels, int records)
    {
        chart.setSize(QSize(600, 400));
        d->ChannelCount = int16_t(channels);
        d->RecordCount = records;
        chart.setSeriesCount(channels + 14);
        for (int c = 1; c <= channels; ++c) {
            std::vector<double> v(static_cast<size_t>(records));
            for (int r = 0; r < records; ++r)
                v[size_t(r)] = valueOf(c, r + 1);
            chart::ChartSeries& s = chart.series(c);
            s.setImplicitX(true);
            // Both ways of holding values are covered, since unfolding has to hand back a source
            // object for channel 1 and plain values for the rest.
            if (c == 1)
                s.setYSource(std::make_shared<VectorSource>(v));
            else
                s.setYValues(v.data(), records);
        }
        // Two points each, so a fold that skipped these series would be seen: afterwards they must
        // have 360 too.
        for (int i = 1; i <= 14; ++i)
            chart.series(channels + i).setPointCount(2);
        // X counts from 0 while records count from 1: record r lies at X r - 1, and the last one
        // at records - 1.
        chart.axis(chart::AxisId::X).setMin(0);
        chart.axis(chart::AxisId::X).setMax(records - 1);
    }
    // Returns a copy, so values taken before a fold can be compared after it.
    std::vector<double> values(int c) const { return chart.series(c).yValues(); }
};

} // namespace

TEST(Circular, RevolutionsAreCountedAndChosenFromTheViewStart)
{
    // A started revolution counts as a whole one: 361 records need 2, and 3599999 need 10000,
    // because 9999 full ones hold 3599640 and 359 are left over.
    const struct {
        int32_t records, turns;
    } counts[] = {{0, 0}, {1, 1}, {359, 1}, {360, 1}, {361, 2}, {720, 2}, {721, 3}, {3599999, 10000}};
    for (const auto& c : counts)
        EXPECT_EQ(GetTurnCount(c.records), c.turns) << c.records;
    // The axis start is rounded to a whole number before the revolution is chosen: 360.4 counts as
    // 360 and stays in revolution 1, while 361 begins revolution 2. Zero and negative starts give
    // revolution 1.
    const struct {
        double xMin;
        int32_t turn;
    } starts[] = {{0, 1}, {999, 3}, {720, 2}, {359.6, 1}, {360.4, 1}, {361, 2}, {-5, 1}};
    for (const auto& s : starts)
        EXPECT_EQ(TurnAtAxisMin(s.xMin), s.turn) << s.xMin;
    // Every record of a revolution belongs to it: its first and its last two too.
    const struct {
        // Revolution 2 owns records 361 to 720, both ends included.
        int64_t p;
        bool in;
    } members[] = {{360, false}, {361, true}, {362, true}, {719, true}, {720, true}, {721, false}, {0, false}};
    for (const auto& m : members)
        EXPECT_EQ(RecordInTurn(m.p, 2), m.in) << m.p;
}

TEST(Circular, FoldingAndUnfoldingGiveTheSeriesBackUnchanged)
{
    // One record short of a full revolution, two exactly full ones, and a third revolution holding
    // a single record.
    for (int records : {359, 720, 721}) {
        SCOPED_TRACE(records);
        Window w(3, records);
        // Taken before the fold, because afterwards the series hold only the 360 points of the
        // revolution shown.
        const std::vector<double> before[] = {w.values(1), w.values(2), w.values(3)};
        const auto* source = w.chart.series(1).ySource();
        // A zoomed view: the unfolded axis covers the whole data anyway.
        w.chart.axis(chart::AxisId::X).setMin(100);
        w.chart.axis(chart::AxisId::X).setMax(200);

        FoldIntoTurns(*w.d, w.chart);
        EXPECT_EQ(w.d->TurnCount, GetTurnCount(records));
        // The view started at X 100, which lies in revolution 1.
        EXPECT_EQ(w.d->CurrentTurn, 1);
        ASSERT_FALSE(w.d->PolarData.Empty());
        for (int s = 1; s <= w.chart.seriesCount(); ++s)
            EXPECT_EQ(w.chart.series(s).pointCount(), 360) << s;
        // Revolution 1 is shown: point k at X k - 1.
        EXPECT_EQ(w.chart.x(2, 1), 0);
        EXPECT_EQ(w.chart.x(2, 360), 359);
        EXPECT_EQ(w.chart.y(2, 1), valueOf(2, 1));
        const int32_t last = w.d->TurnCount;
        // Records in the last revolution: 721 - 2 * 360 = 1, and 720 - 360 = 360, where the loop
        // below has nothing to check. The points after them must be holes, not leftovers or zeros.
        const int32_t filled = records - (last - 1) * 360;
        for (int k = filled + 1; k <= 360; ++k)
            ASSERT_EQ(w.d->PolarData.At(3, last, k), chart::Hole) << k;
        // The table is addressed by channel, revolution and point within the revolution, each
        // counted from 1.
        EXPECT_EQ(w.d->PolarData.At(3, last, filled), valueOf(3, records));
        // Record 721 is point 1 of revolution 3; reading it for channel 1 checks that values
        // behind a source reach the table too.
        if (records == 721) {
            EXPECT_EQ(w.d->PolarData.At(1, 3, 1), valueOf(1, 721));
        }

        UnfoldTurns(*w.d, w.chart);
        EXPECT_TRUE(w.d->PolarData.Empty());
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(w.values(c), before[c - 1]) << c;
        EXPECT_EQ(w.chart.series(1).ySource(), source); // the very source, not a copy
        EXPECT_TRUE(w.chart.series(2).implicitX());
        EXPECT_EQ(w.chart.axis(chart::AxisId::X).min(), 0);
        EXPECT_EQ(w.chart.axis(chart::AxisId::X).max(), records - 1);
    }
}

TEST(Circular, TheRevolutionShownFollowsTheViewAndTheSteps)
{
    // With 2000 records there are 6 revolutions, so each one asked for exists. A start of 999 lies
    // in revolution 3, whose first point is record 2 * 360 + 1 = 721.
    const struct {
        double xMin;
        int32_t turn;
    } views[] = {{0, 1}, {999, 3}, {720, 2}};
    for (const auto& v : views) {
        Window w(2, 2000);
        w.chart.axis(chart::AxisId::X).setMin(v.xMin);
        FoldIntoTurns(*w.d, w.chart);
        EXPECT_EQ(w.d->CurrentTurn, v.turn) << v.xMin;
        EXPECT_EQ(w.chart.y(2, 1), valueOf(2, (v.turn - 1) * 360 + 1)) << v.xMin;
    }
    // The third and last revolution holds 1000 - 720 = 280 records, so point 280 is record 1000
    // and point 281 is a hole.
    Window w(2, 1000);
    FoldIntoTurns(*w.d, w.chart);
    ShowTurn(*w.d, w.chart, 3);
    EXPECT_EQ(w.d->CurrentTurn, 3);
    EXPECT_EQ(w.chart.y(1, 280), valueOf(1, 1000));
    EXPECT_EQ(w.chart.y(1, 281), chart::Hole);
    ShowTurn(*w.d, w.chart, 4); // no such revolution: nothing changes
    EXPECT_EQ(w.d->CurrentTurn, 3);
}

TEST(Circular, CursorLinesShowForEveryRecordOfTheRevolution)
{
    Window w(2, 1000);
    FoldIntoTurns(*w.d, w.chart);
    ShowTurn(*w.d, w.chart, 2);
    // Both edges of revolution 2 with their neighbours outside it, and 0, which is no record.
    const struct {
        int32_t p;
        bool shown;
    } cases[] = {{361, true}, {362, true}, {719, true}, {720, true}, {721, false}, {360, false}, {0, false}};
    for (const auto& c : cases) {
        w.d->MarkerPos[1] = c.p;
        // The second cursor stays inside the revolution, so its line must remain shown whatever
        // happens to the first.
        w.d->MarkerPos[2] = 400;
        ShowTurnCursorLines(*w.d, w.chart);
        // With two channels, series 3 and 4 are the first two auxiliary series; they carry the
        // lines of cursors 1 and 2.
        EXPECT_EQ(w.chart.series(3).display() == chart::Show, c.shown) << c.p;
        EXPECT_EQ(w.chart.series(4).display(), chart::Show);
        if (c.shown) {
            // Record 361 gives X 0 and record 720 gives X 359.
            EXPECT_EQ(w.chart.x(3, 2), c.p - 361) << c.p; // the spoke at its position
        }
    }
    // The cursor positions themselves stay absolute.
    EXPECT_EQ(w.d->MarkerPos[2], 400);
}

TEST(Circular, LabelsFollowTheRevolutionShown)
{
    chart::Chart2D c;
    chart::ChartLabel& message = c.addLabel(commentlabels::kMessageName);
    message.attachToData(399, 50); // record 400
    chart::ChartLabel& mark = c.addLabel(commentlabels::kMarkName);
    mark.attachToData(399, 50);
    chart::ChartLabel& title = c.addLabel(commentlabels::kTitleName);
    title.attachToData(399, 50);

    // The arguments are the revolution left, the one shown next (0 stands for the unfolded chart)
    // and the kind of move: here 1 enters, 0 steps and 2 leaves the circular display.
    MoveLabelsToTurn(c, 0, 1, 1); // entering on revolution 1
    EXPECT_FALSE(c.label(1).isShown());
    EXPECT_FALSE(c.label(2).isShown());
    // A label outside the revolution shown is hidden but keeps its absolute position, so a later
    // move can still place it.
    EXPECT_EQ(c.label(1).attachDataX(), 399);
    MoveLabelsToTurn(c, 1, 2, 0);
    EXPECT_TRUE(c.label(1).isShown());
    // Record 400 is point 40 of revolution 2: 399 - 360 = 39.
    EXPECT_EQ(c.label(1).attachDataX(), 39);
    EXPECT_EQ(c.label(2).attachDataX(), 39);
    MoveLabelsToTurn(c, 2, 0, 2); // leaving
    EXPECT_TRUE(c.label(1).isShown());
    EXPECT_EQ(c.label(1).attachDataX(), 399);
    EXPECT_EQ(c.label(1).attachDataY(), 50);
    EXPECT_EQ(c.label(3).attachDataX(), 399); // other labels are left alone
    EXPECT_TRUE(c.label(3).isShown());

    // A label dropped on point 10 while revolution 3 was shown.
    chart::Chart2D d;
    // This label hangs on a point number, counted from 1, instead of an X value. Leaving
    // revolution 3 adds 2 * 360, which makes 730.
    d.addLabel(commentlabels::kDroppedName).attachToPoint(1, 10);
    MoveLabelsToTurn(d, 3, 0, 2);
    EXPECT_EQ(d.label(1).attachPoint(), 730);
    EXPECT_TRUE(d.label(1).isShown());
    MoveLabelsToTurn(d, 0, 3, 1);
    EXPECT_EQ(d.label(1).attachPoint(), 10);
    // Stepping away hides the label and turns its point back into the absolute 730; left at 10, it
    // would belong to revolution 1.
    MoveLabelsToTurn(d, 3, 1, 0);
    EXPECT_FALSE(d.label(1).isShown());
    EXPECT_EQ(d.label(1).attachPoint(), 730);
}

TEST(Circular, TwoWindowsKeepTheirOwnFoldedValues)
{
    Window a(2, 800), b(2, 1500);
    FoldIntoTurns(*a.d, a.chart);
    // Window b opens on revolution 3, so a mix-up with window a, which shows revolution 1, would
    // be noticed.
    b.chart.axis(chart::AxisId::X).setMin(1000);
    FoldIntoTurns(*b.d, b.chart);
    EXPECT_EQ(a.d->TurnCount, 3);
    EXPECT_EQ(b.d->TurnCount, 5);
    const std::vector<double> shownB = b.values(1);
    UnfoldTurns(*a.d, a.chart);
    EXPECT_TRUE(a.d->PolarData.Empty());
    ASSERT_FALSE(b.d->PolarData.Empty());
    // Going to revolution 5 and back makes the series be filled from b's table again after a's was
    // emptied. Record 1441 is 4 * 360 + 1.
    ShowTurn(*b.d, b.chart, 5);
    EXPECT_EQ(b.chart.y(1, 1), valueOf(1, 1441));
    ShowTurn(*b.d, b.chart, 3);
    EXPECT_EQ(b.values(1), shownB);
}
