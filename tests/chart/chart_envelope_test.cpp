// The min/max envelope of a series: its column extremes against a plain walk over the values,
// and the pictures it draws against the ones drawn from every value.
#include "platform/chart/chart2d.h"
#include "platform/chart/chartrender.h"
#include "platform/chart/charttiles.h"
#include "tests/support/chartseries.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>

using namespace chart;

namespace {

using testsupport::VectorSource;

enum class Shape { Walk, Sine, Steps };

std::vector<double> makeValues(Shape shape, int n, int holeEvery, int holeRun, unsigned seed, double base = 50)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> v(static_cast<size_t>(n));
    double w = base;
    for (int i = 0; i < n; ++i) {
        switch (shape) {
        case Shape::Walk: w = std::clamp(w + noise(rng), 1.0, 99.0); break;
        case Shape::Sine: w = base + 40 * std::sin(i * 0.05) + noise(rng) * 0.3; break;
        case Shape::Steps: w = double(10 + 10 * ((i / 37) % 8)); break;
        }
        v[size_t(i)] = w;
        if (holeEvery > 0 && i % holeEvery >= holeEvery - holeRun)
            v[size_t(i)] = (i % 2) ? Hole : std::numeric_limits<double>::quiet_NaN();
    }
    return v;
}

struct Scene {
    const char* name;
    int points;
    Shape shape;
    int holeEvery, holeRun;
    bool swapped = false;
    bool logY = false;
    int chartType = Plot;
    LineStyle pen = {LineSolid, QColor(200, 0, 0), 1};
    double zoomFrom = -1, zoomTo = -1; // X range; -1: the whole series
    bool reversedX = false;
};

void setUp(Chart2D& c, const Scene& sc, bool viaSource)
{
    c.setSize({420, 260});
    c.setChartType(sc.chartType);
    c.setSeriesCount(3);
    for (int s = 1; s <= 3; ++s) {
        std::vector<double> v = makeValues(sc.shape, sc.points, sc.holeEvery, sc.holeRun, unsigned(s * 17), 20.0 * s);
        ChartSeries& se = c.series(s);
        if (sc.chartType == Polar) {
            std::vector<double> x(v.size());
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = double(i) * 360.0 / double(x.size());
            se.setXValues(x.data(), int(x.size()));
        } else {
            se.setImplicitX(true);
        }
        if (viaSource)
            se.setYSource(std::make_shared<VectorSource>(v));
        else
            se.setYValues(v.data(), int(v.size()));
        LineStyle pen = sc.pen;
        pen.color = QColor(60 * s, 200 - 60 * s, 30 * s);
        se.setLine(pen);
    }
    c.setSwapped(sc.swapped);
    c.axis(AxisId::Y).setLogarithmic(sc.logY);
    c.axis(AxisId::X).setReversed(sc.reversedX);
    if (sc.chartType != Polar) {
        c.axis(AxisId::X).setMin(sc.zoomFrom >= 0 ? sc.zoomFrom : 0);
        c.axis(AxisId::X).setMax(sc.zoomTo >= 0 ? sc.zoomTo : sc.points - 1);
    }
}

QImage draw(const Scene& sc, DecimationMode mode, bool viaSource)
{
    setDecimationMode(mode);
    Chart2D c;
    setUp(c, sc, viaSource);
    QImage img = c.image().copy();
    setDecimationMode(DecimationMode::Envelope);
    return img;
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Pixels of the series' own colours (anything but the chart's white and black and greys).
int linePixels(const QImage& a)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            n += !(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    return n;
}

