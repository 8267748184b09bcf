// Marker value list figures on a trend window offscreen, on 10 channels x 360,000 records and
// 372 channels x 9,677 records: opening the list with both cursors set, command 8 over the
// whole file (span copy and statistics), the span copy alone as its floor, and a cursor move
// with automatic recalculation over 10,000 records. Aims: opening under 100 ms; command 8
// under 150 ms with statistics under 100 ms; a move under 30 ms. Prints its own figures.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "trend/interaction/seriesstats.h"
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
    frmScrollTime* f = &benchTextSineWindow(channels, records, {1400, 900}, QStringLiteral("degC"));
    ScrollTM::MakerGraphSet(*f);
    TrendWindowData& d = f->Data();
    chart::Chart2D& t = f->TrendChart();
    for (int s = 1; s <= channels; ++s)
        t.stats(s); // the all-data statistics the readout grid has asked for already
    d.MarkerPos[1] = 1;
    d.MarkerPos[2] = records;
    ScrollTM::PlaceMarkerLines(*f);
    d.MarkerAutoCalc = 0;

    G.CurrentGroupNo = 1;
    auto t0 = Clock::now();
    auto* list = new frmMarkerView();
    list->show();
    QApplication::processEvents();
    const double open = msSince(t0);

    double copyFloor = 1e9, command8 = 1e9;
    for (int i = 0; i < 3; ++i) {
        t0 = Clock::now();
        etc::CopySpanSeries(d, t, 1 + i, records);
        copyFloor = std::min(copyFloor, msSince(t0));
        t0 = Clock::now();
        list->ToolbarSet(8);
        command8 = std::min(command8, msSince(t0));
    }

    const int32_t a = std::min(records / 2, 1000), b = std::min(records, a + 10000);
    d.MarkerPos[1] = a;
    d.MarkerPos[2] = b;
    ScrollTM::PlaceMarkerLines(*f);
    d.MarkerAutoCalc = -1;
    list->CAl_1->setChecked(true);
    double worst = 0;
    for (int i = 0; i < 10; ++i) {
        t0 = Clock::now();
        list->ToolbarSet(int16_t(i % 2 == 0 ? 2 : 1));
        worst = std::max(worst, msSince(t0));
    }
    std::printf("%d channels x %d records: open %.1f ms (aim < 100 ms); command 8 over all %.1f ms (aim < 150 ms), "
                "of which statistics %.1f ms (aim < 100 ms), span copy floor %.1f ms; move with recalculation over "
                "%d records worst %.1f ms (aim < 30 ms)\n",
                channels, records, open, command8, std::max(0.0, command8 - copyFloor), copyFloor, b - a + 1, worst);
    list->close();
    delete list;
    benchCloseWindow(f);
}

} // namespace

int main(int argc, char** argv)
{
    BenchTrendApp start(argc, argv, {ScrollTM::InstallCursorSteps, markerview::InstallMarkerView});
    run(10, 360000);
    run(372, 9677);
    return 0;
}
