// Rendering of the chart checked by pixel probes on images, and the widget wrapper.
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace chart;

namespace {

// One red solid series, fixed axes 0..xmax / 0..100, no grid.
Chart2D& plain(Chart2D& c, const std::vector<double>& ys, double xmax)
{
    c.setSize({400, 300});
    c.setSeriesCount(1);
    ChartSeries& s = c.series(1);
    s.setImplicitX(true);
    s.setYValues(ys.data(), int(ys.size()));
    s.setLine({LineSolid, QColor(255, 0, 0), 1});
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(xmax);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    return c;
}

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// Whether any pixel of column x (rows y0..y1) is red.
bool redInColumn(const QImage& img, int x, int y0, int y1)
{
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        if (isRed(img.pixel(x, y)))
            return true;
    return false;
}

// Whether (x, y) or a pixel next to it is red (aliased lines round to either side).
bool redNear(const QImage& img, QPointF at)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (isRed(img.pixel(int(std::floor(at.x())) + dx, int(std::floor(at.y())) + dy)))
                return true;
    return false;
}

} // namespace

TEST(ChartRender, LineAtKnownValueAndGapAtHole)
{
    Chart2D c;
    std::vector<double> ys(101, 25.0);
    for (int i = 40; i <= 60; ++i)
        ys[i] = 75.0;
    ys[50] = Hole;
    plain(c, ys, 100);
    const QImage& img = c.image();
    const QRect pr = c.plotRect();
    QPointF p25, p75, hole;
    c.dataToPixel(20, 25, p25);
    c.dataToPixel(45, 75, p75);
    c.dataToPixel(50, 75, hole);
    const int row25 = int(std::nearbyint(p25.y()));
    EXPECT_TRUE(redNear(img, p25));
    EXPECT_FALSE(redInColumn(img, int(p25.x()), pr.top(), row25 - 2)); // nothing above the line
    EXPECT_TRUE(redNear(img, p75));
    // The hole at X = 50 leaves the column around it empty from top to bottom.
    EXPECT_FALSE(redInColumn(img, int(std::nearbyint(hole.x())), pr.top(), pr.top() + pr.height() - 1));
    QPointF p49;
    c.dataToPixel(49, 75, p49);
    EXPECT_TRUE(redNear(img, p49 - QPointF(1, 0)));
}

TEST(ChartRender, DecimationKeepsSpikes)
{
    // 200,000 points into a few hundred columns: a single-point spike must survive.
    Chart2D c;
    std::vector<double> ys(200000, 10.0);
    ys[123457] = 90.0;
    ys[123458] = Hole; // and a hole right after it
    plain(c, ys, 199999);
    const QImage& img = c.image();
    QPointF spike;
    c.dataToPixel(123457, 90, spike);
    EXPECT_TRUE(redNear(img, spike));
}

TEST(ChartRender, DecimatedColumnsCoverTheirPoints)
{
    // 20,000 points of a random walk in about 340 columns: each pixel column shows every row its
    // points reach, and nothing beyond what the line to its neighbours can reach.
    Chart2D c;
    std::vector<double> ys(20000);
    unsigned r = 12345;
    double v = 50;
    for (double& y : ys) {
        r = r * 1103515245u + 12345u;
        v = std::clamp(v + (int(r >> 16) % 7 - 3) * 0.8, 2.0, 98.0);
        y = v;
    }
    plain(c, ys, 19999);
    const QImage& img = c.image();
    const QRect pr = c.plotRect();
    std::map<int, std::pair<double, double>> rows; // column -> (top, bottom) of its points
    for (int i = 0; i < int(ys.size()); ++i) {
        QPointF q;
        c.dataToPixel(i, ys[i], q);
        auto [it, fresh] = rows.try_emplace(int(std::floor(q.x())), q.y(), q.y());
        it->second.first = std::min(it->second.first, q.y());
        it->second.second = std::max(it->second.second, q.y());
    }
    int compared = 0;
    for (int x = pr.left() + 2; x < pr.left() + pr.width() - 2; ++x) {
        int top = -1, bottom = -1;
        for (int y = pr.top(); y < pr.top() + pr.height(); ++y)
            if (isRed(img.pixel(x, y))) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        const auto own = rows.at(x);
        const double reachTop = std::min({rows.at(x - 1).first, own.first, rows.at(x + 1).first});
        const double reachBottom = std::max({rows.at(x - 1).second, own.second, rows.at(x + 1).second});
        // One pixel of slack: the aliased painter rounds the ends of segments either way.
        EXPECT_LE(top, own.first + 2) << x;
        EXPECT_GE(bottom, own.second - 2) << x;
        EXPECT_GE(top, reachTop - 2) << x;
        EXPECT_LE(bottom, reachBottom + 2) << x;
        ++compared;
    }
    EXPECT_GT(compared, 200);
}

