// Chart-command figures on a trend window of 10 channels x 360,000 records (offscreen), every
// calculated line on and the cursors 100,000 records apart: a revolution step of the circular
// display with its calculated lines (aim under 30 ms), and the calculated lines drawn again in
// the horizontal display (aim under 20 ms), each beside a floor measured in the same run.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/recordstore.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = BenchClock;

int main(int argc, char** argv)
{
    BenchTrendApp work(argc, argv);
    const int channels = 10, records = 360'000;
    frmScrollTime* f = benchChartWindow(1, channels, records, [&](TrendWindowData& data) {
        data.InUpdate = 0;
        data.AlarmStates.Reset(channels, records, 4);
    });
    if (!f)
        return 1;
    TrendWindowData& d = f->Data();
    chart::Chart2D& trend = f->TrendChart();

    // Every calculated line on, over channel 3 and between the cursors of channel 7.
    for (int i = 3; i <= 14; ++i)
        trend.series(channels + i).setLine({chart::LineSolid, Qt::darkGreen, 1});
    d.CalcLineSetting = {0, 3, 7};
    d.MarkerPos = {0, 100'001, 200'000};
    ScrollTM::PlaceMarkerLines(*f);
    f->DrawCalcLines();
    trend.image();

    std::printf("%d channels x %d records, cursors at %d and %d\n", channels, records, d.MarkerPos[1], d.MarkerPos[2]);
    // Horizontal display: the calculated lines alone, then with the chart drawn again.
    const BenchTiming draw = timeRuns(10, [&] { f->DrawCalcLines(); });
    std::printf("DrawCalcLines, horizontal, again    best %7.2f ms  mean %7.2f ms (aim < 20 ms)\n", draw.best, draw.mean);
    // Cursor B one record further each time: the span's statistics are taken afresh.
    int32_t moved = d.MarkerPos[2];
    const BenchTiming drawMoved = timeRuns(10, [&] {
        d.MarkerPos[2] = ++moved;
        f->DrawCalcLines();
    });
    std::printf("  after a cursor move              best %7.2f ms  mean %7.2f ms\n", drawMoved.best, drawMoved.mean);
    const BenchTiming drawPaint = timeRuns(5, [&] {
        f->DrawCalcLines();
        trend.image();
    });
    std::printf("  with the chart drawn again       best %7.2f ms  mean %7.2f ms\n", drawPaint.best, drawPaint.mean);
    // Floor: the span of the chosen channel read once, which no span line can do without.
    std::vector<double> scratch;
    double sink = 0;
    const BenchTiming floor = timeRuns(10, [&] {
        const double* v = trend.series(7).yBlock(100'000, 100'000, scratch);
        sink += v[99'999];
    });
    std::printf("  floor: one channel's span read   best %7.2f ms\n", floor.best);

    // Circular display on revolution 300 (cursors at 107,641 and 107,700 inside it).
    d.MarkerPos = {0, 107'641, 107'700};
    trend.axis(chart::AxisId::X).setMin(299 * 360);
    f->formChange_Click(2);
    trend.image();
    std::printf("circular display: revolution %d of %d\n", d.CurrentTurn, d.TurnCount);
    int step = 4;
    const BenchTiming turn = timeRuns(20, [&] {
        f->ExecChartCommand(int16_t(step));
        step = step == 4 ? 3 : 4; // back and forth between 300 and 301
        trend.image();
    });
    std::printf("revolution step with calc lines    best %7.2f ms  mean %7.2f ms (aim < 30 ms)\n", turn.best, turn.mean);
    const BenchTiming turnFloor = timeRuns(20, [&] {
        chart::ChartBatch batch(trend);
        f->ShowTurn(step == 4 ? 301 : 300);
        step = step == 4 ? 3 : 4;
    });
    std::printf("  floor: the channels' points only best %7.2f ms\n", turnFloor.best);
    if (sink == 12345.678)
        std::printf(" ");
    f->close();
    return 0;
}
