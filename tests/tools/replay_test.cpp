// The replay engine tick by tick (the tick handler called directly), its sliders, start and
// stop, OK, the layout table and the refresh of the view.
#include "tools/replay.h"

#include "platform/chart/chart2d.h"
#include "recorder/time/valueformat.h"
#include "trend/window/trendwindowdata.h"

#include <gtest/gtest.h>
#include <memory>

using namespace replay;

namespace {

constexpr double kDay = 1.0;

// A trend window of `records` records on `channels` channels: channel c, record r (1-based)
// holds c * 1000 + r, on a plain strip chart copied into the replay's own chart; the trend
// chart shows records `shownFrom` to `shownTo` when these are given (a zoomed span).
struct Rig {
    TrendWindowData d;
    chart::Chart2D source{0}, sourceBars{1};
    chart::Chart2D trend{0}, bars{1};
    std::unique_ptr<ReplayEngine> e;

    Rig(int records, int channels = 2, bool circular = false, int shownFrom = 0, int shownTo = 0)
    {
        d.RecordCount = records;
        d.ChannelCount = int16_t(channels);
        d.SampleInterval = 1000;
        d.StartTime = 44927; // 2023-01-01 00:00:00
        source.setSize({600, 400});
        source.setSeriesCount(channels);
        for (int c = 1; c <= channels; ++c) {
            std::vector<double> v(static_cast<size_t>(records));
            for (int r = 1; r <= records; ++r)
                v[size_t(r - 1)] = c * 1000 + r;
            source.series(c).setImplicitX(true);
            source.series(c).setYValues(v.data(), records);
            source.series(c).setLine({chart::LineSolid, QColor(10 * c, 0, 0), 1});
        }
        source.axis(chart::AxisId::Y).setMin(0);
        source.axis(chart::AxisId::Y).setMax(10000);
        if (shownTo > 0) {
            source.axis(chart::AxisId::X).setMin(shownFrom);
            source.axis(chart::AxisId::X).setMax(shownTo);
        }
        source.addLabel(QStringLiteral("Title"));
        sourceBars.setChartType(chart::Bar);
        sourceBars.setSeriesCount(2);
        if (circular) {
            d.TurnCount = (records + 359) / 360;
            d.CurrentTurn = 1;
            d.PolarData.Allocate(channels, d.TurnCount);
            for (int c = 1; c <= channels; ++c)
                for (int t = 1; t <= d.TurnCount; ++t)
                    for (int k = 1; k <= 360; ++k) {
                        const int r = (t - 1) * 360 + k;
                        d.PolarData.At(c, t, k) = r <= records ? c * 1000 + r : kHole;
                    }
            source.setChartType(chart::Polar);
        }
        e = std::make_unique<ReplayEngine>(1, d, trend, bars, &source);
        e->CopyTrendCharts(&source, &sourceBars);
        e->Load();
    }
    const chart::ChartAxis& x() const { return trend.axis(chart::AxisId::X); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            e->Timer1Tick();
    }
};

} // namespace

