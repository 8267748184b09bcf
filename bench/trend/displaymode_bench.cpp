// Display-mode figures on a trend window of 10 channels x 360,000 records (offscreen): entering
// and leaving circular display, stepping a revolution, and switching between the horizontal and
// the swapped display, each with the chart drawn again. Aims: enter and leave under 150 ms, a
// revolution under 30 ms, a switch under 100 ms.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/grid/recordstore.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using Clock = BenchClock;

int main(int argc, char** argv)
{
    BenchTrendApp work(argc, argv);
    const int channels = 10, records = 360'000;
    frmScrollTime* f = benchChartWindow(1, channels, records);
    if (!f)
        return 1;
    TrendWindowData& d = f->Data();
    chart::Chart2D& trend = f->TrendChart();
    trend.image();

    auto timed = [&](const char* what, const std::function<void()>& op) {
        const auto t0 = Clock::now();
        op();
        trend.image();
        std::printf("%-34s %7.1f ms\n", what, msSince(t0));
    };
    for (int run = 1; run <= 3; ++run) {
        std::printf("run %d (%d channels x %d records)\n", run, channels, records);
        timed("enter circular display", [&] { f->formChange_Click(2); });
        timed("step a revolution (to 500)", [&] {
            chart::ChartBatch batch(trend);
            const int32_t from = d.CurrentTurn;
            f->ShowTurn(500);
            f->ShowTurnCursorLines();
            f->MoveLabelsToTurn(from, 500, 0);
        });
        timed("leave circular display", [&] { f->formChange_Click(0); });
        timed("horizontal -> swapped", [&] { f->formChange_Click(1); });
        timed("swapped -> horizontal", [&] { f->formChange_Click(0); });
    }
    f->close();
    return 0;
}
