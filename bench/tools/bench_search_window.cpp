// The search window on a loaded trend window, as a user drives it: the program's own hooks
// registered as at start-up, a generated file of 1 channel x 3,599,999 records (the most a window loads) in trend
// window 1, the search opened by command 7 and run from its button. Prints the time from the
// click to the first painted screen of the hit list, with few hits and with every record a hit,
// and the time of a jump to a hit (start, middle, end) with the trend chart painted again.
// Aims: first screen under 100 ms; a jump under 16 ms. The floor beside the first screen reads
// every value of the channel once, in the same run.
#include "bench/common/benchprogram.h"
#include "bench/common/benchtrend.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tools/searchrun.h"
#include "tools/ui/frmSearch.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Notes the first paint of a widget after it is armed.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    void arm()
    {
        painted_ = -1;
        clock_.start();
    }
    // Forgets paints seen so far, keeping the clock: the run pumps events and paints the list
    // before the hits are in it.
    void skipEarlierPaints() { painted_ = -1; }
    double painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && painted_ < 0 && clock_.isValid())
            painted_ = clock_.nsecsElapsed() / 1e6;
        return false;
    }

private:
    QElapsedTimer clock_;
    double painted_ = -1;
};

gen::ZtfPlan plan(int records, bool flat)
{
    // A slow sine reaches its top in few records; a flat line is its own maximum everywhere.
    gen::ZtfPlan s = gen::plantPlan(
        1, records, [flat](int32_t r, int32_t) { return flat ? 50.0 : 50 + 40 * std::sin(r * 0.00005); },
        QStringLiteral("BENCH"));
    s.interval = 1;
    return s;
}

void run(const QString& path, const char* what)
{
    frmScrollTime* f = &benchShownWindow(1, {1600, 1000});
    TrendWindowData& d = f->Data();
    d.FileListNames = {path};
    d.FileListCount = 1;
    G.OpenFileCount = 1;
    ScrollTM::LoadZtfFiles(*f);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    G.CurrentGroupNo = f->WindowNo();
    f->ExecFileCommand(7);
    QCoreApplication::processEvents();
    auto* s = dynamic_cast<frmSearch*>(MainSUB::SearchWindows[size_t(f->WindowNo())].data());
    if (!s) {
        std::printf("  no search window\n");
        return;
    }
    // The floor: every value of the channel read once, a block at a time, as any search must.
    QElapsedTimer ft;
    ft.start();
    const chart::ChartSeries& series = f->TrendChart().series(1);
    std::vector<double> scratch;
    double sum = 0;
    for (int first = 0; first < series.pointCount(); first += 4096) {
        const int n = std::min(4096, series.pointCount() - first);
        const double* v = series.yBlock(first, n, scratch);
        for (int i = 0; i < n; ++i)
            sum += v[i];
    }
    const double floorMs = ft.nsecsElapsed() / 1e6;
    PaintWatch list(s->vaSpread1->viewport());
    // Kind 0 (largest) over channel 1 is the window's opening choice.
    list.arm();
    QElapsedTimer t;
    t.start();
    s->Command2[0]->click();
    const double ran = t.nsecsElapsed() / 1e6;
    list.skipEarlierPaints();
    while (list.painted() < 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    const int hits = s->vaSpread1->model() ? s->vaSpread1->model()->rowCount() : 0;
    std::printf("  %-34s %9d hits: run %.1f ms, first painted list screen %.1f ms after the click (aim < 100; "
                "floor, reading every value once: %.1f ms%s)\n",
                what, hits, ran, list.painted(), floorMs, sum == 0.5 ? " " : "");
    if (hits <= 0)
        return;

    PaintWatch chart(f->Chart2D1[0]);
    const int rows[] = {1, (hits + 1) / 2, hits};
    const char* where[] = {"start", "middle", "end"};
    for (int i = 0; i < 3; ++i) {
        chart.arm();
        QElapsedTimer j;
        j.start();
        s->ShowHit(rows[i]);
        f->Chart2D1[0]->repaint();
        std::printf("    jump to the hit at the %-6s (record %s): %.2f ms with the chart painted (aim < 16)\n", where[i],
                    qPrintable(s->vaSpread1->model()->index(rows[i] - 1, 1).data().toString()), j.nsecsElapsed() / 1e6);
    }
    s->close();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    const BenchProgramApp program(argc, argv);
    std::printf("search window on trend window 1, 1 x 3,599,999 records (the most a window loads); a hit %zu bytes "
                "(aim <= 16)\n",
                sizeof(search::Hit));
    for (bool flat : {false, true}) {
        const QString path = program.path(QStringLiteral("search%1.ztf").arg(int(flat)));
        if (!gen::writeZtf(path, plan(3'599'999, flat))) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        run(path, flat ? "every record a hit" : "few hits");
        QFile::remove(path);
    }
    return 0;
}
