/*
 * Checks how zoom levels are stored, shown and scrolled, using a fixture that joins the state, a
 * chart, the inputs and a `TimeRange`. A push stores a record range and a Y range one level up,
 * then shows it by setting the axes, the scroll bar and the buttons. Going back or resetting shows
 * a lower stored level again, while scrolling moves the shown range and leaves the stored one
 * alone. Apart from the layout test, each test calls `load` first, because level 0 must exist
 * before anything can be pushed on it. Records count from 1 and the X axis from 0, so expected
 * axis values are one lower.
 */
#include "tests/interaction/fixture.h"

#include <gtest/gtest.h>

using namespace trend;
using testfix::TimeAxisFixture;

// Pins the index rule: level + 101 * column, with levels 0 to 100 and the values in columns 1 and
// 2. Level 7 therefore lands at 108 and 209.
TEST(ZoomHistory, StackLayoutIsColumnMajor)
{
    TimeAxisState st;
    st.StoreLevel(7, 11, 22, -1.5, 2.5);
    EXPECT_EQ(st.ZoomRangeStack[7 + 101], 11);
    EXPECT_EQ(st.ZoomRangeStack[7 + 202], 22);
    EXPECT_EQ(st.ZoomAxisStack[7 + 101], -1.5);
    EXPECT_EQ(st.ZoomAxisStack[7 + 202], 2.5);
    EXPECT_EQ(st.ZoomRangeStack[7], 0); // column 0 stays untouched
    // Level and column need their own bounds checks. Level 101 in column 1 would give index 202,
    // which is a valid slot but belongs to level 0 of column 2.
    EXPECT_THROW(st.Range(101, 1), std::out_of_range);
    EXPECT_THROW(st.Axis(0, 3), std::out_of_range);
}

TEST(ZoomHistory, AfterALoadLevelZeroButtonsOffBarHidden)
{
    TimeAxisFixture f(20000);
    f.load(-5, 50);
    EXPECT_EQ(f.st.ZoomLevel, 0);
    EXPECT_EQ(f.st.Range(0, 1), 1);
    EXPECT_EQ(f.st.Range(0, 2), 20000);
    EXPECT_FALSE(f.st.ZoomBackEnabled);
    EXPECT_FALSE(f.st.ZoomResetEnabled);
    EXPECT_FALSE(f.st.scrGraph.Visible);
    EXPECT_EQ(f.st.ShownFirst, 1);
    EXPECT_EQ(f.st.ShownLast, 20000);
    EXPECT_EQ(f.chart.axis(chart::AxisId::X).min(), 0);
    EXPECT_EQ(f.chart.axis(chart::AxisId::X).max(), 19999);
    // Level 0 puts the stored Y range on the axis.
    EXPECT_EQ(f.chart.axis(chart::AxisId::Y).min(), -5);
    EXPECT_EQ(f.chart.axis(chart::AxisId::Y).max(), 50);
    // Both the updating flag and the batch must be released after a load; a flag left on would
    // keep the bar from answering, and a batch left open would stay with the chart.
    EXPECT_EQ(f.st.RangeUpdating, 0);
    EXPECT_FALSE(f.chart.isBatched());
}

TEST(ZoomHistory, LevelZeroYRangeByAxisMode)
{
    // Single mode: the stored range, then the chart may compute it again; percent mode: fixed.
    for (int16_t mode : {int16_t(0), int16_t(-1)}) {
        SCOPED_TRACE(mode);
        TimeAxisFixture f(2000);
        f.in.YAxisMode = mode;
        f.load(-5, 50);
        const chart::ChartAxis& y = f.chart.axis(chart::AxisId::Y);
        EXPECT_EQ(y.min(), -5);
        EXPECT_EQ(y.max(), 50);
        // The push puts 1 to 2 on the Y axis, so the checks after `ZoomBack` prove that -5 to 50
        // was restored and not merely left in place.
        f.range->PushZoom(10, 20, 1, 2);
        f.range->ZoomBack();
        EXPECT_EQ(y.min(), -5);
        EXPECT_EQ(y.max(), 50);
    }
}