// Drawn without the chart's caches: point by point, onto a painter of its own.
QImage freshPicture(const Chart2D& c)
{
    setDecimationMode(DecimationMode::Points);
    QImage img(c.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    c.render(p);
    setDecimationMode(DecimationMode::Envelope);
    return img;
}

// Drawn by the painter alone: onto an image the chart does not write into itself.
QImage painterPicture(const Chart2D& c)
{
    QImage painted(c.size(), QImage::Format_RGB32);
    {
        QPainter p(&painted);
        c.render(p);
    }
    return painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A solid line is the painter's pixel for pixel; a shifted or reversed dash pattern would move
// whole dashes, far more than the few pixels a dash may end apart.
void expectAsPainted(const QImage& batch, const QImage& plain, int pattern, int lit)
{
    if (pattern == LineSolid)
        EXPECT_EQ(differingPixels(batch, plain), 0);
    else
        EXPECT_LE(differingPixels(batch, plain), lit / 50) << lit;
}

// The most colours seen in one block of 64 x 64 pixels of the plot area.
int mostColoursInABlock(const QImage& img, const QRect& plot)
{
    int most = 0;
    for (int by = plot.top(); by <= plot.bottom(); by += 64)
        for (int bx = plot.left(); bx <= plot.right(); bx += 64) {
            std::set<QRgb> colours;
            for (int y = by; y < std::min(by + 64, img.height()); ++y)
                for (int x = bx; x < std::min(bx + 64, img.width()); ++x)
                    colours.insert(img.pixel(x, y));
            most = std::max(most, int(colours.size()));
        }
    return most;
}

} // namespace

TEST(ChartEnvelope, SpanEqualsAPlainWalkOverTheValues)
{
    // Ranges of every length and alignment over values with single holes, NaN, long hole runs
    // and a series that is all holes.
    struct Case {
        int n, holeEvery, holeRun;
    };
    for (const Case& k : {Case{1, 0, 0}, Case{31, 0, 0}, Case{1000, 7, 1}, Case{5000, 300, 200}, Case{70000, 1000, 3},
                          Case{4000, 1, 1}}) {
        const std::vector<double> v = makeValues(Shape::Walk, k.n, k.holeEvery, k.holeRun, 5);
        for (bool viaSource : {false, true}) {
            ChartSeries se;
            se.setImplicitX(true);
            if (viaSource)
                se.setYSource(std::make_shared<VectorSource>(v));
            else
                se.setYValues(v.data(), k.n);
            std::mt19937 rng(3);
            for (int t = 0; t < 400; ++t) {
                int i = int(rng() % unsigned(k.n)), j = int(rng() % unsigned(k.n));
                if (t % 3 == 0)
                    j = std::min(k.n - 1, i + int(rng() % 97));
                if (i > j)
                    std::swap(i, j);
                double lo = std::numeric_limits<double>::infinity(), hi = -lo;
                int first = -1, last = -1;
                for (int q = i; q <= j; ++q) {
                    if (isHole(v[size_t(q)]))
                        continue;
                    lo = std::min(lo, v[size_t(q)]);
                    hi = std::max(hi, v[size_t(q)]);
                    if (first < 0)
                        first = q;
                    last = q;
                }
                const ChartSeries::Span sp = se.span(i, j);
                ASSERT_EQ(sp.first, first) << k.n << " " << i << ".." << j;
                ASSERT_EQ(sp.last, last) << k.n << " " << i << ".." << j;
                if (first >= 0) {
                    ASSERT_EQ(sp.lo, lo) << k.n << " " << i << ".." << j;
                    ASSERT_EQ(sp.hi, hi) << k.n << " " << i << ".." << j;
                }
            }
        }
    }
}

TEST(ChartEnvelope, IsSmallAndFollowsWrites)
{
    std::vector<double> v = makeValues(Shape::Sine, 100000, 0, 0, 9);
    ChartSeries se;
    se.setImplicitX(true);
    se.setYSource(std::make_shared<VectorSource>(v));
    se.prepare();
    // No copy of the values; the envelope a few percent of 8 bytes a value.
    EXPECT_LE(se.memoryBytes(), v.size() * 8 / 12);
    EXPECT_EQ(se.yValues(), v);
    // A write copies the values in, and the envelope follows it.
    se.setY(5001, 1000.0);
    EXPECT_EQ(se.span(0, 99999).hi, 1000.0);
    EXPECT_EQ(se.span(0, 99999).lo, *std::min_element(v.begin(), v.end()));
    EXPECT_EQ(se.y(5001), 1000.0);
    EXPECT_EQ(se.y(5000), v[4999]);
}

// The envelope and the statistics worked out from one read of the values equal the ones the two
// separate passes give, bit for bit: lengths around the block and chunk sizes, holes and NaN,
// negative values and zeros, odd and even counts, and a stop asked for half-way.
TEST(ChartEnvelope, OneReadGivesTheEnvelopeAndStatisticsOfTwo)
{
    struct Case {
        int n, holeEvery, holeRun;
        Shape shape;
        double base;
    };
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const Case& k : {Case{1, 0, 0, Shape::Walk, 50}, Case{32, 0, 0, Shape::Steps, 50}, Case{33, 5, 2, Shape::Walk, 50},
                          Case{8191, 0, 0, Shape::Sine, 0}, Case{8192, 100, 100, Shape::Sine, -20},
                          Case{8193, 0, 0, Shape::Steps, 50}, Case{70001, 1000, 3, Shape::Sine, 1e9},
                          Case{4000, 1, 1, Shape::Walk, 50}}) {
        SCOPED_TRACE(k.n);
        const std::vector<double> v = makeValues(k.shape, k.n, k.holeEvery, k.holeRun, 11, k.base);
        ChartSeries apart, joint;
        for (ChartSeries* se : {&apart, &joint}) {
            se->setImplicitX(true);
            se->setYSource(std::make_shared<VectorSource>(v));
        }
        ASSERT_TRUE(apart.prepare());
        ASSERT_TRUE(apart.prepareStats());
        ASSERT_TRUE(joint.prepareAll());
        ASSERT_EQ(joint.envelope().levels(), apart.envelope().levels());
        for (int l = 0; l < apart.envelope().levels(); ++l) {
            EXPECT_EQ(joint.envelope().minIndex(l), apart.envelope().minIndex(l)) << "level " << l;
            EXPECT_EQ(joint.envelope().maxIndex(l), apart.envelope().maxIndex(l)) << "level " << l;
        }
        const SeriesStats a = apart.stats(), j = joint.stats();
        EXPECT_EQ(j.count, a.count);
        for (int kind = StatMax; kind <= StatMedian; ++kind)
            EXPECT_TRUE(same(statValue(j, kind), statValue(a, kind)))
                << "kind " << kind << ": " << statValue(j, kind) << " vs " << statValue(a, kind);
        const ChartSeries::Extents& ea = apart.extents(nullptr);
        const ChartSeries::Extents& ej = joint.extents(nullptr);
        EXPECT_EQ(ej.any, ea.any);
        EXPECT_TRUE(same(ej.ymin, ea.ymin) && same(ej.ymax, ea.ymax));

        // Stopped half-way: nothing is kept, and a later call works everything out.
        if (k.n > 8192) {
            ChartSeries stopped;
            stopped.setImplicitX(true);
            stopped.setYSource(std::make_shared<VectorSource>(v));
            int polls = 0;
            EXPECT_FALSE(stopped.prepareAll([&] { return ++polls < 2; }));
            EXPECT_TRUE(stopped.prepareAll());
            EXPECT_TRUE(same(stopped.stats().median, a.median));
            EXPECT_EQ(stopped.envelope().minIndex(0), apart.envelope().minIndex(0));
        }
    }
}

