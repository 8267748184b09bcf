// The calculated lines as the calculated-line dialog sets them up: both groups drawn from the
// dialog's settings after the span copy, on a trend chart without a window. The reference
// values 1..5, cursor spans, rings and arcs in circular display, lines switched off, and the
// snapshot that puts twelve lines back exactly.
#include "platform/chart/chart2d.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/circular.h"
#include "trend/window/trendwindowdata.h"
#include "tests/support/calclinewindow.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kHole = 1e308;

// Channel c holds value(c, r) at record r (1-based), then the 14 auxiliary series.
struct Window : testsupport::CalcLineWindow {
    using CalcLineWindow::CalcLineWindow;
    // OK or Preview of the dialog: the span copy over the cursors, then the lines.
    void apply(const etc::CalcLineGroupSettings& whole, const etc::CalcLineGroupSettings& span)
    {
        etc::CopySpanSeries(*d, trend, d->MarkerPos[1], d->MarkerPos[2]);
        etc::DrawCalcLines(*d, trend, whole, span);
    }
};

// A group of `channel` with the statistics in `shown` (1..5) drawn, each in its own style.
etc::CalcLineGroupSettings group(int channel, std::initializer_list<int> shown = {1, 2, 3, 4, 5})
{
    etc::CalcLineGroupSettings g;
    g.Channel = channel;
    for (int s : shown) {
        g.Lines[size_t(s)].Shown = true;
        g.Lines[size_t(s)].Style = {s % 2 ? chart::LineSolid : chart::LineDashDot, QColor(40 * s, 0, 255 - 40 * s), s};
    }
    return g;
}

// Series offset (3..8) of each statistic's lines: the band has two.
const std::vector<int> kLinesOf[6] = {{}, {3}, {4}, {5}, {6, 7}, {8}};

} // namespace

// Values 1..5: every statistic of the whole data and of a cursor span, as flat lines over the
// records and over the span.
TEST(CalcLineGroups, ReferenceValuesOverTheWholeDataAndTheCursorSpan)
{
    const double sd = std::sqrt(2.0), sdSpan = std::sqrt(2.0 / 3.0);
    const struct {
        int32_t a, b;
        double x1, x2;      // X of the span lines
        double levels[6];   // span lines 3..8 at index 0..5
    } cases[] = {
        {2, 4, 1, 3, {4, 2, 3, 3 + sdSpan, 3 - sdSpan, 3}},
        {4, 2, 1, 3, {4, 2, 3, 3 + sdSpan, 3 - sdSpan, 3}},
        {3, 3, 2, 2, {3, 3, 3, 3, 3, 3}}, // both cursors on one record: zero length, deviation 0
        {1, 5, 0, 4, {5, 1, 3, 3 + sd, 3 - sd, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursors " << c.a << "/" << c.b);
        Window w(2, 5, [](int ch, int r) { return ch == 1 ? r : 100.0 * r; });
        w.data().MarkerPos = {0, c.a, c.b};
        w.apply(group(1), group(1));
        EXPECT_EQ(w.data().CalcLineSetting[1], 1);
        EXPECT_EQ(w.data().CalcLineSetting[2], 1);
        const double whole[6] = {5, 1, 3, 4.414213562, 1.585786438, 3};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i + 3);
            chart::ChartSeries& l = w.line(i + 3);
            ASSERT_EQ(l.pointCount(), 2);
            EXPECT_EQ(l.x(1), 1); // from the second record's X to one beyond the last
            EXPECT_EQ(l.x(2), 5);
            EXPECT_NEAR(l.y(1), whole[i], 1e-9);
            EXPECT_NEAR(l.y(2), whole[i], 1e-9);
            chart::ChartSeries& s = w.line(i + 9);
            ASSERT_EQ(s.pointCount(), 2);
            EXPECT_EQ(s.x(1), c.x1);
            EXPECT_EQ(s.x(2), c.x2);
            EXPECT_NEAR(s.y(1), c.levels[i], 1e-9);
            EXPECT_NEAR(s.y(2), c.levels[i], 1e-9);
        }
        EXPECT_NEAR(w.line(6).y(1) - w.line(5).y(1), 1.414213562, 1e-9);
        EXPECT_EQ(w.data().MarkerPos[1], c.a);
        EXPECT_EQ(w.data().MarkerPos[2], c.b);
    }
}