TEST(ZoomHistory, PushShowsTheLevelWithBarAndButtons)
{
    TimeAxisFixture f(20000);
    f.load();
    f.range->PushZoom(101, 200, 10, 20);
    EXPECT_EQ(f.st.ZoomLevel, 1);
    EXPECT_TRUE(f.st.ZoomBackEnabled);
    EXPECT_TRUE(f.st.ZoomResetEnabled);
    EXPECT_TRUE(f.st.scrGraph.Visible);
    // The range 101 to 200 holds 100 records: that is the page step, and 20000 - 100 = 19900 is
    // the bar's maximum. The small step of 20 is a fifth of the page.
    EXPECT_EQ(f.st.scrGraph.LargeChange, 100);
    EXPECT_EQ(f.st.scrGraph.SmallChange, 20);
    EXPECT_EQ(f.st.scrGraph.Max, 19900);
    EXPECT_EQ(f.st.scrGraph.Value, 101);
    EXPECT_EQ(f.chart.axis(chart::AxisId::X).min(), 100);
    EXPECT_EQ(f.chart.axis(chart::AxisId::X).max(), 199);
    EXPECT_EQ(f.chart.axis(chart::AxisId::Y).min(), 10);
    EXPECT_EQ(f.chart.axis(chart::AxisId::Y).max(), 20);
    // The pushed Y minimum has to be fixed, or the chart could replace it with one computed from
    // the data.
    EXPECT_FALSE(f.chart.axis(chart::AxisId::Y).minAutomatic());
}

TEST(ZoomHistory, TopLevelIsOverwrittenAndBackGoesTo99)
{
    TimeAxisFixture f(100000);
    f.load();
    // Fills levels 1 to 100, with level i starting at record i, so a wrong level shows up at once
    // in the record numbers.
    for (int i = 1; i <= 100; ++i)
        f.range->PushZoom(i, i + 500, 0, i);
    EXPECT_EQ(f.st.ZoomLevel, 100);
    EXPECT_EQ(f.st.Range(100, 1), 100);
    // The history is full, so this push replaces level 100 instead of adding one. Nothing shifts
    // down, and level 99 still holds 99 to 599.
    f.range->PushZoom(7000, 8000, 1, 2);
    EXPECT_EQ(f.st.ZoomLevel, 100);
    EXPECT_EQ(f.st.Range(100, 1), 7000);
    EXPECT_EQ(f.st.Range(100, 2), 8000);
    EXPECT_EQ(f.st.Range(99, 1), 99); // the level below is kept
    EXPECT_EQ(f.st.ShownFirst, 7000);

    // Set by hand so that the check below can see `ZoomBack` clear it.
    f.st.ZoomLimitReached = -1;
    f.range->ZoomBack();
    EXPECT_EQ(f.st.ZoomLevel, 99);
    EXPECT_EQ(f.st.ShownFirst, 99);
    EXPECT_EQ(f.st.ShownLast, 599);
    EXPECT_EQ(f.st.ZoomLimitReached, 0);
    EXPECT_EQ(f.st.ZoomIdle, -1);
    EXPECT_FALSE(f.chart.isBatched());
}

TEST(ZoomHistory, BackIsOfferedOnlyAboveLevelZero)
{
    TimeAxisFixture f(5000);
    f.load();
    // At level 0 there is nothing to go back to, so the call must leave the level at 0 and not go
    // negative.
    f.range->ZoomBack();
    EXPECT_EQ(f.st.ZoomLevel, 0);
    f.range->PushZoom(10, 20, 0, 1);
    f.range->ZoomBack();
    EXPECT_EQ(f.st.ZoomLevel, 0);
    EXPECT_FALSE(f.st.ZoomBackEnabled);
    EXPECT_FALSE(f.st.scrGraph.Visible);
    EXPECT_EQ(f.st.ShownLast, 5000);
}

TEST(ZoomHistory, ResetFromLevelFiveThenPushOverwritesLevelOne)
{
    TimeAxisFixture f(20000);
    f.load(-3, 33);
    // Level i gets records from i * 100 to i * 100 + 50, so level 5 starts at 500 and level 1 at
    // 100.
    for (int i = 1; i <= 5; ++i)
        f.range->PushZoom(i * 100, i * 100 + 50, i, i * 10);
    f.st.ZoomLimitReached = -1;
    // Shown beforehand to prove that a reset keeps the marker on while it clears the zoom flags.
    f.chart.marker("x")->setShown(true);
    f.range->ZoomReset();
    EXPECT_EQ(f.st.ZoomLevel, 0);
    EXPECT_EQ(f.chart.axis(chart::AxisId::Y).min(), -3);
    EXPECT_EQ(f.chart.axis(chart::AxisId::Y).max(), 33);
    EXPECT_EQ(f.st.ZoomLimitReached, 0);
    EXPECT_EQ(f.st.ZoomIdle, -1);
    EXPECT_TRUE(f.chart.marker("x")->isShown());
    EXPECT_FALSE(f.st.scrGraph.Visible);
    // Pushing counts from the current level, not from the highest one ever filled, so this
    // overwrites level 1.
    f.range->PushZoom(1000, 2000, 0, 1);
    EXPECT_EQ(f.st.ZoomLevel, 1);
    EXPECT_EQ(f.st.Range(1, 1), 1000);
    // Levels 2..5 keep their contents but lie above the current level.
    EXPECT_EQ(f.st.Range(5, 1), 500);
    f.range->ZoomBack();
    EXPECT_EQ(f.st.ZoomLevel, 0);
}