TEST(ChartRender, SwappedAxesDrawTheValueHorizontally)
{
    Chart2D c;
    plain(c, std::vector<double>(11, 60.0), 10);
    c.setSwapped(true);
    const QImage& img = c.image();
    QPointF a, b;
    c.dataToPixel(5, 60, a);
    c.dataToPixel(5, 20, b);
    EXPECT_TRUE(redNear(img, a));
    EXPECT_FALSE(redNear(img, b));
}

TEST(ChartRender, ExcludedAndHiddenSeriesAreNotDrawn)
{
    for (int state : {Hide, Exclude}) {
        Chart2D c;
        plain(c, std::vector<double>(11, 50.0), 10);
        c.series(1).setDisplay(state);
        const QImage& img = c.image();
        QPointF a;
        c.dataToPixel(5, 50, a);
        EXPECT_FALSE(redNear(img, a));
    }
}

// An axis in the chart area's own colour (the multi-scale panel stands in for the Y axis) keeps
// its place but draws neither line nor labels: the strip beside the plot is bare, also above
// the plot where the top label's half would reach out.
TEST(ChartRender, AnAxisInTheChartAreasColourDrawsNoLabel)
{
    Chart2D c;
    plain(c, {10, 90, 50}, 2);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(3.1e8);
    c.axis(AxisId::Y).setNumberFormat(QStringLiteral("0.0E+0"));
    c.axis(AxisId::Y).setTitle(QStringLiteral("Scale"));
    auto inkBesideThePlot = [&c] {
        const QImage& img = c.image();
        const QRect area = c.chartAreaRect(), plot = c.plotRect();
        int ink = 0;
        // Down to the plot's foot (the time axis's labels lie below it).
        for (int y = area.top(); y < plot.bottom(); ++y)
            for (int x = area.left(); x < plot.left() - 2; ++x)
                ink += qGray(img.pixel(x, y)) < 150 ? 1 : 0;
        return ink;
    };
    ASSERT_GT(inkBesideThePlot(), 50) << "labels and title drawn";
    const QRect plotBefore = c.plotRect();
    c.axis(AxisId::Y).setLineColor(c.chartAreaBackground());
    EXPECT_EQ(inkBesideThePlot(), 0);
    EXPECT_EQ(c.plotRect(), plotBefore) << "the axis keeps its place";
}

TEST(ChartRender, SymbolsAndPointStyles)
{
    Chart2D c;
    plain(c, std::vector<double>(11, 50.0), 10);
    c.series(1).setLine({LineNone, Qt::red, 1});
    c.series(1).setSymbol({SymbolBox, QColor(0, 0, 255), 7});
    PointStyle ps;
    ps.symbol = {SymbolBox, QColor(0, 200, 0), 9};
    c.series(1).setPointStyle(4, ps);
    const QImage& img = c.image();
    QPointF a, b;
    c.dataToPixel(2, 50, a);
    c.dataToPixel(3, 50, b);
    EXPECT_EQ(QColor(img.pixel(a.toPoint())), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(b.toPoint())), QColor(0, 200, 0)); // the point's style replaces the symbol
}

// One symbol a pixel: points that come back to a pixel a symbol of their series stands on
// already (here every other point, the ones between on another pixel) stamp nothing more, which
// a translucent symbol shows. The same picture as the points' first visits alone.
TEST(ChartRender, PointsBackOnAPixelStampNoSecondSymbol)
{
    auto draw = [](const std::vector<double>& ys) {
        Chart2D c;
        plain(c, ys, 1e6); // every point in the plot's first pixel column
        c.series(1).setLine({LineNone, Qt::red, 1});
        c.series(1).setSymbol({SymbolBox, QColor(0, 0, 255, 90), 5});
        return std::pair(c.image().copy(), c.plotRect());
    };
    const auto [once, plot] = draw({30, 70});
    const auto [back, plotBack] = draw({30, 70, 30, 70, 30, 70});
    ASSERT_EQ(plot, plotBack);
    int differ = 0, ink = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.left() + 8; ++x) {
            differ += once.pixel(x, y) != back.pixel(x, y);
            ink += QColor(once.pixel(x, y)).blue() > QColor(once.pixel(x, y)).red() + 40;
        }
    EXPECT_GT(ink, 10) << "the symbols drawn";
    EXPECT_EQ(differ, 0);
}

