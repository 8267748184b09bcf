/*
 * Finds the plotted points whose records are in alarm and gives them a point style of their own.
 * Counting and marking share one Scan, which fixes the alarm levels and the stretch of records on
 * display, so both apply the same test. A refresh counts first, clears the old styles, then marks,
 * reporting progress and yielding by time. Outside circular display it stops just past a limit.
 */
#include "trend/interaction/alarmmarks.h"

#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <QElapsedTimer>
#include <algorithm>

namespace etc {

namespace {

constexpr int kRevolution = 360;
constexpr int kYieldMs = 30;

bool drawn(const chart::ChartSeries& s)
{
    // A series with neither line nor symbol shows nothing, so its alarms are not counted or
    // marked.
    return !(s.line().pattern == chart::LineNone && s.symbol().shape == chart::SymbolNone);
}

// Lowest level 1..levels in alarm for the channel and record; 0 when none.
int lowestLevel(const recorder::AlarmStates& a, int ch, int r, int levels)
{
    // One query dismisses records without alarm before the levels are tried one by one.
    if (!a.any(ch, r, levels))
        return 0;
    for (int k = 1; k <= levels; ++k)
        if (a.at(ch, r, k) != 0)
            return k;
    return 0;
}

// Maps the points on display to records. It holds references, so data and chart must outlive it.
struct Scan {
    const TrendWindowData& d;
    const chart::Chart2D& trend;
    int levels = 0;
    bool circular = false;
    int firstRecord = 1; // record of point 1
    int points = 0;      // points of a channel series to examine

    Scan(const TrendWindowData& data, const chart::Chart2D& t, int32_t lv) : d(data), trend(t)
    {
        const recorder::AlarmStates& a = d.AlarmStates;
        // The inner max keeps the clamp's bounds in order when the table has no levels; the next
        // line then brings the result down to 0. With 4 levels, a request of 0 gives 1 and 9 gives
        // 4.
        levels = std::clamp<int>(lv, 1, std::max(1, a.Levels()));
        levels = std::min(levels, a.Levels());
        circular = trend.chartType() == chart::Polar;
        const int records = std::min<int>(d.RecordCount, a.Records());
        if (circular) {
            // Circular display shows one turn of 360 records: turn 3 starts at record 721, and
            // with 1000 records it has 280 points. A turn past the data gets 0 points.
            firstRecord = (std::max(1, d.CurrentTurn) - 1) * kRevolution + 1;
            points = std::clamp(records - firstRecord + 1, 0, kRevolution);
        } else {
            points = std::max(0, records);
        }
    }
    int channels() const
    {
        // The smallest of the three counts, so that a channel number is valid in the data, the
        // chart and the alarm table alike.
        return std::min({int(d.ChannelCount), trend.seriesCount(), int(d.AlarmStates.Channels())});
    }
    // Level of point j of channel i (0: not marked).
    int level(int i, int j, const chart::ChartSeries& s) const
    {
        const int r = firstRecord + j - 1;
        const int k = lowestLevel(d.AlarmStates, i, r, levels);
        // Outside circular display a hole is neither counted nor marked; the alarm is tested
        // first as it is at hand, the value is a read through the store.
        if (k == 0 || (!circular && chart::isHole(s.y(j))))
            return 0;
        return k;
    }
};

} // namespace

int64_t CountAlarmPoints(const TrendWindowData& d, const chart::Chart2D& trend, int32_t levels, int64_t stopAfter)
{
    if (d.AlarmStates.Levels() <= 0)
        return 0;
    const Scan scan(d, trend, levels);
    const recorder::AlarmStates& a = d.AlarmStates;
    const int lastRecord = scan.firstRecord + scan.points - 1;
    int64_t count = 0;
    for (int i = 1; i <= scan.channels(); ++i) {
        const chart::ChartSeries& s = trend.series(i);
        if (!drawn(s))
            continue;
        // Records in no alarm are skipped in the alarm table, without reading their values.
        for (int r = scan.firstRecord;; ++r) {
            // Jumps to the next record in alarm; a result past lastRecord ends the channel.
            r = a.nextAlarm(i, r, lastRecord, scan.levels);
            if (r > lastRecord)
                break;
            // Record 725 in a turn starting at 721 is point 5. Counting stops once stopAfter is
            // exceeded, so a result of stopAfter + 1 means at least that many.
            if (scan.level(i, r - scan.firstRecord + 1, s) != 0 && ++count > stopAfter)
                return count;
        }
    }
    return count;
}

int64_t RefreshAlarmMarks(const TrendWindowData& d, chart::Chart2D& trend, const AlarmMarkServices& sv)
{
    const int64_t total = CountAlarmPoints(d, trend, sv.Levels);
    if (sv.Yield)
        sv.Yield();
    chart::ChartBatch batch(trend);
    // Clearing comes before the early return, so marks also vanish when no alarm is left or their
    // display is switched off. It covers all series, not just the channels scanned.
    for (int i = 1; i <= trend.seriesCount(); ++i)
        trend.series(i).removeAllPointStyles();
    if (total == 0 || d.ShowAlarmPoints == 0)
        return 0;

    const Scan scan(d, trend, sv.Levels);
    MarkProgressHost* progress = sv.Progress;
    // Circular display reports percent, otherwise the bar runs to the number of points, capped to
    // fit 32 bits.
    if (progress)
        progress->ShowProgress(scan.circular ? 100 : int32_t(std::min<int64_t>(total, INT32_MAX)));
    QElapsedTimer clock;
    clock.start();
    auto pumpByTime = [&] {
        // Yielding by elapsed time rather than per point keeps the cost of yielding low when marks
        // are many.
        if (sv.Yield && clock.elapsed() >= kYieldMs) {
            sv.Yield();
            clock.restart();
        }
    };
    const chartsetup::AlarmPointStyleTable& styles = d.ChartSetup.AlarmPointStyle;
    int64_t marked = 0;
    for (int i = 1; i <= scan.channels(); ++i) {
        chart::ChartSeries& s = trend.series(i);
        if (!drawn(s))
            continue;
        if (scan.circular)
            pumpByTime();
        for (int j = 1; j <= scan.points; ++j) {
            const int k = scan.level(i, j, s);
            if (k == 0)
                continue;
            // Channels beyond the last pen share its style.
            const chartsetup::AlarmPointStyleEntry& e = styles.at(k, std::min(i, chartsetup::kPens));
            chart::PointStyle ps;
            ps.symbol.size = e.Size;
            ps.symbol.shape = e.Symbol;
            ps.symbol.color = ColorOfCode(e.Color);
            s.setPointStyle(j, ps);
            if (scan.circular) {
                ++marked;
                if (progress)
                    progress->SetProgress(int32_t(marked * 100 / std::max<int64_t>(total, 1)));
            } else if (marked < kMarkLimit) {
                ++marked;
                if (progress)
                    progress->SetProgress(int32_t(marked));
            } else {
                // The return value is therefore kMarkLimit + 1, which tells a caller that marking
                // was cut short.
                ++marked; // the point just marked is the one after the limit
                if (sv.TooManyMarks)
                    sv.TooManyMarks();
                if (progress)
                    progress->HideProgress();
                return marked;
            }
            pumpByTime();
        }
    }
    if (progress)
        progress->HideProgress();
    return marked;
}

} // namespace etc