TEST(ZoomHistory, WholeFilePushedKeepsTheBarHiddenButButtonsOn)
{
    TimeAxisFixture f(20000);
    f.load();
    // A range covering the whole file leaves nothing to scroll, yet it still counts as a level
    // that the user can step back from.
    f.range->ZoomToDisplayRange(1, 20000);
    EXPECT_EQ(f.st.ZoomLevel, 1);
    EXPECT_TRUE(f.st.ZoomBackEnabled);
    EXPECT_TRUE(f.st.ZoomResetEnabled);
    EXPECT_FALSE(f.st.scrGraph.Visible);
}

TEST(ZoomHistory, ScrollBarPlacement)
{
    TimeAxisFixture f(20000);
    f.load();
    f.range->PushZoom(101, 200, 0, 1);
    const int left = f.chart.plotInset(chart::Side::Left), right = f.chart.plotInset(chart::Side::Right);
    // Bar panel elsewhere: at the bottom of the window.
    EXPECT_EQ(f.st.scrGraph.Top, 7000 - 255);
    // The chart's insets are multiplied by 15 to reach the units of the bar. Taking both side
    // insets off the width lines the bar up with the plot area.
    EXPECT_EQ(f.st.scrGraph.Left, 120 + left * 15);
    EXPECT_EQ(f.st.scrGraph.Width, 9000 - (left + right) * 15);
    // Bar panel below the trend chart: directly under the chart.
    f.in.BarPanelPosition = 3;
    // Showing level 1 again makes the placement run with the changed input, without adding a
    // level.
    f.range->SetZoom(1);
    EXPECT_EQ(f.st.scrGraph.Top, 600 + 5000);
    // The vertical bar runs along the plot area's right side.
    const QRect area = f.chart.chartAreaRect();
    const int top = f.chart.plotInset(chart::Side::Top), bottom = f.chart.plotInset(chart::Side::Bottom);
    EXPECT_EQ(f.st.VScroll1.Top, 600 + (area.top() + top) * 15);
    EXPECT_EQ(f.st.VScroll1.Height, (area.height() - top - bottom - f.chart.borderWidth()) * 15);
    EXPECT_EQ(f.st.VScroll1.Left, 120 - 2 * 255 + (area.left() + area.width() + f.chart.borderWidth()) * 15);
}

TEST(ZoomHistory, SwappedAxesShowTheVerticalBarOnly)
{
    TimeAxisFixture f(20000);
    f.load();
    f.chart.setSwapped(true);
    // Turned on after the load so that its state can be followed. It is still on after the reset,
    // although a reset without swapped axes hides this bar, so swapped display leaves the flag
    // alone.
    f.st.scrGraph.Visible = true; // whatever it had
    f.range->PushZoom(101, 200, 0, 1);
    EXPECT_TRUE(f.st.VScroll1.Visible);
    EXPECT_TRUE(f.st.scrGraph.Visible);
    // The vertical bar runs in reverse, with its minimum above its maximum, which puts the end of
    // the data at the top.
    EXPECT_EQ(f.st.VScroll1.Min, 19900);
    EXPECT_EQ(f.st.VScroll1.Max, 1);
    f.range->ZoomReset();
    EXPECT_FALSE(f.st.VScroll1.Visible);
    EXPECT_TRUE(f.st.scrGraph.Visible);
}

TEST(ZoomHistory, MultiScaleHidesY2AtEveryZoom)
{
    TimeAxisFixture f(2000);
    f.in.ScaleType = 2;
    f.load();
    EXPECT_FALSE(f.chart.axis(chart::AxisId::Y2).isShown());
    // Shown again by hand, so the push itself has to hide the axis; the hiding done by the load
    // would not be enough.
    f.chart.axis(chart::AxisId::Y2).setShown(true);
    f.range->PushZoom(5, 50, 0, 1);
    EXPECT_FALSE(f.chart.axis(chart::AxisId::Y2).isShown());
}

