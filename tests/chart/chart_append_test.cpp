// Per-series shown points, the fast append that draws only the new stretch onto the cached
// image, and the block move of points.
#include "platform/chart/chart2d.h"

#include <QSignalSpy>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

using namespace chart;

namespace {

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

bool redNear(const QImage& img, QPointF at)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = int(std::floor(at.x())) + dx, y = int(std::floor(at.y())) + dy;
            if (img.valid(x, y) && isRed(img.pixel(x, y)))
                return true;
        }
    return false;
}

// A strip window of 100 points with stored X values, fixed axes and nothing shown yet.
void strip(Chart2D& c, int type = Plot)
{
    c.setSize({400, 300});
    c.setChartType(type);
    c.setSeriesCount(1);
    ChartSeries& s = c.series(1);
    s.setPointCount(100);
    s.setLine({LineSolid, QColor(255, 0, 0), 1});
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(99);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    s.setFirstShown(1);
    s.setLastShown(0);
}

void feed(Chart2D& c, int from, int n, double y)
{
    for (int p = from; p < from + n; ++p) {
        c.setX(1, p, p - 1);
        c.setY(1, p, y);
    }
}

} // namespace

TEST(ChartAppend, PointsOutsideTheShownRangeAreNotDrawn)
{
    Chart2D c;
    strip(c);
    feed(c, 1, 100, 50);
    c.series(1).setFirstShown(21);
    c.series(1).setLastShown(40);
    const QImage img = c.image();
    QPointF in, before, after;
    ASSERT_TRUE(c.pointToPixel(1, 30, in));
    ASSERT_TRUE(c.pointToPixel(1, 10, before));
    ASSERT_TRUE(c.pointToPixel(1, 60, after));
    EXPECT_TRUE(redNear(img, in));
    EXPECT_FALSE(redNear(img, before));
    EXPECT_FALSE(redNear(img, after));
    // A last shown point above the count means the count.
    c.series(1).setLastShown(500);
    EXPECT_EQ(c.series(1).lastShown(), 100);
    EXPECT_TRUE(redNear(c.image(), after));
}

TEST(ChartAppend, AppendDrawsOnlyTheNewStretchWithoutAFullRedraw)
{
    Chart2D c;
    strip(c);
    c.image();
    const long long full = c.renderCount();
    QSignalSpy repaint(&c, &Chart2D::repaintNeeded);
    // Writes to points not drawn neither redraw nor ask for a paint.
    feed(c, 1, 10, 50);
    EXPECT_EQ(repaint.count(), 0);
    EXPECT_FALSE(c.appendShown(1, 10));
    EXPECT_EQ(c.series(1).lastShown(), 10);
    EXPECT_EQ(repaint.count(), 1);
    const QImage& img = c.image();
    EXPECT_EQ(c.renderCount(), full); // no full redraw
    QPointF q;
    ASSERT_TRUE(c.pointToPixel(1, 5, q));
    EXPECT_TRUE(redNear(img, q));
    ASSERT_TRUE(c.dataToPixel(19, 50, q)); // not fed yet
    EXPECT_FALSE(redNear(img, q));

    // The next stretch joins the last point drawn.
    feed(c, 11, 10, 80);
    EXPECT_FALSE(c.appendShown(1, 10));
    EXPECT_EQ(c.renderCount(), full);
    QPointF a, b;
    ASSERT_TRUE(c.pointToPixel(1, 10, a));
    ASSERT_TRUE(c.pointToPixel(1, 11, b));
    EXPECT_TRUE(redNear(c.image(), (a + b) / 2));
    // The incremental picture equals a full drawing of the same points.
    const QImage incremental = c.image().copy();
    c.refresh();
    const QImage whole = c.image();
    EXPECT_EQ(c.renderCount(), full + 1);
    ASSERT_TRUE(c.pointToPixel(1, 15, q));
    EXPECT_TRUE(redNear(whole, q));
    EXPECT_TRUE(redNear(incremental, q));
}

TEST(ChartAppend, AxisOrSizeChangeMeansAFullRedraw)
{
    Chart2D c;
    strip(c);
    c.image();
    feed(c, 1, 10, 50);
    c.axis(AxisId::X).setMax(199);
    EXPECT_TRUE(c.appendShown(1, 10));
    c.image();
    feed(c, 11, 10, 50);
    c.setSize({300, 200});
    EXPECT_TRUE(c.appendShown(1, 10));
    // No image yet at all.
    Chart2D fresh;
    strip(fresh);
    feed(fresh, 1, 5, 50);
    EXPECT_TRUE(fresh.appendShown(1, 5));
    EXPECT_EQ(fresh.series(1).lastShown(), 5);
    // An automatic Y axis that the new values widen.
    Chart2D autoY;
    strip(autoY);
    autoY.axis(AxisId::Y).setMinAutomatic(true);
    autoY.axis(AxisId::Y).setMaxAutomatic(true);
    feed(autoY, 1, 10, 50);
    autoY.appendShown(1, 10);
    autoY.image();
    feed(autoY, 11, 10, 5000);
    EXPECT_TRUE(autoY.appendShown(1, 10));
}