TEST(ChartEnvelope, PicturesEqualThoseDrawnFromEveryValue)
{
    const LineStyle wide{LineSolid, Qt::red, 2};
    const LineStyle dashed{LineLongDash, Qt::red, 2};
    const LineStyle dotted{LineDotted, Qt::red, 1};
    const std::vector<Scene> scenes = {
        {"sparse with holes", 150, Shape::Walk, 20, 3},
        {"dense walk", 30000, Shape::Walk, 0, 0},
        {"dense sine with holes", 40000, Shape::Sine, 997, 5},
        {"long hole runs", 40000, Shape::Sine, 9000, 2500},
        {"NaN and holes at every other point", 20000, Shape::Walk, 2, 1},
        {"steps", 25000, Shape::Steps, 0, 0},
        {"swapped axes", 30000, Shape::Walk, 501, 2, true},
        {"log Y", 30000, Shape::Sine, 333, 1, false, true},
        {"log Y, sparse", 120, Shape::Sine, 0, 0, false, true},
        {"2 px pen", 30000, Shape::Sine, 0, 0, false, false, Plot, wide},
        {"2 px long dash", 30000, Shape::Sine, 1200, 4, false, false, Plot, dashed},
        {"dotted, sparse", 200, Shape::Walk, 0, 0, false, false, Plot, dotted},
        {"zoomed into the middle", 50000, Shape::Walk, 0, 0, false, false, Plot, wide, 20000, 26000},
        {"zoomed to a few points", 50000, Shape::Walk, 97, 1, false, false, Plot, dashed, 24990, 25030},
        {"reversed X", 30000, Shape::Walk, 0, 0, false, false, Plot, wide, -1, -1, true},
        {"circular display", 360, Shape::Sine, 40, 3, false, false, Polar, wide},
    };
    for (const Scene& sc : scenes) {
        SCOPED_TRACE(sc.name);
        const QImage env = draw(sc, DecimationMode::Envelope, false);
        ASSERT_GT(linePixels(env), 200); // the scene draws something
        EXPECT_EQ(differingPixels(env, draw(sc, DecimationMode::Scan, false)), 0);
        EXPECT_EQ(differingPixels(env, draw(sc, DecimationMode::Points, false)), 0);
        // Values read through a source draw the same picture.
        EXPECT_EQ(differingPixels(env, draw(sc, DecimationMode::Envelope, true)), 0);
    }
}