TEST(ZoomHistory, BulkUpdateLeavesTheBatchToTheCaller)
{
    TimeAxisFixture f(2000);
    f.load();
    // During a bulk update the caller owns the batch. The push must not end it, or the chart would
    // leave the batch halfway through the caller's work.
    f.in.BulkUpdating = -1;
    f.chart.setBatch(true);
    f.range->PushZoom(5, 50, 0, 1);
    EXPECT_TRUE(f.chart.isBatched());
    f.chart.setBatch(false);
    EXPECT_FALSE(f.chart.isBatched());
}

TEST(ZoomHistory, LevelOutsideTheHistoryIsIgnored)
{
    TimeAxisFixture f(2000);
    f.load();
    // 101 and -1 lie just outside levels 0 to 100. Unlike a direct `Range` access, which throws,
    // `SetZoom` returns and keeps the current level.
    f.range->SetZoom(101);
    f.range->SetZoom(-1);
    EXPECT_EQ(f.st.ZoomLevel, 0);
    EXPECT_EQ(f.st.ShownLast, 2000);
}

TEST(ZoomHistory, AFailingHookDoesNotStopTheOtherSteps)
{
    TimeAxisFixture f(2000);
    f.load();
    trend::TimeRangeHooks h;
    h.Inputs = [&f] { return f.in; };
    h.LangText = [](int) { return QString(); };
    h.PlaceTitleLabel = [] { throw std::runtime_error("no title"); };
    h.ApplyZoomYRange = [](double, double, int) { throw std::runtime_error("no axis"); };
    // A second range over the fixture's state and chart, so the fixture's fields show what it does
    // with the failing hooks.
    trend::TimeRange r(f.st, f.chart, h);
    // Two hooks throw during this push. The exceptions must not get out, and the level, buttons,
    // bar and updating flag must still end up as after a normal push.
    r.PushZoom(100, 300, 0, 1);
    EXPECT_EQ(f.st.ZoomLevel, 1);
    EXPECT_TRUE(f.st.ZoomBackEnabled);
    EXPECT_TRUE(f.st.scrGraph.Visible);
    // The range flag is back, so the bar still answers.
    EXPECT_EQ(f.st.RangeUpdating, 0);
    r.TimeScrollChanged(1);
    EXPECT_EQ(f.st.ShownFirst, 1);
    EXPECT_FALSE(f.chart.isBatched());
}

// ---- visible range and scrolling ----

TEST(VisibleRange, NegativeFirstRecordChangesNothing)
{
    TimeAxisFixture f(20000);
    f.load();
    f.range->PushZoom(101, 200, 0, 1);
    // A copy, not a reference, since the comparison needs the values from before the call.
    const TimeAxisState before = f.st;
    const int changes = f.controlsChanged;
    f.range->SetDataRange(-1, 10);
    EXPECT_EQ(f.st.ShownFirst, before.ShownFirst);
    EXPECT_EQ(f.st.scrGraph, before.scrGraph);
    EXPECT_EQ(f.chart.axis(chart::AxisId::X).min(), 100);
    EXPECT_EQ(f.controlsChanged, changes);
}

TEST(VisibleRange, ScrollingMovesTheRangeAndRedrawsTheExtras)
{
    TimeAxisFixture f(20000);
    f.in.ScaleType = 2;
    f.load();
    f.range->PushZoom(101, 200, 0, 1);
    // Drops the calls made by the load and the push, so the list below holds just those of one
    // scroll step, in order.
    f.calls.clear();
    f.range->TimeScrollChanged(5000);
    EXPECT_EQ(f.st.ShownFirst, 5000);
    // Scrolling keeps the width of the range: 100 records from 5000 end at 5000 + 99 = 5099.
    EXPECT_EQ(f.st.ShownLast, 5099);
    EXPECT_EQ(f.st.scrGraph.Value, 5000);
    EXPECT_EQ(f.chart.axis(chart::AxisId::X).min(), 4999);
    EXPECT_EQ(f.calls, (std::vector<QString>{"PlaceTitleLabel", "DrawMarkLines", "MultiScaleRedraw",
                                             "FitMessageLabels"}));
    // Back to value 101 shows 101..200 again; the zoom history is left alone.
    f.range->TimeScrollChanged(101);
    EXPECT_EQ(f.st.ShownFirst, 101);
    EXPECT_EQ(f.st.ShownLast, 200);
    EXPECT_EQ(f.st.Range(1, 1), 101);
}