TEST(ChartAppend, PolarAppendDrawsTheNewAngle)
{
    Chart2D c;
    strip(c, Polar);
    c.series(1).setPointCount(360);
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(360);
    c.image();
    const long long full = c.renderCount();
    for (int p = 1; p <= 90; ++p) {
        c.setX(1, p, p - 1);
        c.setY(1, p, 80);
        c.appendShown(1, 1);
    }
    EXPECT_EQ(c.renderCount(), full);
    QPointF q;
    ASSERT_TRUE(c.pointToPixel(1, 45, q));
    EXPECT_TRUE(redNear(c.image(), q));
}

TEST(ChartAppend, BlockMoveCarriesXAndYAndStaysInside)
{
    Chart2D c;
    strip(c);
    feed(c, 1, 100, 0);
    for (int p = 1; p <= 100; ++p)
        c.setY(1, p, p);
    ChartSeries& s = c.series(1);
    s.moveBlock(91, 10, 1); // the last ten to the front
    EXPECT_EQ(s.y(1), 91);
    EXPECT_EQ(s.y(10), 100);
    EXPECT_EQ(s.x(1), 90);
    EXPECT_EQ(s.y(11), 11);
    // Overlapping blocks move as if copied through a buffer.
    s.moveBlock(1, 50, 2);
    EXPECT_EQ(s.y(2), 91);
    EXPECT_EQ(s.y(51), 50);
    // Parts outside the count are left out; nothing is written outside.
    s.moveBlock(95, 20, 1);
    EXPECT_EQ(s.y(1), 95);
    EXPECT_EQ(s.y(6), 100);
    EXPECT_EQ(s.pointCount(), 100);
    const double first6 = s.y(6);
    s.moveBlock(1, 20, 95); // only six fit
    EXPECT_EQ(s.y(100), first6);
    EXPECT_EQ(s.pointCount(), 100);
    // Implicit X: only Y moves.
    Chart2D d;
    d.setSeriesCount(1);
    d.series(1).setImplicitX(true);
    std::vector<double> v{1, 2, 3, 4, 5};
    d.series(1).setYValues(v.data(), 5);
    d.series(1).moveBlock(4, 2, 1);
    EXPECT_EQ(d.y(1, 1), 4);
    EXPECT_EQ(d.y(1, 2), 5);
    EXPECT_EQ(d.x(1, 1), 0);
}

namespace {

// A strip like the replay's: `window` points of `series` lines with stored X values (records),
// the X axis over the window, moved on by `step` points at a time with the rest kept.
struct ScrollStrip {
    Chart2D c;
    int window, step, series, next = 0;
    std::vector<double> xs, ys;

    ScrollStrip(QSize size, int window_, int step_, int series_, const std::vector<LineStyle>& pens)
        : window(window_), step(step_), series(series_)
    {
        c.setSize(size);
        c.setSeriesCount(series);
        for (int s = 1; s <= series; ++s) {
            c.series(s).setPointCount(window);
            c.series(s).setLine(pens[size_t(s - 1) % pens.size()]);
            c.series(s).setLastShown(0);
        }
        c.axis(AxisId::X).setMin(0);
        c.axis(AxisId::X).setMax(window - 1);
        c.axis(AxisId::Y).setMin(0);
        c.axis(AxisId::Y).setMax(100);
        c.addLabel(QStringLiteral("Title"));
        c.setScrollByColumns(true);
    }
    static double value(int s, int r)
    {
        if (s == 2 && r % 97 >= 90)
            return Hole; // gaps in one line
        if (s == 3)
            return (r / 7) % 2 ? 90 : 10; // steps
        return 50 + 40 * std::sin((r + 37 * s) / (3.0 + s));
    }
    // Feeds n records from point `at` on and shows them.
    void feed(int at, int n)
    {
        xs.resize(size_t(n));
        ys.resize(size_t(n));
        for (int s = 1; s <= series; ++s) {
            for (int k = 0; k < n; ++k) {
                xs[size_t(k)] = next + k;
                ys[size_t(k)] = value(s, next + k);
            }
            c.series(s).setXValues(xs.data(), n, at);
            c.series(s).setYValues(ys.data(), n, at);
            c.appendShown(s, n);
        }
        next += n;
    }
    // One tick once the window is full: the kept points to the front, the axis on, new points.
    void tick()
    {
        const int keep = window - step;
        for (int s = 1; s <= series; ++s)
            c.series(s).moveBlock(step + 1, keep, 1);
        ChartAxis& ax = c.axis(AxisId::X);
        const double mn = ax.min() + step;
        ax.setMin(mn);
        ax.setMax(mn + window - 1);
        c.keepLinesBelow(c.series(1).x(keep));
        for (int s = 1; s <= series; ++s)
            c.series(s).setLastShown(keep);
        feed(keep + 1, step);
    }
};

} // namespace