TEST(ChartRender, OverlaysDoNotRedrawSeries)
{
    Chart2D c;
    plain(c, std::vector<double>(11, 50.0), 10);
    QSignalSpy overlay(&c, &Chart2D::overlayChanged), repaint(&c, &Chart2D::repaintNeeded);
    const QImage base = c.image();
    const long long renders = c.renderCount();
    const QRect pr = c.plotRect();
    const QRect band(pr.left() + 10, pr.top() + 10, 50, 40);
    c.setBand(band);
    c.marker("X")->setValue(7);
    c.marker("x")->setShown(true);
    c.setMarkLines({OverlayStroke{QPolygon({QPoint(5, 5), QPoint(5, 50)}), QColor(0, 255, 0), 1}});
    EXPECT_EQ(repaint.count(), 0);
    EXPECT_GE(overlay.count(), 3);

    QImage shown = c.image().copy();
    {
        QPainter p(&shown);
        c.paintOverlays(p);
    }
    EXPECT_EQ(c.renderCount(), renders);
    // Inside the band the colours are inverted; outside they are untouched.
    const QPoint in = band.center();
    EXPECT_EQ(shown.pixel(in) & 0xffffff, ~base.pixel(in) & 0xffffff);
    EXPECT_EQ(shown.pixel(band.right() + 20, band.center().y()), base.pixel(band.right() + 20, band.center().y()));
    QPointF m;
    c.dataToPixel(7, 90, m);
    EXPECT_TRUE(redNear(shown, m));
    EXPECT_EQ(QColor(shown.pixel(5, 20)), QColor(0, 255, 0));
    c.clearBand();
    EXPECT_TRUE(c.band().isNull());
}

TEST(ChartRender, RenderToAnyPainter)
{
    Chart2D c;
    plain(c, std::vector<double>(11, 50.0), 10);
    c.header().setText("Title");
    c.header().setShown(true);
    QImage img(c.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        c.render(p);
    }
    EXPECT_EQ(img, c.image().convertToFormat(QImage::Format_RGB32));
}

