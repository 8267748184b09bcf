// One apply of the channel style dialog as its OK runs it: new styles for every channel, the
// alarm marks cleared and drawn again, and the one repaint of the trend chart, on charts of
// 10 channels x 360,000 records (1 % of the points in alarm, and about 5,000) and of
// 372 channels x 9,677 records. Aim: under 200 ms with one repaint. Prints its own figures: the
// apply, the same apply with lines alone, and the symbols one repaint stamps.
// Where the aim is missed the symbols take the time: a channel's symbols stand over its own line
// and under the lines of the channels after it, so they are stamped one after another in channel
// order, one a pixel a channel's points stand on (repeats on a pixel are left out), each a shape
// the painter fills or strokes. 372 channels of 9,677 records stand on about 400,000 pixels of
// their own: that many stamps, about a microsecond each, is the time the picture needs.
#include "bench/common/benchchart.h"
#include "bench/common/benchsupport.h"

#include "dialogs/series/seriesstyles.h"
#include "platform/chart/chart2d.h"
#include "trend/interaction/alarmmarks.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using Clock = BenchClock;

namespace {

struct Window : BenchWalkChart {
    Window(int ch, int rec) : BenchWalkChart(ch, rec, {.seed = 7, .line = chart::LineStyle{chart::LineSolid, Qt::blue, 1}})
    {
        d->ShowAlarmPoints = -1;
    }
    void alarms(int64_t points)
    {
        d->AlarmStates.Reset(channels, records, 4);
        const int64_t step = std::max<int64_t>(1, int64_t(channels) * records / std::max<int64_t>(points, 1));
        for (int c = 1; c <= channels; ++c)
            for (int64_t r = 1 + c; r <= records; r += step)
                d->AlarmStates.set(c, int32_t(r), 1, 1);
    }
    // The OK of the channel style dialog: every channel to line and symbols, the marks, one paint.
    // The symbols one repaint stamps: one a pixel a channel's points stand on.
    int64_t stamps()
    {
        const QSize size = trend.size();
        std::vector<bool> taken(size_t(size.width()) * size_t(size.height()));
        int64_t n = 0;
        for (int s = 1; s <= channels; ++s) {
            if (trend.series(s).symbol().shape == chart::SymbolNone)
                continue;
            std::fill(taken.begin(), taken.end(), false);
            for (int p = 1; p <= records; ++p) {
                QPointF q;
                if (!trend.pointToPixel(s, p, q))
                    continue;
                const QPoint r = q.toPoint();
                if (r.x() < 0 || r.y() < 0 || r.x() >= size.width() || r.y() >= size.height())
                    continue;
                const size_t k = size_t(r.y()) * size_t(size.width()) + size_t(r.x());
                n += !taken[k];
                taken[k] = true;
            }
        }
        return n;
    }
    // `symbols` false: the same apply with lines alone, which shows the share of the symbols.
    double apply(int round, int64_t& marked, long long& paints, bool symbols = true)
    {
        etc::AlarmMarkServices s;
        s.Yield = [] {};
        s.TooManyMarks = [] {};
        const long long before = trend.renderCount();
        const auto t0 = Clock::now();
        {
            chart::ChartBatch batch(trend);
            for (int i = 1; i <= channels; ++i) {
                seriesstyle::SeriesStyleRow row;
                row.Kind = symbols ? 1 + (i + round) % 3 : 1;
                row.LineColor = QColor::fromHsv((i * 37 + round * 11) % 360, 200, 200);
                row.LineWidth = 1 + (i + round) % 3;
                row.PatternIndex = (i + round) % 3;
                row.SymbolColor = Qt::black;
                row.SymbolSize = 4;
                row.ShapeIndex = 1 + (i + round) % 9;
                seriesstyle::ApplySeriesStyle(trend.series(i), row);
            }
            marked = etc::RefreshAlarmMarks(*d, trend, s);
        }
        trend.image();
        paints = trend.renderCount() - before;
        return msSince(t0);
    }
};

void run(const char* name, Window& w, int64_t alarmPoints)
{
    w.alarms(alarmPoints);
    double best = 1e9;
    int64_t marked = 0;
    long long paints = 0;
    for (int round = 0; round < 3; ++round)
        best = std::min(best, w.apply(round, marked, paints));
    const int64_t stamps = w.stamps();
    double lines = 1e9;
    int64_t markedLines = 0;
    long long paintsLines = 0;
    for (int round = 0; round < 3; ++round)
        lines = std::min(lines, w.apply(round, markedLines, paintsLines, false));
    std::printf("%s, %lld points in alarm, %lld marked: apply %.2f ms with %lld repaint(s) (aim < 200 ms, 1); "
                "lines alone %.2f ms, %lld symbols stamped\n",
                name, (long long)etc::CountAlarmPoints(*w.d, w.trend, 4), (long long)marked, best, paints, lines,
                (long long)stamps);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    {
        Window w(10, 360000);
        run("10 x 360,000", w, 36000);
        run("10 x 360,000", w, 5000);
    }
    {
        Window w(372, 9677);
        run("372 x 9,677", w, 5000);
    }
    return 0;
}
