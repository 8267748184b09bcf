// The calculated lines drawn again after a display change or a revolution step, on a trend
// chart without a window: two-point lines, rings and arcs, the switches, the span emptied while
// a cursor line is hidden, and the cursor positions left absolute.
#include "platform/chart/chart2d.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/circular.h"
#include "trend/window/trendwindowdata.h"
#include "tests/support/calclinewindow.h"
#include "tests/support/chartseries.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kHole = 1e308;

// Channel c holds c * 1000 + r at record r (1-based); the 14 auxiliary series follow, every
// calculated line switched on (solid).
struct Window : testsupport::CalcLineWindow {
    Window(int channels, int records)
        : CalcLineWindow(channels, records, [](int c, int r) { return c * 1000.0 + r; })
    {
        for (int i = 3; i <= 14; ++i) {
            chart::LineStyle l = trend.series(n + i).line();
            l.pattern = chart::LineSolid;
            trend.series(n + i).setLine(l);
        }
        trend.axis(chart::AxisId::X).setMin(0);
        trend.axis(chart::AxisId::X).setMax(records - 1);
    }
    void switchOff(int i)
    {
        chart::LineStyle l = line(i).line();
        l.pattern = chart::LineNone;
        line(i).setLine(l);
    }
    // Circular display on revolution `turn` with the cursor lines of that revolution.
    void circular(int32_t turn)
    {
        CalcLineWindow::circular(turn);
        ScrollTM::ShowTurnCursorLines(*d, trend);
    }
    // Cursor lines shown (as the horizontal display places them).
    void cursorsShown()
    {
        for (int k = 1; k <= 2; ++k)
            trend.series(n + k).setDisplay(chart::Show);
    }
};

// Mean of c * 1000 + r over records first..last.
double meanOf(int c, int first, int last) { return c * 1000.0 + (first + last) / 2.0; }

} // namespace

TEST(CalcLines, BothSettingsZeroChangeNoSeries)
{
    Window w(2, 50);
    w.cursorsShown();
    w.data().MarkerPos = {0, 10, 20};
    std::vector<unsigned long long> before;
    for (int s = 1; s <= w.trend.seriesCount(); ++s)
        before.push_back(w.trend.series(s).revision());
    const int seriesBefore = w.trend.seriesCount();
    etc::DrawCalcLines(w.data(), w.trend);
    ASSERT_EQ(w.trend.seriesCount(), seriesBefore); // no span copies made either
    for (int s = 1; s <= seriesBefore; ++s)
        EXPECT_EQ(w.trend.series(s).revision(), before[size_t(s - 1)]) << s;
}

TEST(CalcLines, RingsCoverTheRecordsOfTheRevolutionShown)
{
    Window w(2, 400);
    TrendWindowData& d = w.data();
    d.CalcLineSetting[1] = 2;
    for (int32_t turn : {2, 1}) {
        SCOPED_TRACE(turn);
        w.circular(turn);
        etc::DrawCalcLines(d, w.trend);
        // Revolution 2 holds records 361..400: mean of channel 2 over those 40 points.
        const double mean = turn == 2 ? meanOf(2, 361, 400) : meanOf(2, 1, 360);
        const int filled = turn == 2 ? 40 : 360;
        for (int kind = 3; kind <= 8; ++kind) {
            chart::ChartSeries& ring = w.line(kind);
            ASSERT_EQ(ring.pointCount(), 360) << kind;
            for (int l = 1; l <= 360; ++l) {
                ASSERT_EQ(ring.x(l), l - 1) << kind << " point " << l;
                if (l > filled)
                    ASSERT_EQ(ring.y(l), kHole) << kind << " point " << l;
                else
                    ASSERT_NE(ring.y(l), kHole) << kind << " point " << l;
            }
        }
        EXPECT_DOUBLE_EQ(w.line(5).y(1), mean);
        EXPECT_DOUBLE_EQ(w.line(3).y(filled), turn == 2 ? 2400 : 2360);
        EXPECT_DOUBLE_EQ(w.line(4).y(1), turn == 2 ? 2361 : 2001);
    }
}