// The chart's image reuses its frame (backgrounds, grid, axes) and the series' pixel columns
// between paints; after every kind of change it must still equal a picture drawn afresh.
TEST(ChartEnvelope, RepaintsFromCachesEqualAFreshDrawing)
{
    const Scene sc{"walk crossing the plot's edges", 30000, Shape::Walk, 401, 3, false, false, Plot,
                   {LineSolid, QColor(200, 0, 0), 2}};
    Chart2D c;
    setUp(c, sc, true);
    // A narrow Y range so lines run along the plot's edges, where the axes lie over them.
    c.axis(AxisId::Y).setMin(30);
    c.axis(AxisId::Y).setMax(60);
    c.axis(AxisId::Y2).setShown(true);
    c.axis(AxisId::X).setLineWidth(3);
    c.axis(AxisId::Y).setGridShown(true);
    EXPECT_EQ(differingPixels(c.image(), freshPicture(c)), 0);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"refresh alone", [&] { c.refresh(); }},
        {"new values", [&] {
             c.series(2).setYSource(std::make_shared<VectorSource>(makeValues(Shape::Sine, 30000, 0, 0, 5, 45)));
             c.refresh();
         }},
        {"values written", [&] {
             // A flat stretch near the bottom of the series drawn last.
             const std::vector<double> flat(600, 31.0);
             c.series(3).setYValues(flat.data(), int(flat.size()), 24000);
             c.refresh();
         }},
        {"dashed pen", [&] { c.series(3).setLine({LineLongDash, QColor(0, 0, 200), 2}); }},
        {"pen colour", [&] { c.series(2).setLine({LineSolid, QColor(0, 150, 0), 2}); }},
        {"scrolled", [&] {
             c.axis(AxisId::X).setMin(5000);
             c.axis(AxisId::X).setMax(20000);
         }},
        {"Y scale", [&] { c.axis(AxisId::Y).setMax(90); }},
        {"axis title and header", [&] {
             c.axis(AxisId::Y).setTitle("Value");
             c.header().setText("Title");
             c.header().setShown(true);
         }},
        {"hidden series", [&] { c.series(1).setDisplay(Hide); }},
        {"resized", [&] { c.setSize({500, 300}); }},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        const QImage before = c.image().copy();
        st.change();
        const QImage after = c.image().copy();
        EXPECT_EQ(differingPixels(after, freshPicture(c)), 0);
        if (std::string(st.name) != "refresh alone" && after.size() == before.size()) {
            EXPECT_GT(differingPixels(after, before), 0); // the change shows
        }
    }
}