// A change of labels' own settings draws again only the labels it covers, over the image kept
// from under the labels: the picture is pixel for pixel the one a whole redraw gives, for moves,
// colours, texts, borders, fills, rotation, lines to points, hiding and showing, labels over
// each other, after values were appended, and for many changes at once (drawn whole).
TEST(ChartRender, LabelChangesDrawTheSamePictureAsAWholeRedraw)
{
    std::vector<double> ys(2000);
    for (size_t i = 0; i < ys.size(); ++i)
        ys[i] = 50 + 40 * std::sin(double(i) * 0.01);
    Chart2D c;
    plain(c, ys, 1999);
    c.setSize({700, 420});
    for (int i = 0; i < 120; ++i) {
        ChartLabel& l = c.addLabel(QStringLiteral("L%1").arg(i));
        l.setAttachMethod(i % 3 == 0 ? AttachDataIndex : AttachDataCoord);
        l.setAttachSeries(1);
        l.setAttachPoint(1 + i * 16);
        l.setAttachDataX(i * 16.5);
        l.setAttachDataY(10 + (i * 37) % 80);
        l.setText(i % 5 == 0 ? QStringLiteral("two\nlines %1").arg(i) : QStringLiteral("label %1").arg(i));
        l.setConnected(i % 4 == 0);
        l.setOffset(i % 4 == 0 ? 25 : 0);
        l.setAnchor(i % 4 == 0 ? AnchorNorth : AnchorAuto);
        l.setRotation(i % 11 == 0 ? 2 : i % 13 == 0 ? 3 : 1);
        l.setBorderType(i % 6 == 0 ? 1 : BorderNone);
        l.setBorderWidth(1 + i % 3);
        l.setBackground(i % 7 == 0 ? QColor(255, 255, 200) : QColor(Qt::transparent));
        l.setForeground(QColor::fromHsv((i * 29) % 360, 220, 160));
        l.setFont(ChartFont{QStringLiteral("Sans Serif"), 8.0 + i % 5, i % 2 == 0, i % 3 == 0});
    }
    auto whole = [&] {
        const QImage patched = c.image().copy();
        c.refresh();
        return patched == c.image();
    };
    ASSERT_FALSE(c.image().isNull());
    const std::function<void()> edits[] = {
        [&] { c.label(5).setForeground(Qt::red); },
        [&] { c.label(8).setAttachDataX(700); },
        [&] { c.label(9).setText(QStringLiteral("a much longer text than before")); },
        [&] { c.label(12).setShown(false); },
        [&] { c.label(12).setShown(true); },
        [&] { c.label(13).setRotation(1); },
        [&] { c.label(16).setAttachPoint(1990); }, // a line to its point across the chart
        [&] { c.label(20).setBorderType(1); c.label(20).setBorderWidth(3); },
        [&] { c.label(21).setBackground(QColor(200, 230, 255)); },
        [&] { c.label(30).setAttachDataX(c.label(31).attachDataX()); c.label(30).setAttachDataY(c.label(31).attachDataY()); },
        [&] { c.label(33).setAttachDataY(1e6); }, // far above the plot
        [&] { c.label(1).setConnected(false); },
    };
    for (size_t k = 0; k < std::size(edits); ++k) {
        const long long before = c.renderCount();
        {
            ChartBatch batch(c);
            edits[k]();
        }
        const QImage patched = c.image().copy();
        EXPECT_EQ(c.renderCount(), before) << "edit " << k << ": only the labels drawn again";
        c.refresh();
        EXPECT_TRUE(patched == c.image()) << "edit " << k;
    }
    // After values were appended onto the image, and with many labels changed at once.
    c.series(1).setLastShown(1500);
    c.image();
    c.appendShown(1, 300);
    c.label(40).setForeground(Qt::blue);
    EXPECT_TRUE(whole());
    {
        ChartBatch batch(c);
        for (int i = 1; i <= 100; ++i)
            c.label(i).setAttachDataY(c.label(i).attachDataY() + 3);
    }
    EXPECT_TRUE(whole());
}

TEST(ChartWidget, PaintsAndForwardsMouse)
{
    ChartWidget w(1);
    w.resize(400, 300);
    plain(w.chart(), std::vector<double>(11, 50.0), 10);
    EXPECT_EQ(w.chart().size(), QSize(400, 300));
    QSignalSpy down(&w.chart(), &Chart2D::mouseDown), click(&w.chart(), &Chart2D::clicked);
    w.show();
    QTest::mouseClick(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 120));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0], (QList<QVariant>{1, 1, 1, 100, 120}));
    EXPECT_EQ(click.count(), 1);
    const QImage g = w.grab().toImage();
    QPointF a;
    w.chart().dataToPixel(5, 50, a);
    EXPECT_TRUE(redNear(g, a));
}

TEST(ChartRender, TheXMarkerIsASpokeOnTheCircularChart)
{
    Chart2D c;
    c.setSize({400, 400});
    c.setChartType(Polar);
    c.setSeriesCount(1);
    std::vector<double> ys(360, 50.0);
    c.series(1).setImplicitX(true);
    c.series(1).setYValues(ys.data(), int(ys.size()));
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    c.marker("X")->setValue(90);
    c.marker("X")->setShown(true);
    QImage shown = c.image().copy();
    {
        QPainter p(&shown);
        c.paintOverlays(p);
    }
    // Half way out along the spoke at 90 degrees the marker's colour shows.
    QPointF inner, outer;
    ASSERT_TRUE(c.dataToPixel(90, 25, inner));
    ASSERT_TRUE(c.dataToPixel(90, 75, outer));
    EXPECT_TRUE(redNear(shown, inner)) << inner.x() << "," << inner.y();
    EXPECT_TRUE(redNear(shown, outer)) << outer.x() << "," << outer.y();
}

