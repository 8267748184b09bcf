// Cost of one scroll step and one zoom step of a trend chart of 10 channels x 360,000 records:
// the range, the scroll values, the title, the time labels and the redraw of the chart image,
// with the program's pens (2 px, and 2 px long dash) on random-walk data and on the dense sine
// of the generated files, beside the pixel floor of the same run (fill the chart's pixels and
// show them). Aim: every step (the worst, not the median) under 16 ms. Prints its own figures.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtimeaxis.h"

#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/timerange.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

using Clock = BenchClock;

namespace {

constexpr int kChannels = 10;
constexpr int kRecords = 360000;

enum class Shape { Walk, Sine };

void build(chart::Chart2D& c, Shape shape, int width, int pattern)
{
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 1);
    c.setSize({1600, 900});
    chart::ChartBatch b(c);
    c.setSeriesCount(kChannels);
    std::vector<double> ys(kRecords);
    for (int s = 1; s <= kChannels; ++s) {
        double v = s * 10;
        for (int i = 0; i < kRecords; ++i) {
            if (shape == Shape::Walk) {
                v += noise(rng) * 0.2;
                ys[i] = (i % 1000 == 17) ? chart::Hole : v;
            } else {
                ys[i] = (i % 97 == 0) ? chart::Hole : 50.0 + 40.0 * std::sin(i * 0.01 + s * 0.07);
            }
        }
        c.series(s).setImplicitX(true);
        c.series(s).setYValues(ys.data(), kRecords);
        c.series(s).setLine({pattern, QColor::fromHsv((s * 36) % 360, 255, 200), width});
    }
}

// The pixel floor: fill the chart's pixels and show them.
double floorMs()
{
    QImage screen(1600, 900, QImage::Format_ARGB32_Premultiplied);
    return benchPixelFloor(screen, screen.size(), 15, [](int r) { return QColor(250, 250, 250 - r); });
}

struct Figures {
    double median = 0, worst = 0;
};

Figures summarise(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back()};
}

void run(Shape shape, int width, int pattern)
{
    chart::Chart2D c;
    build(c, shape, width, pattern);
    BenchTimeAxis axis(c, kRecords);
    trend::TimeAxisState& st = axis.st;
    trend::TimeRange& r = axis.range;
    c.image();

    // Full view to the first redraw.
    auto t0 = Clock::now();
    c.refresh();
    c.image();
    const double full = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();

    // Zoom steps: push narrower ranges, then back out again.
    std::vector<double> zoom;
    int32_t first = 1, last = kRecords;
    for (int i = 0; i < 12; ++i) {
        const int32_t span = (last - first + 1) / 2;
        first += span / 2;
        last = first + span - 1;
        t0 = Clock::now();
        r.PushZoom(first, last, 0, 200);
        c.image();
        zoom.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    for (int i = 0; i < 6; ++i) {
        t0 = Clock::now();
        r.ZoomBack();
        c.image();
        zoom.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }

    // Scroll steps at a one-hour view: small steps across the file, as a dragged thumb gives.
    r.PushZoom(1, 3600, 0, 200);
    c.image();
    std::vector<double> scroll;
    const int steps = 200;
    for (int i = 1; i <= steps; ++i) {
        const int v = 1 + int(int64_t(st.scrGraph.Max - 1) * i / steps);
        t0 = Clock::now();
        r.TimeScrollChanged(v);
        c.image();
        scroll.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }

    const Figures z = summarise(zoom), s = summarise(scroll);
    const double fl = floorMs();
    std::printf("%s, %d px %s: full view redraw %.1f ms; zoom step median %.1f, worst %.1f ms over %zu steps; "
                "scroll step median %.1f, worst %.1f ms over %zu steps (aim: worst < 16 ms); floor %.2f ms, worst "
                "step %.0fx the floor\n",
                shape == Shape::Walk ? "random walk" : "dense sine", width, pattern == chart::LineSolid ? "solid" : "long dash",
                full, z.median, z.worst, zoom.size(), s.median, s.worst, scroll.size(), fl,
                std::max(z.worst, s.worst) / fl);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    recorder::setLocale({});
    std::printf("%d channels x %d records, chart 1600x900, redraw included\n", kChannels, kRecords);
    for (Shape shape : {Shape::Walk, Shape::Sine})
        for (int pattern : {int(chart::LineSolid), int(chart::LineLongDash)})
            run(shape, 2, pattern);
    return 0;
}
