#pragma once
// The series statistics, span copies, calculated lines and alarm-point marks of a trend window,
// reached by window number as the dialogs, tools and loaders call them, and the progress hosts
// of the dialogs that refresh the marks.
#include "trend/interaction/alarmmarks.h"
#include "trend/interaction/seriesstats.h"

#include <array>
#include <functional>

class frmScrollTime;

namespace etc {

// Statistic kind of trend-chart series `series` of window w (0 when the window is not open).
double GetSeriesStatistic(int16_t series, int16_t kind, int16_t w);
// Statistic kind of series ChannelCount + offset (offset = channel + 14: the span copy).
double GetSpanStatistic(int16_t w, int16_t offset, int16_t kind);
void CopySpanSeries(int32_t positionA, int32_t positionB, int16_t w);
void UpdateCalcLines(int16_t w);

int64_t CountAlarmPoints(int16_t w);
int64_t CountAlarmPoints(frmScrollTime& f, int64_t stopAfter = INT64_MAX);
// progressHost 0 the window's busy window; 1 the alarm-point dialog, 2 the pen dialog, 3 the
// series-style dialog (through their registered progress frames; none shown while a dialog has
// not registered one).
void RefreshAlarmMarks(int16_t w, int16_t progressHost);
void RefreshAlarmMarks(frmScrollTime& f, int16_t progressHost);

// The progress frames of hosts 1 to 3: the dialog registers a function that gives its frame
// (null while it has none).
using ProgressHostLookup = std::function<MarkProgressHost*(frmScrollTime&)>;
std::array<ProgressHostLookup, 4>& MarkProgressHosts();

} // namespace etc
