// Comment labels of many markers: turning the marker grid into labels, fitting them at the right
// edge, and a redraw with all of them, against the number of markers. Prints its own figures.
#include "bench/common/benchsupport.h"

#include "platform/chart/chart2d.h"
#include "recorder/time/timebase.h"
#include "common/TextTable.h"
#include "trend/window/markerlabels.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>

using Clock = BenchClock;

namespace {

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Each call builds its own chart and marker grid, so no labels carry over from a smaller count to
// a larger one.
void run(int markers)
{
    const int records = 36000;
    chart::Chart2D c;
    c.setSize({1600, 900});
    {
        // The inner braces end the batch before any label is added or timed.
        chart::ChartBatch b(c);
        c.setSeriesCount(1);
        c.series(1).setImplicitX(true);
        std::vector<double> ys(records);
        for (int i = 0; i < records; ++i)
            ys[size_t(i)] = i % 100;
        c.series(1).setYValues(ys.data(), records);
        c.axis(chart::AxisId::X).setMin(0);
        c.axis(chart::AxisId::X).setMax(records - 1);
        c.axis(chart::AxisId::Y).setMin(0);
        c.axis(chart::AxisId::Y).setMax(100);
    }
    // 24 years of 365 days in seconds, 756,864,000. The grid's texts and the context's start time
    // both come from it, so the markers fall within the first hour after the start.
    const etc::RecorderSeconds start = 24 * 365 * 86400LL;
    TextTable grid;
    for (int m = 1; m <= markers; ++m) {
        // Marker 10 reads 00:10:10. Minute and second both repeat after 60 markers, so marker 61
        // has the time of marker 1 and larger counts pile more labels onto the same 60 moments.
        grid.SetText(1, m, etc::FormatDatePattern(start, QStringLiteral("YYYY/MM/DD")) + QStringLiteral(" 00:%1:%2")
                               .arg(m * 7 % 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0')));
        grid.SetText(2, m, QStringLiteral("0"));
        grid.SetText(3, m, QStringLiteral("Marker text %1").arg(m));
        grid.SetText(4, m, QString::number(m % 15));
    }
    commentlabels::CommentContext ctx;
    ctx.time.SampleInterval = 100;
    ctx.time.StartTime = etc::SecondsToDate(start);
    ctx.hasMarks = true;

    auto t0 = Clock::now();
    const int added = commentlabels::AddMarkerLabels(c, grid, ctx);
    const double tAdd = ms(t0);
    t0 = Clock::now();
    commentlabels::FitMessageLabels(c);
    const double tFit = ms(t0);
    c.image();
    // The first image() takes up the work left by the new labels; refresh() then asks for a new
    // drawing, so the timed call measures a redraw and not the cached image.
    c.refresh();
    t0 = Clock::now();
    c.image();
    const double tDraw = ms(t0);
    std::printf("%6d markers (%6d labels): add %8.1f ms  fit %8.1f ms  redraw %8.1f ms\n", markers, 2 * added,
                tAdd, tFit, tDraw);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    for (int n : {100, 500, 2000})
        run(n);
    return 0;
}
