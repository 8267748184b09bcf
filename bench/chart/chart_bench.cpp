// Chart drawing costs: full redraws with the program's own pens (1 px, 2 px, 2 px long dash) on
// random-walk data and on the dense sine of the generated files, at 1x to 64x the data, each
// printed beside the pixel floor measured in the same run (fill the chart's pixels and show
// them); then overlay moves and statistics of a long series. Prints its own figures.
// A full redraw here keeps the values and the view, so the lines' pixel stretches kept from the
// paint before are filled again; bench_interaction measures the zoom and scroll steps, where
// they are worked out anew from the envelopes.
#include "bench/common/benchsupport.h"

#include "platform/chart/chart2d.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

using namespace chart;
using Clock = BenchClock;

namespace {

constexpr QSize kSize(1600, 900);

// Values kept as floats outside the series, as a compact store keeps them.
class FloatSource : public SeriesSource {
public:
    explicit FloatSource(std::vector<float> v) : v_(std::move(v)) {}
    int size() const override { return int(v_.size()); }
    double at(int i) const override
    {
        const float f = v_[size_t(i)];
        return std::isnan(f) ? Hole : double(f);
    }
    void read(int first, int n, double* out) const override
    {
        for (int k = 0; k < n; ++k)
            out[k] = at(first + k);
    }

private:
    std::vector<float> v_;
};

enum class Shape { Walk, Sine };

std::shared_ptr<FloatSource> values(Shape shape, int series, int points)
{
    std::mt19937 rng(7u + unsigned(series));
    std::normal_distribution<double> noise(0, 1);
    std::vector<float> ys(static_cast<size_t>(points));
    double v = series * 8;
    for (int i = 0; i < points; ++i) {
        if (shape == Shape::Walk) {
            v += noise(rng) * 0.1;
            ys[size_t(i)] = (i % 100 == 37) ? NAN : float(v); // about 1 % holes
        } else {
            // The generated files: a sine a channel, every 97th sample a status word.
            v = 50.0 + 40.0 * std::sin(i * 0.01 + series * 0.07);
            ys[size_t(i)] = (i % 97 == 0) ? NAN : float(v);
        }
    }
    return std::make_shared<FloatSource>(std::move(ys));
}

void build(Chart2D& c, Shape shape, int series, int points)
{
    c.setSize(kSize);
    ChartBatch b(c);
    c.setSeriesCount(series);
    for (int s = 1; s <= series; ++s) {
        c.series(s).setImplicitX(true);
        c.series(s).setYSource(values(shape, s, points));
    }
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(points - 1);
}

// The program's pens: 1 px or 2 px, solid or (channels 13 to 24 in the program) long dash.
void setPens(Chart2D& c, int width, int pattern)
{
    for (int s = 1; s <= c.seriesCount(); ++s)
        c.series(s).setLine({pattern, QColor::fromHsv((s * 37) % 360, 255, 200), width});
}

// Median milliseconds of a full redraw shown on a window-sized surface (the machine may be
// shared, so several runs, after a few unmeasured ones).
double redrawMs(Chart2D& c, QImage& screen, int runs = 31)
{
    std::vector<double> t;
    c.image(); // warm caches (envelopes, extents, fonts)
    for (int r = 0; r < 3; ++r) {
        c.refresh();
        c.image(); // and the drawing threads' scratch memory
    }
    for (int r = 0; r < runs; ++r) {
        c.refresh();
        const auto t0 = Clock::now();
        const QImage& img = c.image();
        QPainter p(&screen);
        p.drawImage(0, 0, img);
        p.end();
        t.push_back(msSince(t0));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The pixel floor: fill the chart's pixels and show them, as a redraw at least must.
double floorMs(QImage& screen)
{
    return benchPixelFloor(screen, kSize, 31, [](int r) { return QColor(250, 250, 250 - r); });
}

void fullRedraws(QImage& screen)
{
    const int series = 10, base = 56250; // 64x is 36,000,000 values, the load limit
    const struct { int width, pattern; const char* name; } pens[] = {
        {1, LineSolid, "1 px"}, {2, LineSolid, "2 px"}, {2, LineLongDash, "2 px dash"}};
    for (Shape shape : {Shape::Walk, Shape::Sine}) {
        std::printf("%s, %d series, chart %dx%d (aim: <= 3x the floor, 64x within 2x of 1x):\n",
                    shape == Shape::Walk ? "random walk" : "dense sine", series, kSize.width(), kSize.height());
        double first[3] = {0, 0, 0};
        for (int scale : {1, 4, 16, 64}) {
            Chart2D c;
            const auto t0 = Clock::now();
            build(c, shape, series, base * scale);
            c.image();
            const double prep = msSince(t0);
            std::printf("  %2dx (%d points a series, set + first image %.0f ms):", scale, base * scale, prep);
            for (int k = 0; k < 3; ++k) {
                setPens(c, pens[k].width, pens[k].pattern);
                const double fl = floorMs(screen);
                const double ms = redrawMs(c, screen);
                if (scale == 1)
                    first[k] = ms;
                std::printf("  %s %.2f ms (floor %.2f, %.1fx; %.2fx of 1x)", pens[k].name, ms, fl, ms / fl,
                            ms / first[k]);
            }
            if (scale == 1) {
                // What the chart costs without its lines: axes, labels, grid.
                setPens(c, 1, LineNone);
                std::printf("  frame without lines %.2f ms", redrawMs(c, screen));
            }
            std::printf("\n");
        }
    }
    // A zoomed view (1,000 records) of the largest data.
    Chart2D c;
    build(c, Shape::Sine, series, base * 16);
    setPens(c, 2, LineLongDash);
    c.axis(AxisId::X).setMin(base * 8);
    c.axis(AxisId::X).setMax(base * 8 + 1000);
    const double fl = floorMs(screen);
    std::printf("  zoomed to 1,000 points, 2 px dash: %.2f ms (floor %.2f)\n", redrawMs(c, screen), fl);
}

} // namespace

int main(int argc, char** argv)
{
#ifdef M_MMAP_THRESHOLD
    // Every window-sized picture a fresh mapping, as the first one is: otherwise the C library
    // moves them onto its heap after the first is freed, and where a picture then lies against
    // the screen's pixels changes what showing it costs (by a quarter here) from run to run,
    // for the floor and the chart alike.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QImage screen(kSize, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    fullRedraws(screen);
    {
        // Every channel a recorder can have: 372 series of 9,700 points.
        Chart2D c;
        build(c, Shape::Sine, 372, 9700);
        setPens(c, 2, LineSolid);
        std::printf("372 series x 9,700 points, 2 px: %.1f ms (floor %.2f)\n", redrawMs(c, screen), floorMs(screen));
    }

    // Circular display: 372 series of 360 points; bar chart of 372 bars.
    {
        Chart2D polar;
        polar.setSize({1600, 900});
        polar.setChartType(Polar);
        polar.setSeriesCount(372);
        std::vector<double> xs(360), ys(360);
        for (int s = 1; s <= 372; ++s) {
            for (int a = 0; a < 360; ++a) {
                xs[a] = a;
                ys[a] = s + 10 * std::sin(a * 0.05 + s);
            }
            polar.series(s).setXValues(xs.data(), 360);
            polar.series(s).setYValues(ys.data(), 360);
        }
        Chart2D bars;
        bars.setSize({1600, 900});
        bars.setChartType(Bar);
        bars.setDataLayout(DataLayout::Array);
        bars.setSeriesCount(1);
        std::vector<double> bx(372), by(372);
        for (int i = 0; i < 372; ++i) {
            bx[i] = i + 1;
            by[i] = 50 + 40 * std::sin(i * 0.1);
        }
        bars.series(1).setXValues(bx.data(), 372);
        bars.series(1).setYValues(by.data(), 372);
        std::printf("polar 372 series x 360 points: %.1f ms; bar chart of 372 bars: %.1f ms (target < 30 ms)\n",
                    redrawMs(polar, screen), redrawMs(bars, screen));
    }

    // Overlay move: the rubber band follows the pointer; the series are not drawn again.
    {
        Chart2D c;
        build(c, Shape::Walk, 372, 9700);
        QImage frame = c.image().copy();
        const long long before = c.renderCount();
        const int moves = 200;
        const auto t0 = Clock::now();
        for (int i = 0; i < moves; ++i) {
            c.setBand(QRect(200, 100, 100 + i * 5, 600));
            QPainter p(&frame);
            p.drawImage(0, 0, c.image());
            c.paintOverlays(p);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / moves;
        std::printf("overlay move (band, with the cached image blitted): %.3f ms; series redraws: %lld\n", ms,
                    c.renderCount() - before);
    }

    // Statistics of one 360,000-point series (all five, cache invalidated each time).
    {
        Chart2D c;
        build(c, Shape::Walk, 1, 360000);
        std::vector<double> t;
        for (int r = 0; r < 9; ++r) {
            c.setY(1, 1, double(r)); // a write invalidates the cache
            const auto t0 = Clock::now();
            const SeriesStats& s = c.stats(1);
            t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (s.count == 0)
                std::printf("?\n");
        }
        std::sort(t.begin(), t.end());
        std::printf("statistics of a 360,000-point series: %.2f ms (target < 5 ms)\n", t[t.size() / 2]);
    }
    return 0;
}
