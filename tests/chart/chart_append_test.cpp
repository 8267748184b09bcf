// Per-series shown points, the fast append that draws only the new stretch onto the cached
// image, and the block move of points.
#include "platform/chart/chart2d.h"

#include <QSignalSpy>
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