// Lines drawn straight into the chart's image (solid ones as pixel-column stretches, dashes down
// a dense line as one patterned run a column) must look as the painter draws the same runs on
// an image the chart does not write into: in both directions, for every dash pattern and pen
// width.
TEST(ChartEnvelope, PatternedDashRunsMatchDashesDrawnOneByOne)
{
    const int patterns[] = {LineSolid, LineLongDash, LineDotted, LineDashDot, LineDashDotDot};
    // Runs far longer than a dash; runs of a few dashes; a point or two a column with holes at
    // every other point (lines broken and taken up again in the same column).
    const struct {
        int points, holeEvery, holeRun;
    } densities[] = {{40000, 997, 5}, {2500, 997, 5}, {700, 2, 1}};
    for (const auto& dn : densities) {
        for (int pattern : patterns) {
            for (int width : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << dn.points << " points, pattern " << pattern << ", width " << width);
                const Scene sc{"sine", dn.points, Shape::Sine, dn.holeEvery, dn.holeRun, false, false, Plot,
                               {pattern, QColor(200, 0, 0), width}};
                Chart2D c;
                setUp(c, sc, false);
                const QImage batch = c.image().copy();
                const int lit = linePixels(batch);
                ASSERT_GT(lit, 500);
                expectAsPainted(batch, painterPicture(c), pattern, lit);
            }
        }
    }
    // A dense line whose X goes back and forth: the same pixel columns are crossed again and
    // again at other heights, as stretches apart from the column's first.
    for (int width : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "back and forth, width " << width);
        Chart2D c;
        c.setSize({420, 260});
        c.setSeriesCount(2);
        std::vector<double> x, y;
        for (int i = 0; i < 30000; ++i) {
            x.push_back(115 + 15 * std::sin(i * 0.002)); // sweeps left and right, a fraction of a pixel a step
            y.push_back(i * 0.003 + std::sin(i * 0.3));
        }
        for (int s = 1; s <= 2; ++s) {
            c.series(s).setXValues(x.data(), int(x.size()));
            c.series(s).setYValues(y.data(), int(y.size()));
            c.series(s).setLine({LineSolid, s == 1 ? QColor(200, 0, 0) : QColor(0, 0, 200), width});
        }
        c.axis(AxisId::X).setMin(99);
        c.axis(AxisId::X).setMax(131);
        const QImage batch = c.image().copy();
        ASSERT_GT(linePixels(batch), 500);
        EXPECT_EQ(differingPixels(batch, painterPicture(c)), 0);
    }
}

