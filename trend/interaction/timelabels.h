#pragma once
// Labels of the trend chart's time axis: one text per labelled record, from the window's start
// time and interval, automatic or at the spacing of the time-axis label dialog.
#include "platform/chart/chartaxis.h"
#include "recorder/time/timebase.h"

#include <cstdint>
#include <vector>

namespace chart {
class Chart2D;
}

namespace trend {

// Labels never exceed this count on one axis: a spacing that would give more labels is taken
// in multiples until they fit, so no rebuild walks every record of a long file.
constexpr int32_t kMaxTimeLabels = 1000;

struct TimeAxisSettings {
    int32_t XLabelSpacing = 0; // label every N records; 0 automatic
    int32_t XTickSpacing = 0;  // tick every N records; 0 none (only with a label spacing)
    int16_t XGridVisible = 0;  // -1: grid lines on the time axis
};

struct TimeLabelInput {
    int32_t RecordCount = 0;
    etc::SampleTimeBase Time;
    TimeAxisSettings Settings;
    bool Circular = false;
    int32_t CurrentTurn = 1;
    double AxisMin = 0;               // X-axis minimum and maximum (record indexes)
    double AxisMax = 0;
    double ChartLabelSpacing = 1e308; // the chart's X label spacing; 1e308 when unset
};

struct TimeLabels {
    std::vector<chart::ValueLabel> Labels; // in ascending position
    int32_t Step = 1;                      // the step s of the rebuild
    double GridSpacing = 0;                // spacing of the grid lines when they are shown
};

// The labels of the visible records.
TimeLabels BuildTimeLabels(const TimeLabelInput& in);

// Text of the label at record index x: the axis label text, or with the month and day on a
// first line when the date changes towards a neighbour n records away (checked only when the
// neighbour at step s lies inside the file).
QString TimeLabelText(int32_t x, int32_t n, int32_t s, int32_t recordCount, const etc::SampleTimeBase& time);

// The texts of the time labels the chart's axis holds, written again in the session's forms:
// the same records labelled, a label that shows its month and day keeping them (a saved view
// brings its labels in the forms of the session that saved it).
void RetextTimeLabels(chart::Chart2D& chart, const etc::SampleTimeBase& time, int32_t currentTurn);

// Rebuilds the time axis of `chart` (X_AxisSet): flag 0 (a load's set-up) also switches the axis
// to value labels, in black; any other rebuild (a scroll, a zoom, a resize, a dialog) keeps the
// colour the labels it replaces had.
void ApplyTimeLabels(chart::Chart2D& chart, int16_t flag, int32_t recordCount, const etc::SampleTimeBase& time,
                     const TimeAxisSettings& settings, int32_t currentTurn);

} // namespace trend