TEST(ReplayStrip, WindowKeepAndScrollByTheSliders)
{
    Rig g(1000);
    EXPECT_EQ(g.e->WindowPoints, 100);
    EXPECT_EQ(g.e->KeepPoints, 90);
    EXPECT_EQ(g.e->Controls.lblArraySize, "100");
    EXPECT_EQ(g.e->RecordLimit, 1000);
    EXPECT_EQ(g.e->ReplayValues.size(), 2000u);
    EXPECT_FALSE(g.e->Controls.Command1Enabled);
    g.e->OptionClick(0);
    EXPECT_TRUE(g.e->Controls.Command1Enabled);
    EXPECT_TRUE(g.e->TimerEnabled());
    EXPECT_EQ(g.trend.series(1).pointCount(), 100);
    g.ticks(1); // fills the window
    EXPECT_EQ(g.trend.series(1).lastShown(), 100);
    EXPECT_EQ(g.trend.y(2, 100), 2100);
    EXPECT_EQ(g.x().min(), 0);
    g.ticks(1); // scrolls by 10 and feeds 10
    EXPECT_EQ(g.x().min(), 10);
    EXPECT_EQ(g.x().max(), 109);
    EXPECT_EQ(g.trend.series(1).lastShown(), 100);
    EXPECT_EQ(g.trend.x(1, 1), 10);
    EXPECT_EQ(g.trend.y(1, 1), 1011);
    EXPECT_EQ(g.trend.x(1, 100), 109);
    EXPECT_EQ(g.trend.y(1, 100), 1110);
    g.ticks(1);
    EXPECT_EQ(g.x().min(), 20);
    EXPECT_TRUE(g.e->TimerEnabled());
    // Fast ticks keep the drawing suspended for at most a frame; a stop shows it at once.
    g.e->Stop();
    EXPECT_FALSE(g.trend.isBatched());
    // The bar chart shows the edges of the view.
    EXPECT_EQ(g.bars.y(1, 1), 1021);
    EXPECT_EQ(g.bars.y(2, 1), 1120);
}

TEST(ReplayStrip, SliderRules)
{
    Rig small(10);
    small.e->Slider4Change(1);
    EXPECT_EQ(small.e->Controls.lblArraySize, "0");
    EXPECT_EQ(small.e->WindowPoints, 1);
    EXPECT_EQ(small.e->KeepPoints, 0);

    Rig g(1000);
    g.e->Slider2Change(100);
    EXPECT_EQ(g.e->KeepPoints, 0);
    g.e->Slider3Change(300);
    EXPECT_EQ(g.e->Controls.Slider3, 100); // pulled back to the window
    EXPECT_EQ(g.e->Controls.lblNumPoints, "100");
    EXPECT_EQ(g.e->PointsPerTick, 100);
    g.e->Slider4Change(5); // a smaller window leaves Slider3 alone
    EXPECT_EQ(g.e->WindowPoints, 50);
    EXPECT_EQ(g.e->Controls.Slider3, 100);
    g.e->OptionClick(0);
    g.ticks(1);
    EXPECT_EQ(g.trend.series(1).lastShown(), 50); // no more than the free points
    g.ticks(1); // Slider2 100: the whole window goes
    EXPECT_EQ(g.x().min(), 50);
    EXPECT_EQ(g.trend.series(1).lastShown(), 50);
    EXPECT_EQ(g.trend.x(1, 1), 50);

    // A window whose scroll-back rounds to nothing still advances by one record.
    Rig k(1000);
    k.e->Slider4Change(1);
    k.e->Slider2Change(1);
    EXPECT_EQ(k.e->WindowPoints, 10);
    EXPECT_EQ(k.e->KeepPoints, 9);
    k.e->OptionClick(0);
    k.ticks(3);
    EXPECT_EQ(k.x().min(), 2);

    // Speed: strip and circular intervals.
    struct { int v, strip, circ; } cases[] = {{1, 1000, 100}, {3, 333, 98}, {100, 10, 1}};
    for (auto c : cases) {
        EXPECT_EQ(StripInterval(c.v), c.strip);
        EXPECT_EQ(CircularInterval(c.v), c.circ);
        g.e->Slider1Change(c.v);
        EXPECT_EQ(g.e->TimerInterval(), c.strip);
    }
}