TEST(ChartScroll, AScrolledStripEqualsAWholeDrawingPixelForPixel)
{
    // Points wider and narrower than a pixel, lines of one and three pixels, gaps and steps,
    // steps that move the picture by a fraction of a pixel and by whole ones.
    const std::vector<LineStyle> pens = {{LineSolid, QColor(200, 0, 0), 1},
                                         {LineSolid, QColor(0, 120, 0), 3},
                                         {LineSolid, QColor(0, 0, 220), 1},
                                         {LineSolid, QColor(90, 60, 0), 2}};
    struct Case {
        QSize size;
        int window, step, series;
    } cases[] = {{{400, 300}, 100, 13, 4}, {{640, 240}, 968, 97, 6}, {{300, 200}, 2000, 150, 3}, {{500, 300}, 400, 1, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        ScrollStrip st(k.size, k.window, k.step, k.series, pens);
        st.c.image();
        st.feed(1, k.window / 2);
        st.c.image();
        st.feed(k.window / 2 + 1, k.window - k.window / 2);
        st.c.image();
        const long long whole = st.c.renderCount();
        for (int t = 0; t < 8; ++t) {
            st.tick();
            if (t % 3 == 1)
                st.tick(); // two ticks between pictures
            const QImage scrolled = st.c.image().copy();
            ASSERT_GT(st.c.scrollCount(), t);
            st.c.refresh();
            const QImage full = st.c.image().copy();
            ASSERT_EQ(scrolled.size(), full.size());
            int diff = 0;
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    diff += scrolled.pixel(x, y) != full.pixel(x, y);
            ASSERT_EQ(diff, 0) << "tick " << t;
        }
        EXPECT_EQ(st.c.renderCount(), whole + 8); // the whole drawings asked for by refresh only
    }
}

TEST(ChartScroll, OtherPensAndUntoldChangesAreDrawnWhole)
{
    // A dash pattern runs on from its line's start and a translucent pen blends with what lies
    // under it: those strips are drawn whole.
    for (const LineStyle& pen : {LineStyle{LineLongDash, QColor(200, 0, 0), 1}, LineStyle{LineSolid, QColor(200, 0, 0, 120), 1}}) {
        ScrollStrip st({400, 300}, 100, 13, 2, {pen});
        st.feed(1, 100);
        st.c.image();
        st.tick();
        st.c.image();
        EXPECT_EQ(st.c.scrollCount(), 0);
    }
    // Without the caller's word an axis move draws the whole picture.
    ScrollStrip st({400, 300}, 100, 13, 2, {{LineSolid, QColor(200, 0, 0), 1}});
    st.feed(1, 100);
    st.c.image();
    st.c.axis(AxisId::X).setMin(5);
    st.c.axis(AxisId::X).setMax(104);
    st.c.image();
    EXPECT_EQ(st.c.scrollCount(), 0);
    // Told, then forgotten.
    st.tick();
    st.c.forgetKeptLines();
    st.c.image();
    EXPECT_EQ(st.c.scrollCount(), 0);
}

// On a scrolling strip the lines start on a whole pixel; labels, marks and ticks placed along the
// time axis (all through the chart's data-to-pixel mapping) sit on the same pixels: a point's
// pixel is where its line's corner is drawn, also after the strip moved on by a fraction of a
// pixel.
TEST(ChartScroll, WhatIsPlacedAlongTheAxisSitsOnTheLinesPixels)
{
    Chart2D c;
    c.setSize({400, 300});
    c.setSeriesCount(1);
    ChartSeries& s = c.series(1);
    s.setLine({LineSolid, QColor(200, 0, 0), 1});
    constexpr int kPoints = 200;
    std::vector<double> xs(kPoints), ys(kPoints, 10);
    for (int k = 0; k < kPoints; ++k)
        xs[size_t(k)] = k;
    s.setPointCount(kPoints);
    s.setXValues(xs.data(), kPoints);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    c.setScrollByColumns(true);
    c.layout();
    // Four pixels a record, the axis starting a fraction of a record on.
    const double span = c.plotRect().width() / 4.0;
    for (double start : {0.0, 0.1, 0.3, 0.45, 0.7, 13.6}) {
        SCOPED_TRACE(start);
        std::fill(ys.begin(), ys.end(), 10.0);
        const int peak = int(std::ceil(start)) + 20; // a spike to 90 at this record
        ys[size_t(peak)] = 90;
        s.setYValues(ys.data(), kPoints);
        c.axis(AxisId::X).setMin(start);
        c.axis(AxisId::X).setMax(start + span);
        const QImage img = c.image().copy();
        // The spike's top: the topmost red pixel.
        QPoint top(-1, img.height());
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < top.y(); ++y)
                if (qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 80) {
                    top = QPoint(x, y);
                    break;
                }
        ASSERT_GE(top.x(), 0);
        QPointF at;
        ASSERT_TRUE(c.dataToPixel(peak, 90, at));
        EXPECT_DOUBLE_EQ(at.x(), std::floor(at.x())) << "a whole pixel, as the line's corner";
        EXPECT_EQ(int(at.x()), top.x());
    }
}
