// The calculated-line dialog's OK on a chart of 10 channels x 360,000 records: the span copy of
// every channel, both groups with all five statistics drawn, and the one repaint; then the
// lines alone, drawn again from the chart's cached statistics, in horizontal and in circular
// display. Aims: OK under 150 ms; the lines alone under 20 ms (horizontal) and 30 ms
// (circular), each with one repaint. Prints its own figures.
#include "bench/common/benchchart.h"
#include "bench/common/benchsupport.h"

#include "platform/chart/chart2d.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/circular.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using Clock = BenchClock;

namespace {

etc::CalcLineGroupSettings group(int channel)
{
    etc::CalcLineGroupSettings g;
    g.Channel = channel;
    for (int s = 1; s <= 5; ++s)
        g.Lines[size_t(s)] = {true, {chart::LineSolid, QColor::fromHsv(60 * s, 200, 200), 2}};
    return g;
}

struct Window : BenchWalkChart {
    Window(int ch, int rec) : BenchWalkChart(ch, rec, {.seed = 11, .floats = true, .line = {}}) { trend.image(); }
    // One OK: span copy, both groups, one repaint. Returns ms; `paints` the repaints.
    double ok(int32_t a, int32_t b, long long& paints)
    {
        const long long before = trend.renderCount();
        const auto t0 = Clock::now();
        {
            chart::ChartBatch batch(trend);
            etc::CopySpanSeries(*d, trend, a, b);
            etc::DrawCalcLines(*d, trend, group(3), group(7));
        }
        trend.image();
        paints = trend.renderCount() - before;
        return msSince(t0);
    }
    // The lines alone, drawn again with the statistics cached.
    double linesOnly(long long& paints)
    {
        const long long before = trend.renderCount();
        const auto t0 = Clock::now();
        etc::DrawCalcLines(*d, trend, group(3), group(7));
        trend.image();
        paints = trend.renderCount() - before;
        return msSince(t0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Window w(10, 360000);
    long long paints = 0;
    // The first OK computes every statistic it draws; the next ones after a cursor move compute
    // the span's only.
    const double first = w.ok(50000, 250000, paints);
    std::printf("10 x 360,000: first OK (no cached statistics) %.2f ms, %lld repaint(s) (aim < 150 ms, 1)\n", first, paints);
    double best = 1e9;
    for (int round = 0; round < 3; ++round)
        best = std::min(best, w.ok(40000 + 1000 * round, 300000 - 2000 * round, paints));
    std::printf("10 x 360,000: OK after a cursor move %.2f ms, %lld repaint(s) (aim < 150 ms, 1)\n", best, paints);

    best = 1e9;
    for (int round = 0; round < 3; ++round)
        best = std::min(best, w.linesOnly(paints));
    std::printf("10 x 360,000 horizontal: lines alone %.2f ms, %lld repaint(s) (aim < 20 ms, 1)\n", best, paints);

    ScrollTM::FoldIntoTurns(*w.d, w.trend);
    w.trend.setChartType(chart::Polar);
    ScrollTM::ShowTurn(*w.d, w.trend, 500);
    w.d->MarkerPos = {0, 179650, 179900};
    w.ok(w.d->MarkerPos[1], w.d->MarkerPos[2], paints); // the revolution's statistics cached
    best = 1e9;
    for (int round = 0; round < 3; ++round)
        best = std::min(best, w.linesOnly(paints));
    std::printf("10 x 360,000 circular (revolution 500): lines alone %.2f ms, %lld repaint(s) (aim < 30 ms, 1)\n", best,
                paints);
    return 0;
}
