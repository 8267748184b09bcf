// From a file name to the drawn trend: a generated ZTF file is handed to trend window 1 of the
// program (its own hooks registered as at start-up), loaded, set up and painted. Prints the time
// to the first paint, the longest stretch without an event pump (a zero timer ticks whenever
// events are processed) and the peak memory, for 3.6 million and for 36 million values (the load
// limit). Aims: first paint of 3.6 M values under 400 ms; no stretch over 50 ms; peak memory at
// 36 M values under 450 MB. BENCH_SHOT=<folder> saves a picture of the window after each load.
#include "bench/common/benchsupport.h"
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
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using Clock = BenchClock;

namespace {

void run(const QString& path, int channels, int records)
{
    frmScrollTime* f = &benchShownWindow(1, {1600, 1000}, 5);
    TrendWindowData& d = f->Data();
    const chart::Chart2D& chart = f->TrendChart();

    // Gaps between event pumps: a zero timer runs whenever events are processed.
    // The chart's image is drawn when the window paints; the last drawing after the load is
    // the first paint of its data.
    Clock::time_point last = Clock::now(), drawn = last;
    double longest = 0;
    Clock::time_point longestAt = last;
    long long seen = chart.renderCount();
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last).count();
        if (gap > longest) {
            longest = gap;
            longestAt = last;
        }
        last = now;
        if (chart.renderCount() != seen) {
            seen = chart.renderCount();
            drawn = now;
        }
    });
    QCoreApplication::processEvents();
    benchResetPeak();
    const long before = benchStatusKb("VmRSS") / 1024;
    ticker.start();
    const Clock::time_point t0 = Clock::now();
    last = t0;
    d.FileListNames = {path};
    d.FileListCount = 1;
    G.OpenFileCount = 1; // as the main window counts the files it hands over
    ScrollTM::LoadZtfFiles(*f);
    const double loaded = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // Events run until nothing has been drawn for half a second.
    const long long afterLoad = chart.renderCount();
    while (std::chrono::duration<double>(Clock::now() - std::max(drawn, t0 + std::chrono::milliseconds(long(loaded)))).count() < 0.5)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double painted = std::chrono::duration<double, std::milli>(drawn - t0).count();
    double painted2 = painted;
    if (chart.renderCount() == afterLoad && drawn < t0 + std::chrono::milliseconds(long(loaded))) {
        // Not painted again on its own offscreen: paint the chart as the window shows it.
        const Clock::time_point r0 = Clock::now();
        f->Chart2D1[0]->repaint();
        painted2 = loaded + std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
        std::printf("  (the chart was last drawn during the load; painted on request)\n");
    }
    ticker.stop();
    if (qEnvironmentVariableIsSet("BENCH_SHOT"))
        f->grab().save(QStringLiteral("%1/e2e_%2.png").arg(qEnvironmentVariable("BENCH_SHOT")).arg(channels));
    std::printf("%d x %d = %.1f M values: loaded and set up %.0f ms, first paint %.0f ms (aim for 3.6 M: < 400 ms); "
                "longest stretch without an event pump %.1f ms (aim < 50 ms); peak %ld MB (%ld before), %.1f bytes a "
                "value over the start\n",
                channels, records, double(channels) * records / 1e6, loaded, painted2, longest, benchStatusKb("VmHWM") / 1024, before,
                double(benchStatusKb("VmHWM") / 1024 - before) * 1048576.0 / (double(channels) * records));
    std::printf("  the longest stretch began %.0f ms after the start\n",
                std::chrono::duration<double, std::milli>(longestAt - t0).count());
    std::printf("  series %d, points %d, y(1,100) %g, display %d, pattern %d, ymin %g ymax %g, xmin %g xmax %g\n",
                chart.seriesCount(), chart.series(1).pointCount(), chart.y(1, 100), chart.series(1).display(),
                chart.series(1).line().pattern, chart.axis(chart::AxisId::Y).min(), chart.axis(chart::AxisId::Y).max(),
                chart.axis(chart::AxisId::X).min(), chart.axis(chart::AxisId::X).max());
    std::printf("  refused %d; window: %d channels, %d records; chart series 1 holds %.2f bytes a value of its own\n",
                d.LoadRefused, d.ChannelCount, d.RecordCount,
                d.RecordCount > 0 ? double(chart.series(1).memoryBytes()) / d.RecordCount : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const BenchProgramApp program(argc, argv);

    struct Case {
        int channels, records;
    };
    // 50 channels x 719,000 records is the load limit of 36,000,000 values (a ZTF file holds at
    // most 56 channels). BENCH_BIG_ONLY runs that one alone.
    std::vector<Case> cases = {Case{10, 360000}, Case{50, 719000}};
    if (qEnvironmentVariableIsSet("BENCH_BIG_ONLY"))
        cases.erase(cases.begin());
    for (const Case& c : cases) {
        const QString path = program.path(QStringLiteral("bench%1.ztf").arg(c.channels));
        if (!gen::writeZtf(path, benchSinePlan(c.channels, c.records, 1))) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        run(path, c.channels, c.records);
        QFile::remove(path);
    }
    return 0;
}
