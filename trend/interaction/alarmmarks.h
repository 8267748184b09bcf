#pragma once
// Alarm-point marks on the trend chart: every point of a drawn channel series that was in alarm
// gets the symbol of its channel's lowest alarm level as a point style. Core only; the window's
// busy window, the dialogs' progress frames and the warning reach it through AlarmMarkServices
// (ui/alarmmarks_window.h binds them to a window).
#include <cstdint>
#include <functional>

namespace chart {
class Chart2D;
}
struct TrendWindowData;

namespace etc {

// Where a refresh shows its progress: the window's busy window (host 0) or the progress frame of
// the dialog that asked (hosts 1 alarm points, 2 pens, 3 series style).
class MarkProgressHost {
public:
    virtual ~MarkProgressHost() = default;
    virtual void ShowProgress(int32_t maximum) = 0;
    virtual void SetProgress(int32_t value) = 0;
    virtual void HideProgress() = 0;
};

struct AlarmMarkServices {
    MarkProgressHost* Progress = nullptr;   // none: no progress shown
    std::function<void()> Yield;            // lets the event loop run (called by time, not per point)
    std::function<void()> TooManyMarks;     // the warning after the last mark allowed
    int32_t Levels = 4;                     // alarm levels in use
};

// Outside circular display a refresh marks this many points and one more, then warns.
constexpr int32_t kMarkLimit = 1000;

// Points in alarm on the drawn channel series (a point counts once whatever its levels); holes
// do not count outside circular display; in circular display the shown revolution's records.
// With stopAfter, the count stops at the first point past it (the answer is then stopAfter + 1).
int64_t CountAlarmPoints(const TrendWindowData& d, const chart::Chart2D& trend, int32_t levels,
                         int64_t stopAfter = INT64_MAX);

// Removes every point style of the trend chart and, when ShowAlarmPoints is on, marks the points
// in alarm. Returns the number of marked points.
int64_t RefreshAlarmMarks(const TrendWindowData& d, chart::Chart2D& trend, const AlarmMarkServices& s);

} // namespace etc