TEST(ReplayStrip, LoopOffEndsStoppedOnTheLastRecordAndLoopOnStartsAgain)
{
    Rig g(1000);
    g.e->Controls.LoopOn = false;
    g.e->OptionClick(0);
    int guard = 0;
    while (g.e->TimerEnabled() && ++guard < 1000)
        g.ticks(1);
    EXPECT_FALSE(g.e->TimerEnabled());
    EXPECT_FALSE(g.e->Controls.StartSelected);
    EXPECT_FALSE(g.trend.isBatched()); // the last picture is shown
    EXPECT_EQ(g.e->NextRecord, 1000);
    EXPECT_EQ(g.x().max(), 999);
    const int last = g.trend.series(1).lastShown();
    EXPECT_EQ(g.trend.x(1, last), 999);
    EXPECT_EQ(g.trend.y(1, last), 2000);
    const OkResult ok = g.e->Ok();
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.first, 901);
    EXPECT_EQ(ok.last, 1000);
    // The next start begins again at the first record.
    g.e->OptionClick(0);
    g.ticks(1);
    EXPECT_EQ(g.x().min(), 0);
    EXPECT_EQ(g.trend.y(1, 1), 1001);

    Rig on(250);
    on.e->OptionClick(0);
    on.ticks(1); // 0..24 (window 25)
    guard = 0;
    while (on.e->NextRecord != 0 && ++guard < 1000)
        on.ticks(1);
    EXPECT_EQ(on.e->NextRecord, 0);
    EXPECT_TRUE(on.e->TimerEnabled());
    EXPECT_EQ(on.x().min(), 0);
    EXPECT_EQ(on.trend.series(1).lastShown(), 0);
}

TEST(ReplayStrip, Slider4WhileRunningRestartsAndStopBeforeStartKeepsTheCopy)
{
    Rig g(1000);
    g.e->OptionClick(0);
    g.ticks(3);
    g.e->Slider4Change(20);
    EXPECT_EQ(g.e->NextRecord, 0);
    EXPECT_EQ(g.e->WindowPoints, 200);
    EXPECT_TRUE(g.e->TimerEnabled());
    EXPECT_EQ(g.e->TimerInterval(), 100);
    EXPECT_EQ(g.trend.series(1).pointCount(), 200);
    EXPECT_EQ(g.x().max(), 199);

    Rig s(1000);
    s.e->OptionClick(1);
    EXPECT_EQ(s.e->StripSetupPending, 0);
    EXPECT_FALSE(s.e->Controls.Command1Enabled); // a strip stop leaves OK as it was
    EXPECT_EQ(s.trend.series(1).pointCount(), 1000); // the copied chart
    s.e->OptionClick(0);
    EXPECT_EQ(s.trend.series(1).pointCount(), 1000);
    EXPECT_TRUE(s.e->Controls.Command1Enabled);
}

// Until its first start the replay shows the span the trend window showed (zoomed to records 400
// to 600 here), whatever the window size; the start lays out the strip window from record 0.
TEST(ReplayStrip, TheCopyShowsTheTrendWindowsSpanUntilTheFirstStart)
{
    Rig g(1000, 2, false, 400, 600);
    EXPECT_EQ(g.x().min(), 400);
    EXPECT_EQ(g.x().max(), 600);
    EXPECT_EQ(g.e->WindowPoints, 100);
    g.e->OptionClick(0);
    EXPECT_EQ(g.x().min(), 0);
    EXPECT_EQ(g.x().max(), 99);
    g.ticks(1);
    EXPECT_EQ(g.trend.series(1).lastShown(), 100);
    EXPECT_EQ(g.trend.y(1, 1), 1001);

    // A window size the user sets before starting lays the strip window out at once.
    Rig s(1000, 2, false, 400, 600);
    s.e->Slider4Change(20);
    EXPECT_EQ(s.x().min(), 0);
    EXPECT_EQ(s.x().max(), 199);
}

TEST(ReplayStrip, OkRoundsClampsAndRefusesAShortSpan)
{
    Rig g(1000);
    struct { double mn, mx; bool ok; int first, last; } cases[] = {
        {-0.5, 99, true, 0, 100}, {0.5, 99, true, 2, 100}, {-5, 2000, true, 0, 1000}, {10, 10.4, false, 0, 0}};
    for (auto c : cases) {
        g.trend.axis(chart::AxisId::X).setMin(c.mn);
        g.trend.axis(chart::AxisId::X).setMax(c.mx);
        const OkResult r = g.e->Ok();
        EXPECT_EQ(r.ok, c.ok) << c.mn;
        EXPECT_EQ(r.first, c.first) << c.mn;
        EXPECT_EQ(r.last, c.last) << c.mn;
    }
}