// Many dense lines over one another: the pixels each line still owns are written along the
// rows where they form bands and down the columns where they are steep, or gathered in tiles a
// block of 64 x 64 at a time (on processors that have the vector instructions; 31 colours a
// block, further ones the other way). Every way the picture must be the painter's. The chart's
// odd size leaves part blocks at its right and bottom edges, and it is wide and tall enough to be
// filled by several threads, in bands across.
TEST(ChartEnvelope, DenseBandsOfManyLinesMatchThePainter)
{
    struct Case {
        int pattern, width, points, series;
    };
    std::vector<Case> cases;
    for (int pattern : {LineSolid, LineLongDash})
        for (int width : {1, 2, 3})
            for (int points : {60000, 4000}) // full-height runs a column; steep slopes
                cases.push_back({pattern, width, points, 8});
    for (int pattern : {LineSolid, LineLongDash})
        cases.push_back({pattern, 1, 4000, 48}); // more colours in a block than the tiles take
    struct Restore {
        ~Restore() { setTiledFill(true); }
    } restore;
    for (bool tiled : {true, false}) {
        setTiledFill(tiled);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << (tiled ? "tiles" : "columns") << ", pattern " << k.pattern << ", width "
                                            << k.width << ", " << k.points << " points, " << k.series << " series");
            Chart2D c;
            c.setSize({601, 423});
            c.setSeriesCount(k.series);
            const double phase = k.series > 8 ? 0.13 : 0.4;
            for (int s = 1; s <= k.series; ++s) {
                std::vector<double> v(static_cast<std::size_t>(k.points));
                for (int i = 0; i < k.points; ++i)
                    v[std::size_t(i)] = (i % 97 == 0) ? Hole : 50 + 40 * std::sin(i * 0.05 + s * phase);
                c.series(s).setImplicitX(true);
                c.series(s).setYValues(v.data(), k.points);
                c.series(s).setLine({k.pattern, QColor::fromHsv(s * 40 % 360, 255, 100 + s * 3), k.width});
            }
            c.axis(AxisId::X).setMin(0);
            c.axis(AxisId::X).setMax(k.points - 1);
            const QImage batch = c.image().copy();
            const int lit = linePixels(batch);
            ASSERT_GT(lit, 20000);
            expectAsPainted(batch, painterPicture(c), k.pattern, lit);
            if (k.series > 31) { // a block with more line colours than the tiles take (and the frame's)
                EXPECT_GT(mostColoursInABlock(batch, c.plotRect()), 34);
            }
        }
    }
}

// A solid line's pixel stretches are kept for the next paint of the same values and view: a
// title, a colour or another series drawn again must reuse them rightly, a pen width or a view
// must not.
TEST(ChartEnvelope, KeptLineStretchesFollowWidthColourAndView)
{
    const Scene sc{"sine, long runs down a column", 6000, Shape::Sine, 0, 0, false, false, Plot,
                   {LineSolid, QColor(200, 0, 0), 1}};
    Chart2D c;
    setUp(c, sc, true);
    c.image();
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"title", [&] { c.header().setText("Kept"); c.header().setShown(true); }},
        {"width", [&] { c.series(2).setLine({LineSolid, QColor(0, 150, 0), 3}); }},
        {"colour", [&] { c.series(2).setLine({LineSolid, QColor(0, 0, 250), 3}); }},
        {"width back", [&] { c.series(2).setLine({LineSolid, QColor(0, 0, 250), 1}); }},
        {"dashed", [&] { c.series(2).setLine({LineLongDash, QColor(0, 0, 250), 2}); }},
        {"dashed colour", [&] { c.series(2).setLine({LineLongDash, QColor(250, 0, 250), 2}); }},
        // Another dashed line entered first numbers the patterns anew.
        {"other dashes first", [&] { c.series(1).setLine({LineDotted, QColor(0, 120, 120), 2}); }},
        {"first hidden", [&] { c.series(1).setDisplay(Hide); }},
        {"view", [&] { c.axis(AxisId::X).setMin(300); }},
        {"Y mapping", [&] { c.axis(AxisId::Y).setMax(200); }},
        {"values", [&] {
             const std::vector<double> flat(300, 55.0);
             c.series(2).setYValues(flat.data(), int(flat.size()), 900);
         }},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.name);
        c.refresh(); // drawn again here, so the stretches kept are this view's
        const QImage before = c.image().copy();
        st.change();
        const QImage after = c.image().copy();
        EXPECT_EQ(differingPixels(after, freshPicture(c)), 0);
        EXPECT_GT(differingPixels(after, before), 0);
    }
}
