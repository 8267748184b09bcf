// Polar and bar charts, point styles, the picture symbol and the background image, checked by
// pixel probes on rendered images.
#include "platform/chart/chart2d.h"
#include "tests/support/chartseries.h"
#include "tests/support/testutil.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace chart;

namespace {

bool near(QRgb a, QColor b, int tol = 40)
{
    return std::abs(qRed(a) - b.red()) <= tol && std::abs(qGreen(a) - b.green()) <= tol &&
           std::abs(qBlue(a) - b.blue()) <= tol;
}

// Whether a pixel within one of `at` has colour `c`.
bool colourNear(const QImage& img, QPointF at, QColor c)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (near(img.pixel(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy), c))
                return true;
    return false;
}

const QColor Red(255, 0, 0);

// A blue bar chart over the shared X 1..n, Y fixed 0..100.
void bars(Chart2D& c, const std::vector<double>& ys)
{
    c.setSize({400, 300});
    c.setChartType(Bar);
    c.setDataLayout(DataLayout::Array);
    c.setSeriesCount(1);
    std::vector<double> xs(ys.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        xs[i] = double(i + 1);
    c.series(1).setXValues(xs.data(), int(xs.size()));
    c.series(1).setYValues(ys.data(), int(ys.size()));
    c.series(1).setFillColor(QColor(0, 0, 255));
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
}

} // namespace