TEST(ReplayCircular, TwoRevolutionsLoopAndEmptyTheTraces)
{
    Rig g(720, 2, true);
    ASSERT_TRUE(g.e->Circular());
    g.e->OptionClick(0);
    EXPECT_EQ(g.e->TimerInterval(), 91);
    EXPECT_TRUE(g.e->Controls.Command1Enabled);
    EXPECT_EQ(g.trend.series(1).pointCount(), 360);
    g.ticks(1);
    EXPECT_EQ(g.trend.series(1).lastShown(), 1);
    EXPECT_EQ(g.trend.x(1, 1), 0);
    EXPECT_EQ(g.trend.y(2, 1), 2001);
    EXPECT_EQ(g.bars.y(1, 2), 2001);
    g.ticks(358);
    EXPECT_EQ(g.trend.series(1).lastShown(), 359);
    EXPECT_EQ(g.trend.marker(QStringLiteral("X"))->value(), 359);
    g.ticks(1);
    EXPECT_EQ(g.e->Turn, 2);
    EXPECT_EQ(g.trend.series(1).lastShown(), 0); // emptied
    g.ticks(1);
    EXPECT_EQ(g.trend.y(1, 1), 1361);
    g.ticks(359);
    EXPECT_EQ(g.e->Turn, 1); // looped
    EXPECT_EQ(g.trend.series(1).lastShown(), 0);
    EXPECT_EQ(g.e->Ok().first, 1);
}

TEST(ReplayCircular, LoopOffStopsAfterTheLastStepAndRestartsEmpty)
{
    Rig g(720, 2, true);
    g.e->Controls.LoopOn = false;
    g.e->OptionClick(0);
    g.ticks(719);
    EXPECT_TRUE(g.e->TimerEnabled());
    g.ticks(1);
    EXPECT_FALSE(g.e->TimerEnabled());
    EXPECT_FALSE(g.e->Controls.StartSelected);
    EXPECT_EQ(g.e->Turn, 3);
    EXPECT_EQ(g.trend.series(1).lastShown(), 360); // the finished revolution stays
    EXPECT_EQ(g.e->Ok().first, 2); // never a revolution that does not exist
    g.e->OptionClick(0);
    EXPECT_EQ(g.e->Turn, 1);
    EXPECT_EQ(g.trend.series(1).lastShown(), 0);
    EXPECT_EQ(g.trend.y(1, 100), kHole);
    // A stop keeps the place: the next start goes on.
    g.ticks(5);
    g.e->OptionClick(1);
    g.e->OptionClick(0);
    g.ticks(1);
    EXPECT_EQ(g.trend.series(1).lastShown(), 6);
}

TEST(ReplayLayout, PositionsKindAndClamp)
{
    const int W = 900, H = 600, D = 1560 / 15;
    struct { int pos; QRect trend, bars; bool shown; } cases[] = {
        {0, {0, D, W, H - D}, {0, D, 0, 0}, false},
        {1, {0, 200, W, 400}, {0, D, W, H - D - 400}, true},
        {2, {0, D, 600, H - D}, {600, D, 300, H - D}, true},
        {3, {0, D, W, 400}, {0, D + 400, W, H - D - 400}, true},
        {4, {300, D, 600, H - D}, {0, D, 300, H - D}, true},
    };
    for (auto c : cases) {
        const ReplayLayout r = LayoutCharts(W, H, D, c.pos, 0);
        EXPECT_EQ(r.Trend, c.trend) << c.pos;
        if (c.shown) {
            EXPECT_EQ(r.Bars, c.bars) << c.pos;
        }
        EXPECT_EQ(r.BarsShown, c.shown) << c.pos;
    }
    const ReplayLayout k = LayoutCharts(W, H, D, 2, 1);
    EXPECT_EQ(k.Trend, QRect(0, D, W, H - D));
    EXPECT_FALSE(k.BarsShown);
    // Lower than the control band: nothing negative, the layout finishes.
    const ReplayLayout low = LayoutCharts(W, 90, D, 1, 0);
    EXPECT_GE(low.Bars.height(), 0);
    EXPECT_GE(low.Trend.height(), 0);
    EXPECT_EQ(low.Bars.height(), 0);
}