TEST(VisibleRange, TheBarReachesTheLastRecordAndComesBack)
{
    // Scale equal to the record count and a scale capped at 32,767.
    for (int32_t records : {20000, 360000}) {
        SCOPED_TRACE(records);
        TimeAxisFixture f(records);
        f.load();
        // Zooms to the last 1000 records, which must put the bar exactly at its end. With 360000
        // records and at most 32767 positions, one position stands for about 11 records, so plain
        // rounding could miss the last one.
        f.range->PushZoom(records - 999, records, 0, 1);
        EXPECT_EQ(f.st.scrGraph.Value, f.st.scrGraph.Max);
        // Leaves the end and returns to it, so the range must be worked out from the bar value and
        // not simply remain from the push.
        f.range->TimeScrollChanged(f.st.scrGraph.Max / 2);
        f.range->TimeScrollChanged(f.st.scrGraph.Max);
        EXPECT_EQ(f.st.ShownLast, records);
        EXPECT_EQ(f.st.ShownFirst, records - 999);
        f.range->TimeScrollChanged(f.st.scrGraph.Min);
        EXPECT_EQ(f.st.ShownFirst, 1);
        EXPECT_EQ(f.st.ShownLast, 1000);
    }
}

TEST(VisibleRange, OwnBarChangesDoNotFeedBack)
{
    TimeAxisFixture f(20000);
    f.load();
    int reentered = 0;
    // A window copying the bar to its widget raises the widget's change event inside.
    trend::TimeRange* r = f.range.get();
    // The hook calls through `r`, because it has to exist before `withWidget` does. It starts at
    // the fixture's range so it is never null, and is pointed at `withWidget` before the push.
    trend::TimeRangeHooks h;
    h.Inputs = [&f] { return f.in; };
    h.LangText = [](int) { return QString(); };
    h.ControlsChanged = [&] {
        ++reentered;
        // Asks for record 1 while the push is still copying the bar. If the updating flag did not
        // block it, the range would jump there and not stay at 5001.
        r->TimeScrollChanged(1);
    };
    trend::TimeRange withWidget(f.st, f.chart, h);
    r = &withWidget;
    withWidget.PushZoom(5001, 5100, 0, 1);
    // Proves that the hook really ran; otherwise the next check would pass without testing
    // anything.
    EXPECT_GT(reentered, 0);
    EXPECT_EQ(f.st.ShownFirst, 5001);
}

TEST(VisibleRange, VerticalBarDrivesTheTimeBar)
{
    TimeAxisFixture f(20000);
    f.load();
    f.chart.setSwapped(true);
    f.range->PushZoom(101, 200, 0, 1);
    f.range->VerticalScrollChanged(19900); // the top end: the end of the data
    // The vertical bar hands its value to the time bar, which sets the range, so both bars and the
    // shown records have to agree.
    EXPECT_EQ(f.st.scrGraph.Value, 19900);
    EXPECT_EQ(f.st.ShownLast, 20000);
    EXPECT_EQ(f.st.VScroll1.Value, 19900);
    EXPECT_EQ(f.st.VScroll1.Min, 19900);
}

TEST(VisibleRange, TitleShowsOneDateOrBothAroundText90)
{
    // 10-second records from 23:00: record 361 is at 00:00 of the next day.
    TimeAxisFixture f(2000, 10000, testfix::oa(2026, 12, 12, 23, 0, 0));
    f.load();
    // Record 360 is 3590 s after 23:00, at 23:59:50, so the range stays within one day and the
    // title needs one date.
    f.range->PushZoom(1, 360, 0, 1);
    const int t = f.chart.findLabel("Title");
    ASSERT_GT(t, 0);
    EXPECT_EQ(f.chart.label(t).text(), "2026/12/12");
    EXPECT_EQ(f.chart.label(t).anchor(), chart::AnchorCenter);
    // Record 300 is at 23:49:50 and record 400 at 00:06:30 of the next day, so both dates appear.
    f.range->PushZoom(300, 400, 0, 1);
    EXPECT_EQ(f.chart.label(t).text(), "2026/12/12 ~ 2026/12/13");
    // One title label however often the range changes.
    EXPECT_EQ(f.chart.findLabel("Title", t + 1), 0);
    EXPECT_EQ(f.chart.label(t).background(), QColor(240, 255, 255));
}
