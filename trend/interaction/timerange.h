#pragma once
// The visible range of a trend window, its time scroll bars and its zoom history: SetDataRange,
// the scroll handlers, SetZoom, push, zoom back and zoom reset, and the time labels (X_AxisSet).
// Core only: it works on the window's Chart2D and TimeAxisState; the window copies the bars and
// buttons to its widgets when told (ControlsChanged) and supplies its own steps as hooks.
#include "trend/interaction/timeaxisstate.h"
#include "trend/interaction/timelabels.h"

#include <QString>
#include <functional>

namespace chart {
class Chart2D;
}

namespace trend {

// What the window's tables say at the moment of a call.
struct TimeWindowInputs {
    int32_t RecordCount = 0;
    int16_t ScrollScale = 0;
    etc::SampleTimeBase Time;
    TimeAxisSettings Axis;
    int32_t CurrentTurn = 1;
    int16_t ScaleType = 0;        // multi-scale table: 2 multi-scale
    int16_t BarPanelPosition = 0; // 3: the bar panel lies below the trend chart
    int16_t BulkUpdating = 0;     // -1 while a load, a view restore or a channel change runs
    int16_t YAxisMode = 0;        // 0 single mode: level 0 gives the Y axis back to the chart
    bool ChannelChosen = false;   // one channel shown alone: level 0 takes its fit, not the file's range
};

// Geometry that places the scroll bars, in twips (chart position and size within the window).
struct TimeWindowGeometry {
    int32_t ChartLeft = 0;
    int32_t ChartTop = 0;
    int32_t ChartWidth = 0;
    int32_t ChartHeight = 0;
    int32_t InnerHeight = 0;   // the window's inner height
    int32_t HScrollHeight = 0; // scrGraph.Height
    int32_t VScrollWidth = 0;  // VScroll1.Width
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
};

// Steps that belong to the window frame; each may be left empty.
struct TimeRangeHooks {
    std::function<TimeWindowInputs()> Inputs;
    std::function<TimeWindowGeometry()> Geometry;
    std::function<QString(int)> LangText;             // empty: Common::GetLangText
    std::function<void()> CreateTitleLabel;           // empty: the default "Title" label
    std::function<void()> PlaceTitleLabel;
    std::function<void()> DrawMarkLines;
    std::function<void(bool swapped)> MultiScaleRedraw;
    std::function<void()> FitMessageLabels;
    std::function<void(double a, double b, int level)> ApplyZoomYRange; // empty: the default below
    std::function<void()> ControlsChanged;            // bars or buttons changed: copy to the widgets
};

// Adds the trend chart's "Title" label as the window's set-up does: font UIFontName, empty text,
// border 7 of width 2, background RGB(240, 255, 255), attached by pixel.
void CreateDefaultTitleLabel(chart::Chart2D& chart);
// 1-based index of the label named "Title"; 0 when there is none.
int FindTitleLabel(const chart::Chart2D& chart);
// The Y range of a zoom level when the window gives none of its own: ordered values; at level 0
// in single mode both ends return to the chart's automatic range, otherwise both are fixed.
void ApplyDefaultZoomYRange(chart::Chart2D& chart, double a, double b, int level, int16_t yAxisMode = 0);

class TimeRange {
public:
    TimeRange(TimeAxisState& state, chart::Chart2D& chart, TimeRangeHooks hooks);

    TimeAxisState& state() { return st_; }
    chart::Chart2D& chart() { return chart_; }

    // Shows records first..last (1-based): X axis, scroll values, title, labels. A first record
    // below 0 changes nothing.
    void SetDataRange(int32_t first, int32_t last);
    // Rebuilds the time labels; flag 0 also switches the axis to value labels.
    void X_AxisSet(int16_t flag);
    // Shows a stored zoom level (0..100; others are ignored). Every step runs whatever failed.
    void SetZoom(int32_t level);
    // Pushes a new zoom level and shows it.
    void PushZoom(int32_t first, int32_t last, double yMin, double yMax);
    // Pushes first..last with the chart's current Y range (the time-range dialog, the replay).
    void ZoomToDisplayRange(int32_t first, int32_t last);
    void ZoomBack();
    void ZoomReset();
    // Writes level 0 (records 1..RecordCount × RecordXScale and the Y range) and shows it.
    void ShowWholeFile(double yMin, double yMax);

    // Change and scroll events of scrGraph and VScroll1.
    void TimeScrollChanged(int32_t value);
    void VerticalScrollChanged(int32_t value);

    // Title text of records first..last (indexes first - 1 .. last - 1 on the axis).
    QString TitleText(int32_t firstIndex, int32_t lastIndex) const;

private:
    TimeWindowInputs inputs() const;
    // The inputs, or the defaults when the window cannot give them (a sequence goes on).
    TimeWindowInputs inputsOrDefaults() const;
    QString lang(int n) const;
    void placeScrollBars(const TimeWindowInputs& in);
    void changed();

    TimeAxisState& st_;
    chart::Chart2D& chart_;
    TimeRangeHooks hooks_;
};

} // namespace trend