TEST(ReplayView, TitleOfOneOrTwoDates)
{
    Rig g(200000);
    g.e->Slider4Change(1); // 2000 records from midnight: one date
    const int t = g.trend.findLabel(QStringLiteral("Title"));
    ASSERT_GT(t, 0);
    const QString one = g.trend.label(t).text();
    EXPECT_FALSE(one.isEmpty());
    EXPECT_FALSE(one.contains(' '));
    g.trend.axis(chart::AxisId::X).setMin(86000);
    g.trend.axis(chart::AxisId::X).setMax(87000); // across midnight
    g.e->RefreshStripView();
    const QString two = g.trend.label(t).text();
    EXPECT_TRUE(two.startsWith(one));
    EXPECT_GT(two.size(), 2 * one.size());
    // No title label: no error.
    g.trend.removeLabel(t);
    g.e->RefreshStripView();
    g.e->PlaceTitle();
    (void)kDay;
}

TEST(ReplayView, TimeLabelsBySpacingAndTicks)
{
    Rig g(1000);
    g.d.XLabelSpacing = 60;
    g.d.XTickSpacing = 10;
    g.trend.axis(chart::AxisId::X).setMin(100);
    g.trend.axis(chart::AxisId::X).setMax(219);
    g.e->SetStripTimeLabels();
    std::vector<double> texts, ticks;
    for (const chart::ValueLabel& v : g.trend.axis(chart::AxisId::X).valueLabels())
        (v.text.isEmpty() ? ticks : texts).push_back(v.value);
    EXPECT_EQ(texts, (std::vector<double>{120, 180}));
    EXPECT_EQ(ticks, (std::vector<double>{100, 110, 130, 140, 150, 160, 170, 190, 200, 210}));
    // Automatic spacing of the window: the axis numbering's step, every label with its text.
    g.d.XLabelSpacing = 0;
    g.trend.axis(chart::AxisId::X).setLabelSpacing(25);
    g.e->SetStripTimeLabels();
    texts.clear();
    for (const chart::ValueLabel& v : g.trend.axis(chart::AxisId::X).valueLabels()) {
        EXPECT_FALSE(v.text.isEmpty());
        texts.push_back(v.value);
    }
    EXPECT_EQ(texts, (std::vector<double>{100, 125, 150, 175, 200}));
    g.trend.axis(chart::AxisId::X).setLabelSpacingAutomatic(true);
    g.e->SetStripTimeLabels();
    const double step = g.trend.axis(chart::AxisId::X).labelSpacing();
    ASSERT_GT(step, 1);
    EXPECT_LT(g.trend.axis(chart::AxisId::X).valueLabelCount(), 120 / step + 2);
    // Circular: the angle of each record of the revolution.
    Rig c(720, 2, true);
    c.d.XLabelSpacing = 90;
    c.d.XTickSpacing = 0;
    c.e->SetTurnTimeLabels(2);
    std::vector<double> at;
    for (const chart::ValueLabel& v : c.trend.axis(chart::AxisId::X).valueLabels())
        at.push_back(v.value);
    EXPECT_EQ(at, (std::vector<double>{0, 90, 180, 270}));
}