TEST(ChartRender, TheCircularChartKeepsItsTracesInsideTheRimAndItsRimLabelsInsideTheChart)
{
    // A chart lower than wide, so that the circle reaches the top and bottom insets, and narrow
    // enough that the labels at 90 and 270 degrees need the side insets too.
    Chart2D c;
    c.setSize({300, 240});
    c.setChartType(Polar);
    c.legend().setShown(false);
    c.setSeriesCount(1);
    // Half the turn above the axis's maximum.
    std::vector<double> ys(360);
    for (int a = 0; a < 360; ++a)
        ys[size_t(a)] = a < 180 ? 60.0 : 160.0;
    c.series(1).setImplicitX(true);
    c.series(1).setYValues(ys.data(), int(ys.size()));
    c.series(1).setLine({LineSolid, QColor(255, 0, 0), 2});
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    ChartAxis& x = c.axis(AxisId::X);
    x.setAnnotationMethod(AnnotateValueLabels);
    for (int a = 0; a < 360; a += 45)
        x.addValueLabel(a, QStringLiteral("0:%1:00").arg(a / 4 + 10));
    const QImage img = c.image();
    QPointF centre, rim;
    ASSERT_TRUE(c.dataToPixel(0, 0, centre));
    ASSERT_TRUE(c.dataToPixel(0, 100, rim));
    const double radius = std::hypot(rim.x() - centre.x(), rim.y() - centre.y());
    // Nothing red beyond the rim; the trace inside shows.
    int outside = 0;
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px)
            if (std::hypot(px + 0.5 - centre.x(), py + 0.5 - centre.y()) > radius + 3 && isRed(img.pixel(px, py)))
                ++outside;
    EXPECT_EQ(outside, 0);
    QPointF inner;
    ASSERT_TRUE(c.dataToPixel(90, 60, inner));
    EXPECT_TRUE(redNear(img, inner));
    // The labels around the rim lie whole inside the chart: its outermost pixels are the
    // chart's background.
    const QRgb bg = img.pixel(0, 0);
    int onEdge = 0;
    for (int px = 0; px < img.width(); ++px)
        onEdge += (img.pixel(px, 0) != bg) + (img.pixel(px, img.height() - 1) != bg);
    for (int py = 0; py < img.height(); ++py)
        onEdge += (img.pixel(0, py) != bg) + (img.pixel(img.width() - 1, py) != bg);
    EXPECT_EQ(onEdge, 0);
    // And every label's text shows: dark pixels beyond the rim at each label's angle.
    for (const ValueLabel& l : x.valueLabels()) {
        QPointF at;
        ASSERT_TRUE(c.dataToPixel(l.value, 100, at));
        const double dx = (at.x() - centre.x()) / radius, dy = (at.y() - centre.y()) / radius;
        int dark = 0; // within 12 degrees of its direction, beyond the rim
        for (int py = 0; py < img.height(); ++py)
            for (int px = 0; px < img.width(); ++px) {
                const double vx = px + 0.5 - centre.x(), vy = py + 0.5 - centre.y(), len = std::hypot(vx, vy);
                if (len > radius + 3 && (vx * dx + vy * dy) / len > std::cos(12 * M_PI / 180) && qGray(img.pixel(px, py)) < 100)
                    ++dark;
            }
        EXPECT_GT(dark, 0) << l.text.toStdString();
    }
}