TEST(CalcLines, LeavingCircularDisplayGivesTwoPointLinesOverEveryRecord)
{
    Window w(3, 1000);
    TrendWindowData& d = w.data();
    d.CalcLineSetting[1] = 3;
    w.circular(2);
    etc::DrawCalcLines(d, w.trend);
    ASSERT_EQ(w.line(5).pointCount(), 360);

    ScrollTM::UnfoldTurns(d, w.trend);
    w.trend.setChartType(chart::Plot);
    etc::DrawCalcLines(d, w.trend);
    const double dev = std::sqrt((1000.0 * 1000.0 - 1) / 12); // population deviation of 1..1000
    const struct {
        int kind;
        double v;
    } lines[] = {{3, 4000}, {4, 3001}, {5, 3500.5}, {6, 3500.5 + dev}, {7, 3500.5 - dev}, {8, 3500.5}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.kind);
        chart::ChartSeries& s = w.line(l.kind);
        ASSERT_EQ(s.pointCount(), 2);
        EXPECT_EQ(s.x(1), 1);
        EXPECT_EQ(s.x(2), 1000);
        EXPECT_NEAR(s.y(1), l.v, 1e-9);
        EXPECT_NEAR(s.y(2), l.v, 1e-9);
    }
}

TEST(CalcLines, ASwitchedOffMeanPlusDeviationTakesItsPartnerAlongAndKeepsItsPoints)
{
    Window w(2, 100);
    TrendWindowData& d = w.data();
    w.cursorsShown();
    d.MarkerPos = {0, 10, 20};
    d.CalcLineSetting = {0, 1, 1};
    etc::DrawCalcLines(d, w.trend);
    const double before6 = w.line(6).y(1), before12 = w.line(12).y(1);
    ASSERT_NE(before6, kHole);

    // Both groups: kind 6 off, kind 7 still on; then the data and the cursors change.
    w.switchOff(6);
    w.switchOff(12);
    d.CalcLineSetting = {0, 2, 2};
    d.MarkerPos = {0, 30, 50};
    etc::DrawCalcLines(d, w.trend);
    for (int i : {6, 7, 12, 13})
        EXPECT_EQ(w.line(i).line().pattern, chart::LineNone) << i;
    // The switched-off lines keep the points they had; their partners were not redrawn either.
    EXPECT_EQ(w.line(6).y(1), before6);
    EXPECT_EQ(w.line(12).y(1), before12);
    // The lines still on follow the new channel and span.
    EXPECT_DOUBLE_EQ(w.line(5).y(1), meanOf(2, 1, 100));
    EXPECT_DOUBLE_EQ(w.line(11).y(1), meanOf(2, 30, 50));
    EXPECT_EQ(w.line(11).x(1), 29);
    EXPECT_EQ(w.line(11).x(2), 49);

    // A switched-off kind 8 keeps its points too; kind 7 switched off alone is still drawn with 6.
    w.line(6).setLine({chart::LineSolid, Qt::black, 1});
    w.switchOff(8);
    const double before8 = w.line(8).y(1);
    d.CalcLineSetting = {0, 1, 0};
    etc::DrawCalcLines(d, w.trend);
    EXPECT_EQ(w.line(8).y(1), before8);
    EXPECT_DOUBLE_EQ(w.line(7).y(1), w.trend.statistic(1, chart::StatMean) - w.trend.statistic(1, chart::StatStdDev));
}

TEST(CalcLines, ACursorOutsideTheRevolutionEmptiesTheSpanLinesOnly)
{
    Window w(2, 1000);
    TrendWindowData& d = w.data();
    d.CalcLineSetting = {0, 1, 2};
    d.MarkerPos = {0, 380, 900}; // B in revolution 3
    w.circular(2);
    ASSERT_EQ(w.trend.series(w.n + 2).display(), chart::Hide);
    etc::DrawCalcLines(d, w.trend);
    for (int i = 9; i <= 14; ++i)
        EXPECT_EQ(w.line(i).pointCount(), 0) << i;
    EXPECT_EQ(w.line(5).pointCount(), 360);
    EXPECT_DOUBLE_EQ(w.line(5).y(1), meanOf(1, 361, 720));
    EXPECT_EQ(d.MarkerPos[1], 380);
    EXPECT_EQ(d.MarkerPos[2], 900);
}