TEST(ChartPolar, CircleWithGapAndConversions)
{
    Chart2D c;
    c.setSize({400, 400});
    c.setChartType(Polar);
    c.setSeriesCount(1);
    std::vector<double> xs(360), ys(360, 50.0);
    for (int a = 0; a < 360; ++a)
        xs[a] = a;
    for (int a = 170; a <= 190; ++a)
        ys[a] = Hole;
    c.series(1).setXValues(xs.data(), 360);
    c.series(1).setYValues(ys.data(), 360);
    c.series(1).setLine({LineSolid, Red, 1});
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    EXPECT_EQ(c.axis(AxisId::X).min(), 0);
    EXPECT_EQ(c.axis(AxisId::X).max(), 360);
    const QImage& img = c.image();
    QPointF top, right, bottom, centre;
    ASSERT_TRUE(c.dataToPixel(0, 50, top));
    c.dataToPixel(90, 50, right);
    c.dataToPixel(180, 50, bottom);
    c.dataToPixel(0, 0, centre);
    // Angle 0 at the top, growing clockwise.
    EXPECT_NEAR(top.x(), centre.x(), 1e-9);
    EXPECT_LT(top.y(), centre.y());
    EXPECT_GT(right.x(), centre.x());
    EXPECT_NEAR(right.y(), centre.y(), 1e-9);
    EXPECT_TRUE(colourNear(img, top, Red));
    EXPECT_TRUE(colourNear(img, right, Red));
    EXPECT_FALSE(colourNear(img, bottom, Red)); // the hole
    // Round trip, and the hit test outside the circle.
    double x, y;
    ASSERT_TRUE(c.pixelToData(right.x(), right.y(), x, y));
    EXPECT_NEAR(x, 90, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    const QRect pr = c.plotRect();
    EXPECT_EQ(c.hitTest(pr.left() + 1, pr.top() + 1).x, Hole);
    EXPECT_NEAR(c.hitTest(int(right.x()), int(right.y())).y, 50, 1);
    // Nearest point in both directions.
    const NearestPoint n = c.nearestPoint(int(right.x()), int(right.y()), 3);
    EXPECT_EQ(n.point, 91);
}

TEST(ChartBars, BarsStacksWindowAndSwapped)
{
    Chart2D c;
    bars(c, {10, 50, 90});
    EXPECT_EQ(c.axis(AxisId::X).min(), 0.5); // half a slot either side
    EXPECT_EQ(c.axis(AxisId::X).max(), 3.5);
    QPointF in2, above2;
    c.dataToPixel(2, 25, in2);
    c.dataToPixel(2, 70, above2);
    EXPECT_TRUE(near(c.image().pixel(in2.toPoint()), QColor(0, 0, 255)));
    EXPECT_TRUE(near(c.image().pixel(above2.toPoint()), Qt::white));
    const NearestPoint n = c.nearestPoint(int(in2.x()), int(in2.y()), 3);
    EXPECT_EQ(n.point, 2);
    EXPECT_EQ(n.distance, 0);

    // A fixed window of two bars leaves bar 1 out.
    c.axis(AxisId::X).setMin(1.5);
    c.axis(AxisId::X).setMax(3.5);
    QPointF bar1;
    c.dataToPixel(1, 5, bar1);
    EXPECT_FALSE(near(c.image().pixel(int(bar1.x()), int(bar1.y())), QColor(0, 0, 255)));
    c.axis(AxisId::X).setMinAutomatic(true);
    c.axis(AxisId::X).setMaxAutomatic(true);

    // Stacked: series 2 stands on series 1.
    c.setChartType(StackingBar);
    c.setSeriesCount(2);
    const double ys2[] = {20, 20, 5};
    c.series(2).setYValues(ys2, 3);
    c.series(2).setFillColor(QColor(0, 160, 0));
    EXPECT_GE(c.axis(AxisId::Y).max(), 95);
    QPointF s2;
    c.dataToPixel(2, 60, s2); // 50 of series 1, then 20 of series 2
    EXPECT_TRUE(near(c.image().pixel(s2.toPoint()), QColor(0, 160, 0)));
    c.dataToPixel(2, 40, s2);
    EXPECT_TRUE(near(c.image().pixel(s2.toPoint()), QColor(0, 0, 255)));

    // Swapped: horizontal bars.
    c.setChartType(Bar);
    c.setSeriesCount(1);
    c.setSwapped(true);
    QPointF h;
    c.dataToPixel(3, 80, h);
    EXPECT_GT(h.x(), c.plotRect().center().x());
    EXPECT_TRUE(near(c.image().pixel(h.toPoint()), QColor(0, 0, 255)));
}

TEST(ChartBars, PointStylesChangeFillAndOutline)
{
    Chart2D c;
    bars(c, {80, 80});
    PointStyle ps;
    ps.fillPattern = 8;
    ps.lineColor = QColor(255, 0, 0);
    c.series(1).setPointStyle(2, ps);
    const QImage& img = c.image();
    // Count blue pixels inside each bar: the hatched one has clearly fewer.
    auto blueShare = [&](double x) {
        QPointF a, b;
        c.dataToPixel(x - 0.2, 20, a);
        c.dataToPixel(x + 0.2, 60, b);
        int blue = 0, all = 0;
        for (int px = int(a.x()); px < int(b.x()); ++px)
            for (int py = int(b.y()); py < int(a.y()); ++py, ++all)
                blue += near(img.pixel(px, py), QColor(0, 0, 255)) ? 1 : 0;
        return double(blue) / all;
    };
    EXPECT_GT(blueShare(1), 0.95);
    EXPECT_LT(blueShare(2), 0.8);
    EXPECT_GT(blueShare(2), 0.05);
    // The outline of bar 2 is red.
    QPointF top;
    c.dataToPixel(2, 80, top);
    EXPECT_TRUE(colourNear(img, top, QColor(255, 0, 0)));
    // Styles are sparse and go with their points.
    EXPECT_EQ(c.series(1).pointStyles().size(), 1u);
    c.series(1).setPointCount(1);
    EXPECT_TRUE(c.series(1).pointStyles().empty());
}

TEST(ChartSymbols, PictureSymbolAndBackgroundImage)
{
    testutil::TempDir dir;
    QImage pic(7, 7, QImage::Format_RGB32);
    pic.fill(QColor(0, 200, 0));
    ASSERT_TRUE(pic.save(dir.path("image.bmp")));
    QImage back(4, 4, QImage::Format_RGB32);
    back.fill(QColor(0, 0, 180));
    ASSERT_TRUE(back.save(dir.path("back.png")));

    Chart2D::setPictureSymbolFile(dir.path("image.bmp"));
    Chart2D c;
    testsupport::pictureSymbolChart(c, Red);
    c.setBackgroundImage({dir.path("back.png"), 2, true});
    QPointF p;
    c.dataToPixel(1, 50, p);
    const QImage& img = c.image();
    EXPECT_TRUE(near(img.pixel(p.toPoint()), QColor(0, 200, 0)));
    QPointF empty;
    c.dataToPixel(1, 90, empty);
    EXPECT_TRUE(near(img.pixel(empty.toPoint()), QColor(0, 0, 180))); // stretched background
    // A missing or unreadable picture: no crash, the plot background shows.
    c.setBackgroundImage({dir.path("gone.wmf"), 2, true});
    EXPECT_TRUE(near(c.image().pixel(empty.toPoint()), Qt::white));
    Chart2D::setPictureSymbolFile(dir.path("gone.bmp"));
    c.refresh();
    EXPECT_FALSE(near(c.image().pixel(p.toPoint()), QColor(0, 200, 0)));
    Chart2D::setPictureSymbolFile(QString());
}

TEST(ChartPolar, ValueLabelsStandAtTheirAnglesInTheirColours)
{
    Chart2D c;
    c.setSize({400, 400});
    c.setChartType(Polar);
    c.setSeriesCount(1);
    std::vector<double> xs{0, 90}, ys{50, 50};
    c.series(1).setXValues(xs.data(), 2);
    c.series(1).setYValues(ys.data(), 2);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    ChartAxis& x = c.axis(AxisId::X);
    x.setAnnotationMethod(AnnotateValueLabels);
    x.setLabelSpacing(1); // labels and ticks every degree: numbers must not ring the circle
    x.setValueLabels({{90, QStringLiteral("WWWW"), QColor(0, 160, 0)}, {180, QString(), QColor(0, 160, 0)}});
    const QImage& img = c.image();
    QPointF rim, centre;
    ASSERT_TRUE(c.dataToPixel(90, 100, rim));
    c.dataToPixel(0, 0, centre);
    // The text stands outside the rim on the label's side, in green; no black numbers elsewhere.
    int green = 0, black = 0;
    for (int px = int(rim.x()) + 2; px < std::min(img.width(), int(rim.x()) + 60); ++px)
        for (int py = int(rim.y()) - 12; py <= int(rim.y()) + 12; ++py)
            green += near(img.pixel(px, py), QColor(0, 160, 0), 60) ? 1 : 0;
    QPointF left;
    c.dataToPixel(270, 100, left);
    for (int px = std::max(0, int(left.x()) - 30); px < int(left.x()) - 2; ++px)
        for (int py = int(left.y()) - 10; py <= int(left.y()) + 10; ++py)
            black += near(img.pixel(px, py), QColor(0, 0, 0), 60) ? 1 : 0;
    EXPECT_GT(green, 5);
    EXPECT_EQ(black, 0);
}