// The annotation angle turns the labels of the upright axes (Y and Y2) as it turns the time
// labels: at 0, 45 and 90 degrees the labels stand beside their axes, turned (narrower across
// the axis the more they turn), never over the plot and never cut at the chart area's edges;
// the axis margins make the room.
TEST(ChartRender, TheAnnotationAngleTurnsTheLabelsOfTheUprightAxes)
{
    struct Ink {
        QRect left, right; // the labels' ink beside the plot, on the Y and the Y2 side
        int insidePlot = 0;
        bool atAreaEdge = false;
    };
    auto inkAt = [](double angle) {
        Chart2D c;
        plain(c, {10, 90, 50}, 2);
        c.setSize({500, 400});
        for (AxisId id : {AxisId::Y, AxisId::Y2}) {
            ChartAxis& a = c.axis(id);
            a.setShown(true);
            a.setMin(0);
            a.setMax(500000);
            a.setLabelSpacing(100000);
            a.setLabelRotation(angle);
        }
        c.axis(AxisId::X).setShown(false);
        const QImage img = c.image().copy();
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
            img.save(dir + QStringLiteral("/chart_ylabels_%1.png").arg(int(angle)));
        const QRect area = c.chartAreaRect(), plot = c.plotRect();
        Ink ink;
        // Inside the chart area's border, whose lines stand on its edges.
        const QRect inside = area.adjusted(1, 1, -1, -1);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qGray(p) >= 150 || isRed(p))
                    continue;
                if (plot.adjusted(1, 1, -1, -1).contains(x, y)) {
                    ++ink.insidePlot;
                    continue;
                }
                // The axis lines and ticks stand within a few pixels of the plot's sides.
                if (x < plot.left() - 8)
                    ink.left |= QRect(x, y, 1, 1);
                else if (x > plot.right() + 8)
                    ink.right |= QRect(x, y, 1, 1);
                else
                    continue;
                if (x == inside.left() || x == inside.right() || y == inside.top() || y == inside.bottom())
                    ink.atAreaEdge = true;
            }
        return ink;
    };
    const Ink level = inkAt(0), half = inkAt(45), upright = inkAt(90);
    for (const Ink* i : {&level, &half, &upright}) {
        ASSERT_FALSE(i->left.isEmpty());
        ASSERT_FALSE(i->right.isEmpty());
        EXPECT_EQ(i->insidePlot, 0) << "no label over the plot";
        EXPECT_FALSE(i->atAreaEdge) << "no label cut at the chart area's edge";
    }
    // "500000" turned upright takes about a line's height across the axis.
    EXPECT_LT(upright.left.width(), level.left.width() * 6 / 10);
    EXPECT_LT(upright.right.width(), level.right.width() * 6 / 10);
    EXPECT_LT(half.left.width(), level.left.width());
    EXPECT_GT(half.left.width(), upright.left.width());
}

// A tick never touches its label, on the left axis nor on the right one (double scale): on a
// scale across zero, "10" beside a tick that touched it would read as "-10". Between the tick's
// end and the label's first ink stand the same light pixels on both sides.
TEST(ChartRender, ATickStandsApartFromItsLabelOnEitherAxis)
{
    Chart2D c;
    plain(c, {10, 90, 50}, 2);
    c.setSize({500, 400});
    for (AxisId id : {AxisId::Y, AxisId::Y2}) {
        ChartAxis& a = c.axis(id);
        a.setShown(true);
        a.setMin(-20);
        a.setMax(20);
        a.setLabelSpacing(10);
        a.setTickSpacing(10);
    }
    c.axis(AxisId::X).setShown(false);
    const QImage img = c.image().copy();
    const QRect plot = c.plotRect();
    const auto dark = [&img](int x, int y) { return qGray(img.pixel(x, y)) < 150 && !isRed(img.pixel(x, y)); };
    const int band = QFontMetrics(c.axis(AxisId::Y).labelFont()).height() / 2;
    // The light pixels between the end of the tick near row `y` and the first ink of its label in
    // any of the label's rows, going out from the axis line's outer pixel `line` by `step` (-1 on
    // the left, +1 on the right).
    const auto gap = [&](int y, int line, int step) {
        int row = y - 2;
        while (row <= y + 2 && !dark(line + step, row))
            ++row; // the tick's own row: ink just beyond the line
        if (row > y + 2)
            return -1;
        int end = line + step;
        while (dark(end + step, row))
            end += step;
        for (int d = 1; d < 40; ++d)
            for (int r = y - band; r <= y + band; ++r)
                if (dark(end + step * d, r))
                    return d - 1;
        return -1;
    };
    const int lw = c.axis(AxisId::Y).lineWidth();
    ASSERT_EQ(c.axis(AxisId::Y2).lineWidth(), lw);
    int rows = 0;
    for (const double v : {-10.0, 0.0, 10.0}) {
        SCOPED_TRACE(v);
        const int y = int(std::lround(plot.top() + (20 - v) / 40 * plot.height()));
        const int left = gap(y, plot.left() - lw, -1), right = gap(y, plot.left() + plot.width() + lw - 1, 1);
        EXPECT_GE(left, 2);
        EXPECT_GE(right, 2);
        // "0" stands alike on both sides of its box: the same gap on either side.
        if (v == 0) {
            EXPECT_EQ(left, right);
        }
        ++rows;
    }
    EXPECT_EQ(rows, 3);
}