TEST(ReplayView, AlarmMarksLowestLevelWinsAndNoneWhenOff)
{
    Rig g(1000);
    g.d.AlarmStates.Reset(2, 1000, 4);
    g.d.AlarmStates.set(1, 151, 2, 1);
    g.d.AlarmStates.set(1, 151, 3, 1);
    g.d.AlarmStates.set(2, 50, 1, 1); // outside the view
    g.d.ChartSetup.AlarmPointStyle.at(2, 1) = {3, 0x0000FF, 7};
    g.d.ChartSetup.AlarmPointStyle.at(3, 1) = {5, 0x00FF00, 9};
    g.d.ShowAlarmPoints = 1;
    g.trend.axis(chart::AxisId::X).setMin(100);
    g.trend.axis(chart::AxisId::X).setMax(199);
    g.e->MarkStripAlarms();
    const chart::PointStyle* ps = g.trend.series(1).pointStyle(51);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->symbol.shape, 3);
    EXPECT_EQ(ps->symbol.size, 7);
    EXPECT_EQ(ps->symbol.color, QColor(255, 0, 0));
    EXPECT_TRUE(g.trend.series(2).pointStyles().empty());
    g.d.ShowAlarmPoints = 0;
    g.e->MarkStripAlarms();
    EXPECT_TRUE(g.trend.series(1).pointStyles().empty()); // no stale marks either

    // The last, part revolution marks up to its last record.
    Rig c(400, 2, true);
    c.d.AlarmStates.Reset(2, 400, 4);
    c.d.AlarmStates.set(1, 400, 1, 1);
    c.d.ShowAlarmPoints = 1;
    c.e->MarkTurnAlarms(2);
    EXPECT_NE(c.trend.series(1).pointStyle(40), nullptr);
}

TEST(ReplayView, DroppedLabelHiddenOutsideTheViewAndBack)
{
    Rig g(1000);
    chart::ChartLabel& l = g.trend.addLabel(QStringLiteral("Dropped"));
    l.attachToPoint(1, 500);
    chart::ChartLabel& far = g.trend.addLabel(QStringLiteral("Dropped"));
    far.attachToPoint(1, 5000); // outside the data
    g.e->RecordLabelPositions();
    g.e->PlaceStripLabels(0, 99);
    EXPECT_FALSE(l.isShown());
    EXPECT_FALSE(far.isShown());
    g.e->PlaceStripLabels(450, 549);
    EXPECT_TRUE(l.isShown());
    EXPECT_EQ(l.attachPoint(), 50);
    g.e->PlaceStripLabels(600, 699);
    EXPECT_FALSE(l.isShown());
}

TEST(ReplayView, BarsInEngineeringUnitsUnderPercent)
{
    Rig g(100);
    etc::SetPenViewLookup([](int16_t, int16_t, etc::PenView& out) {
        out.YAxisMode = -1;
        out.Scale = {QStringLiteral("0"), QStringLiteral("200"), 1};
        return true;
    });
    g.source.setY(1, 10, 50); // 50 % of 0..200
    g.e->ShowBarValues(2, 10);
    etc::SetPenViewLookup({});
    EXPECT_EQ(g.bars.y(2, 1), 100);
    EXPECT_EQ(g.bars.x(1, 2), 2);
    const chart::PointStyle* ps = g.bars.series(2).pointStyle(1);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->fillColor, g.source.series(1).line().color);
}

TEST(ReplayStrip, TheCopyNumbersItsTimeAxisByRoundTimesAsTheTrendWindowDoes)
{
    // The trend window's time axis knows that a record is one sample interval (10 s here).
    chart::Chart2D source;
    source.axis(chart::AxisId::X).setTimeUnit(10000);
    TrendWindowData d;
    chart::Chart2D trend, bars;
    ReplayEngine e(1, d, trend, bars, &source);
    e.CopyTrendCharts(&source, nullptr);
    EXPECT_EQ(trend.axis(chart::AxisId::X).timeUnit(), 10000);
}