// Each statistic's series take the style of its column; the band's two lines share one.
TEST(CalcLineGroups, LinesTakeTheirColumnsStyleAndTheBandSharesIt)
{
    Window w(3, 50, [](int ch, int r) { return ch * 10.0 + r % 7; });
    w.data().MarkerPos = {0, 10, 20};
    w.apply(group(2), group(3));
    for (int s = 1; s <= 5; ++s)
        for (int off : kLinesOf[s])
            for (int base : {0, 6}) {
                const chart::LineStyle& l = w.line(off + base).line();
                EXPECT_EQ(l.color, QColor(40 * s, 0, 255 - 40 * s)) << off + base;
                EXPECT_EQ(l.width, s) << off + base;
                EXPECT_EQ(l.pattern, s % 2 ? chart::LineSolid : chart::LineDashDot) << off + base;
            }
}

// A line not drawn gets the no-line pattern and keeps its points, colour and width; drawn again
// it is recomputed. A group without a channel switches all its lines off and stores 0.
TEST(CalcLineGroups, LinesNotDrawnKeepTheirPointsAndAGroupWithoutChannelStoresNone)
{
    Window w(2, 100, [](int ch, int r) { return ch * 1000.0 + r; });
    TrendWindowData& d = w.data();
    d.MarkerPos = {0, 10, 20};
    w.apply(group(1), group(1));
    const double mean = w.line(5).y(1), upper = w.line(12).y(1), lower = w.line(13).y(1);
    const chart::LineStyle style5 = w.line(5).line();

    // Channel 2 now, with the mean and the span band not drawn.
    w.apply(group(2, {1, 2, 4, 5}), group(2, {1, 2, 3, 5}));
    for (int i : {5, 12, 13})
        EXPECT_EQ(w.line(i).line().pattern, chart::LineNone) << i;
    EXPECT_EQ(w.line(5).y(1), mean);
    EXPECT_EQ(w.line(12).y(1), upper);
    EXPECT_EQ(w.line(13).y(1), lower);
    EXPECT_EQ(w.line(5).line().color, style5.color);
    EXPECT_EQ(w.line(5).line().width, style5.width);
    EXPECT_DOUBLE_EQ(w.line(3).y(1), 2100);
    EXPECT_DOUBLE_EQ(w.line(9).y(1), 2020);

    // Shown again: recomputed for channel 2.
    w.apply(group(2), group(2));
    EXPECT_DOUBLE_EQ(w.line(5).y(1), 2050.5);
    EXPECT_DOUBLE_EQ(w.line(11).y(1), 2015);

    // No channel in either group (or one out of range): every line off, settings 0, points kept.
    for (int none : {0, 3, -1}) {
        SCOPED_TRACE(none);
        w.apply(group(none), group(none));
        EXPECT_EQ(d.CalcLineSetting[1], 0);
        EXPECT_EQ(d.CalcLineSetting[2], 0);
        for (int i = 3; i <= 14; ++i)
            EXPECT_EQ(w.line(i).line().pattern, chart::LineNone) << i;
        EXPECT_DOUBLE_EQ(w.line(5).y(1), 2050.5);
    }
}

