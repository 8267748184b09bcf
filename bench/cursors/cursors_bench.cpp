// Cursor figures on a trend window offscreen: MakerGraphSet (bar chart and readout grid) and a
// cursor placement (MarkABset, bar values, chart image) on 372 channels x 9,677 records and on
// 10 channels x 360,000 records, beside the floor of one chart image drawn with nothing changed
// but the cursor line. Aims: a placement under 16 ms; MakerGraphSet with 372 rows under 150 ms.
// Prints its own figures.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "platform/chart/chart2d.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>

using Clock = BenchClock;

namespace {

void run(int channels, int records)
{
    frmScrollTime* f = &benchTextSineWindow(channels, records, {1400, 900});
    f->TrendChart().image();
    const auto t0 = Clock::now();
    ScrollTM::MakerGraphSet(*f);
    const double graph = msSince(t0);

    // The floor: one chart image after the cursor line alone moved.
    chart::Chart2D& t = f->TrendChart();
    TrendWindowData& d = f->Data();
    double floor = 1e9, worst = 0;
    for (int i = 0; i < 10; ++i) {
        const int32_t pos = 1 + (i * 997) % records;
        auto a = Clock::now();
        {
            chart::ChartBatch b(t);
            t.setX(channels + 1, 1, pos - 1);
            t.setX(channels + 1, 2, pos - 1);
        }
        t.image();
        floor = std::min(floor, msSince(a));
        a = Clock::now();
        d.MarkerPos[1] = pos;
        ScrollTM::PlaceMarkerLines(*f);
        ScrollTM::MarkABset(*f, 1, pos);
        ScrollTM::SetBarValues(*f, 1, 0, pos);
        t.image();
        f->BarChart().image();
        worst = std::max(worst, msSince(a));
    }
    std::printf("%d channels x %d records: MakerGraphSet %.1f ms (aim < 150 ms); cursor placement worst %.1f ms "
                "(aim < 16 ms); floor (chart image after a line moved) %.1f ms; chart renders %lld\n",
                channels, records, graph, worst, floor, t.renderCount());
    benchCloseWindow(f);
}

} // namespace

int main(int argc, char** argv)
{
    BenchTrendApp start(argc, argv, {ScrollTM::InstallCursorSteps});
    run(372, 9677);
    run(10, 360000);
    return 0;
}
