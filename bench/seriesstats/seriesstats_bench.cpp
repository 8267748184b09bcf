// Alarm-point count and mark refresh, and the span copy of a whole file with every span
// statistic, on a trend chart of 10 channels x 360,000 records, beside the floor of one plain
// pass over the same values. Aims: count under 20 ms (1 % of the points in alarm), a refresh
// with 5,000 alarm points under 100 ms, the span copy with all statistics under 150 ms.
// Prints its own figures.
#include "bench/common/benchchart.h"
#include "bench/common/benchsupport.h"

#include "platform/chart/chart2d.h"
#include "trend/interaction/alarmmarks.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using Clock = BenchClock;

namespace {

constexpr int kChannels = 10;
constexpr int kRecords = 360000;

struct Window : BenchWalkChart {
    Window()
        : BenchWalkChart(kChannels, kRecords,
                         {.seed = 5, .holeEvery = 1000, .line = chart::LineStyle{chart::LineSolid, Qt::blue, 2}})
    {
        d->AlarmStates.Reset(kChannels, kRecords, 4);
    }
    // Every `step`-th record of every channel in alarm at level 1 (and some at 2).
    void alarms(int step)
    {
        d->AlarmStates.Reset(kChannels, kRecords, 4);
        for (int c = 1; c <= kChannels; ++c)
            for (int r = 1 + c; r <= kRecords; r += step) {
                d->AlarmStates.set(c, r, 1, 1);
                if (r % 7 == 0)
                    d->AlarmStates.set(c, r, 2, 1);
            }
    }
};

template <class Fn>
double best(int runs, Fn fn)
{
    double b = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        fn();
        b = std::min(b, msSince(t0));
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Window w;
    std::vector<double> scratch;
    volatile double sink = 0;
    const double floor = best(5, [&] {
        double sum = 0;
        for (int s = 1; s <= kChannels; ++s) {
            const double* v = w.trend.series(s).yBlock(0, kRecords, scratch);
            for (int i = 0; i < kRecords; ++i)
                sum += v[i] < chart::Hole ? v[i] : 0;
        }
        sink = sum;
    });
    std::printf("floor: one pass over %d values: %.2f ms\n", kChannels * kRecords, floor);

    w.alarms(100); // 1 %
    int64_t counted = 0;
    const double count = best(5, [&] { counted = etc::CountAlarmPoints(*w.d, w.trend, 4); });
    std::printf("CountAlarmPoints, %lld points in alarm: %.2f ms (aim < 20 ms)\n", (long long)counted, count);

    w.alarms(kRecords * kChannels / 5000); // about 5,000 points
    w.d->ShowAlarmPoints = -1;
    etc::AlarmMarkServices s;
    int yields = 0, warnings = 0;
    s.Yield = [&] { ++yields; };
    s.TooManyMarks = [&] { ++warnings; };
    int64_t marked = 0;
    const double refresh = best(3, [&] { marked = etc::RefreshAlarmMarks(*w.d, w.trend, s); });
    std::printf("RefreshAlarmMarks, %lld points in alarm, %lld marked: %.2f ms (aim < 100 ms)\n",
                (long long)etc::CountAlarmPoints(*w.d, w.trend, 4), (long long)marked, refresh);

    const double span = best(3, [&] {
        etc::CopySpanSeries(*w.d, w.trend, 1, kRecords);
        double sum = 0;
        for (int c = 1; c <= kChannels; ++c)
            for (int k = 3; k <= 8; ++k)
                sum += etc::SpanStatistic(w.trend, kChannels, c + etc::kSpanCopyOffset, k);
        sink = sum;
    });
    std::printf("CopySpanSeries of the whole file with every span statistic: %.2f ms (aim < 150 ms)\n", span);
    const double copyOnly = best(3, [&] { etc::CopySpanSeries(*w.d, w.trend, 1, kRecords); });
    const double statsOnly = best(3, [&] {
        double sum = 0;
        for (int c = 1; c <= kChannels; ++c)
            sum += chart::computeStats(w.trend.series(c).yBlock(0, kRecords, scratch), kRecords).median;
        sink = sum;
    });
    std::printf("  of which the copy: %.2f ms; the five statistics of every channel once: %.2f ms\n", copyOnly, statsOnly);
    (void)sink;
    return 0;
}