// Circular display: whole-data rings open past the last record; span arcs over the cursors'
// points of the revolution, the cursor positions left as they were.
TEST(CalcLineGroups, RingsAndArcsInCircularDisplay)
{
    {
        SCOPED_TRACE("400 records");
        Window w(1, 400, [](int, int r) { return double(r); });
        for (int32_t turn : {2, 1}) {
            SCOPED_TRACE(turn);
            w.circular(turn);
            w.data().MarkerPos = {0, 0, 0};
            w.apply(group(1), group(0));
            const int filled = turn == 2 ? 40 : 360;
            for (int i = 3; i <= 8; ++i) {
                chart::ChartSeries& ring = w.line(i);
                ASSERT_EQ(ring.pointCount(), 360) << i;
                for (int p = 1; p <= 360; ++p) {
                    ASSERT_EQ(ring.x(p), p - 1);
                    ASSERT_EQ(ring.y(p) == kHole, p > filled) << i << " point " << p;
                }
            }
            EXPECT_DOUBLE_EQ(w.line(5).y(1), turn == 2 ? 380.5 : 180.5);
        }
    }
    {
        SCOPED_TRACE("cursors 800 and 725 in revolution 3");
        Window w(2, 1080, [](int ch, int r) { return ch * 10000.0 + r; });
        TrendWindowData& d = w.data();
        w.circular(3);
        d.MarkerPos = {0, 800, 725};
        w.apply(group(0), group(2));
        EXPECT_EQ(d.CalcRange[1], 4);
        EXPECT_EQ(d.CalcRange[2], 79);
        EXPECT_EQ(d.MarkerPos[1], 800);
        EXPECT_EQ(d.MarkerPos[2], 725);
        for (int i = 9; i <= 14; ++i)
            for (int p = 1; p <= 360; ++p)
                ASSERT_EQ(w.line(i).y(p) != kHole, p >= 5 && p <= 80) << i << " point " << p;
        EXPECT_DOUBLE_EQ(w.line(11).y(5), 20000 + (725 + 800) / 2.0);

        // A shorter span at the next Preview leaves nothing of the longer arc.
        d.MarkerPos = {0, 740, 750};
        w.apply(group(0), group(2));
        for (int i = 9; i <= 14; ++i)
            for (int p = 1; p <= 360; ++p)
                ASSERT_EQ(w.line(i).y(p) != kHole, p >= 20 && p <= 30) << i << " point " << p;

        // The median alone: its arc like any other, every other span line off.
        d.MarkerPos = {0, 725, 800};
        w.apply(group(0), group(2, {5}));
        for (int p = 1; p <= 360; ++p)
            ASSERT_EQ(w.line(14).y(p) != kHole, p >= 5 && p <= 80) << p;
        EXPECT_DOUBLE_EQ(w.line(14).y(5), 20000 + (725 + 800) / 2.0);
        for (int i = 9; i <= 13; ++i)
            EXPECT_EQ(w.line(i).line().pattern, chart::LineNone) << i;
        EXPECT_NE(w.line(14).line().pattern, chart::LineNone);

        // A cursor on the revolution's last record is its point 360, not an unset cursor.
        d.MarkerPos = {0, 1000, 1080};
        w.apply(group(0), group(2));
        EXPECT_EQ(d.CalcRange[1], 279);
        EXPECT_EQ(d.CalcRange[2], 359);
        EXPECT_NE(w.line(11).y(360), kHole);
        EXPECT_EQ(d.MarkerPos[2], 1080);
    }
}

// The snapshot puts back the styles, points and channels of all twelve lines, rings and arcs
// included, whatever was drawn after it.
TEST(CalcLineGroups, SnapshotPutsBackStylesPointsAndChannels)
{
    for (bool circular : {false, true}) {
        SCOPED_TRACE(circular);
        Window w(3, 800, [](int ch, int r) { return ch * 1000.0 + (r * 37) % 101; });
        TrendWindowData& d = w.data();
        if (circular)
            w.circular(2);
        d.MarkerPos = {0, 400, 450};
        w.apply(group(1, {1, 3, 4}), group(2, {2, 5}));
        const etc::CalcLineSnapshot snap = etc::TakeCalcLineSnapshot(d, w.trend);
        std::vector<std::vector<double>> ys, xs;
        std::vector<chart::LineStyle> styles;
        for (int i = 3; i <= 14; ++i) {
            ys.push_back(w.line(i).yValues());
            xs.push_back({});
            for (int p = 1; p <= w.line(i).pointCount(); ++p)
                xs.back().push_back(w.line(i).x(p));
            styles.push_back(w.line(i).line());
        }

        d.MarkerPos = {0, 380, 390};
        w.apply(group(3), group(3));
        ASSERT_NE(w.line(5).yValues(), ys[2]);
        etc::RestoreCalcLineSnapshot(d, w.trend, snap);
        EXPECT_EQ(d.CalcLineSetting[1], 1);
        EXPECT_EQ(d.CalcLineSetting[2], 2);
        for (int i = 3; i <= 14; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w.line(i).yValues(), ys[size_t(i - 3)]);
            std::vector<double> x;
            for (int p = 1; p <= w.line(i).pointCount(); ++p)
                x.push_back(w.line(i).x(p));
            EXPECT_EQ(x, xs[size_t(i - 3)]);
            EXPECT_EQ(w.line(i).line(), styles[size_t(i - 3)]);
        }
    }
}