TEST(CalcLines, ArcsOverTheCursorSpanLeaveTheCursorPositionsAbsolute)
{
    const struct {
        int32_t turn, a, b;
        int32_t from, to; // CalcRange
    } cases[] = {
        {3, 800, 725, 4, 79},   // the positions within revolution 3 are 80 and 5, ordered
        {2, 700, 720, 339, 359}, // a cursor on the revolution's last record is its point 360
        {1, 360, 1, 0, 359},     // the whole first revolution
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        Window w(2, 1080);
        TrendWindowData& d = w.data();
        d.CalcLineSetting = {0, 0, 2};
        d.MarkerPos = {0, c.a, c.b};
        w.circular(c.turn);
        ASSERT_EQ(w.trend.series(w.n + 1).display(), chart::Show);
        ASSERT_EQ(w.trend.series(w.n + 2).display(), chart::Show);
        etc::DrawCalcLines(d, w.trend);
        EXPECT_EQ(d.CalcRange[1], c.from);
        EXPECT_EQ(d.CalcRange[2], c.to);
        EXPECT_EQ(d.MarkerPos[1], c.a);
        EXPECT_EQ(d.MarkerPos[2], c.b);
        const int base = (c.turn - 1) * 360;
        const double mean = meanOf(2, base + c.from + 1, base + c.to + 1);
        for (int i = 9; i <= 14; ++i) {
            chart::ChartSeries& arc = w.line(i);
            ASSERT_EQ(arc.pointCount(), 360) << i;
            for (int p = 1; p <= 360; ++p) {
                const bool in = p >= c.from + 1 && p <= c.to + 1;
                ASSERT_EQ(arc.y(p) != kHole, in) << i << " point " << p;
                if (in) {
                    ASSERT_EQ(arc.x(p), p - 1);
                }
            }
        }
        EXPECT_DOUBLE_EQ(w.line(11).y(c.from + 1), mean);
        EXPECT_DOUBLE_EQ(w.line(9).y(c.to + 1), 2000.0 + base + c.to + 1);
    }
}

TEST(CalcLines, HorizontalSpanLinesRunOverTheCursorSpan)
{
    Window w(2, 100);
    TrendWindowData& d = w.data();
    w.cursorsShown();
    d.CalcLineSetting = {0, 0, 1};
    d.MarkerPos = {0, 60, 21};
    etc::DrawCalcLines(d, w.trend);
    EXPECT_EQ(d.CalcRange[1], 20);
    EXPECT_EQ(d.CalcRange[2], 59);
    EXPECT_EQ(w.line(9).pointCount(), 2);
    EXPECT_EQ(w.line(9).x(1), 20);
    EXPECT_EQ(w.line(9).x(2), 59);
    EXPECT_DOUBLE_EQ(w.line(9).y(2), 1060);
    EXPECT_DOUBLE_EQ(w.line(10).y(1), 1021);
    EXPECT_EQ(d.MarkerPos[1], 60);
}

namespace {

using testsupport::VectorSource;

} // namespace

TEST(CalcLines, SpanCopiesOfChannelsReadFromTheirSourceAndStayWhileNothingMoves)
{
    Window w(2, 100);
    TrendWindowData& d = w.data();
    // Channel 1 reads a source of 100 values, of which 95 are there after a shorter reload.
    std::vector<double> v(95);
    for (int i = 0; i < 95; ++i)
        v[size_t(i)] = i % 7 == 3 ? kHole : 10.0 + i;
    w.trend.series(1).setYSource(std::make_shared<VectorSource>(v));
    w.cursorsShown();
    d.CalcLineSetting = {0, 0, 1};
    d.MarkerPos = {0, 98, 90};
    etc::DrawCalcLines(d, w.trend);
    const chart::ChartSeries& copy = w.trend.series(2 + 14 + 1);
    ASSERT_EQ(copy.pointCount(), 9);
    // Records 90..98: values 99..103, a hole in the source (index 94), then past the source.
    const std::vector<double> expected{99, 100, 101, 102, 103, kHole, kHole, kHole, kHole};
    EXPECT_EQ(copy.yValues(), expected);
    EXPECT_EQ(copy.display(), chart::Exclude);
    EXPECT_DOUBLE_EQ(w.line(9).y(1), 103);
    EXPECT_DOUBLE_EQ(w.line(10).y(1), 99);
    // Channel 2 holds its values: its copy is made of them.
    EXPECT_EQ(w.trend.series(2 + 14 + 2).y(1), 2090);

    // Drawn again with the same cursors: the copy and its statistics stay as they were.
    const auto revision = copy.revision();
    etc::DrawCalcLines(d, w.trend);
    EXPECT_EQ(copy.revision(), revision);
    // The cursors move: the copy follows.
    d.MarkerPos = {0, 1, 3};
    etc::DrawCalcLines(d, w.trend);
    EXPECT_EQ(copy.yValues(), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(d.MarkerPos[1], 1);
}
