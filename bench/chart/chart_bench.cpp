// Chart drawing costs: full redraws of large charts against the pixel-bound floor, overlay
// moves, and statistics of a long series. Prints its own figures.
#include "platform/chart/chart2d.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

using namespace chart;
using Clock = std::chrono::steady_clock;

namespace {

void build(Chart2D& c, int series, int points)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 1);
    c.setSize({1600, 900});
    ChartBatch b(c);
    c.setSeriesCount(series);
    std::vector<double> ys(points);
    for (int s = 1; s <= series; ++s) {
        double v = s;
        for (int i = 0; i < points; ++i) {
            v += noise(rng) * 0.1;
            ys[i] = (i % 100 == 37) ? Hole : v; // about 1 % holes
        }
        c.series(s).setImplicitX(true);
        c.series(s).setYValues(ys.data(), points);
    }
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(points - 1);
}

// Best milliseconds of a full redraw over a few runs (the machine may be shared).
double redrawMs(Chart2D& c, int runs = 7)
{
    std::vector<double> t;
    c.image(); // warm caches (extents, fonts)
    for (int r = 0; r < runs; ++r) {
        c.refresh();
        const auto t0 = Clock::now();
        c.image();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return *std::min_element(t.begin(), t.end());
}

void fullRedraw(int series, int points)
{
    Chart2D big, floor;
    build(big, series, points);
    build(floor, series, 1600);
    const double a = redrawMs(big), b = redrawMs(floor);
    std::printf("full redraw %d series x %d points into 1600x900: %.1f ms; 1,600 points a series: %.1f ms; "
                "ratio %.2f\n",
                series, points, a, b, a / b);
    // A zoomed view (1,000 records) of the same data.
    big.axis(AxisId::X).setMin(points / 2);
    big.axis(AxisId::X).setMax(points / 2 + 1000);
    std::printf("  zoomed to 1,000 points: %.1f ms\n", redrawMs(big));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    fullRedraw(10, 360000);
    fullRedraw(372, 9700);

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
                    redrawMs(polar), redrawMs(bars));
    }

    // Overlay move: the rubber band follows the pointer; the series are not drawn again.
    {
        Chart2D c;
        build(c, 372, 9700);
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
        build(c, 1, 360000);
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
