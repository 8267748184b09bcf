#pragma once
// Calculated pens: the value of a pen at a record from the window's hidden data grid (source A,
// combined with source B or a constant), the full pass that rebuilds the trend chart's series,
// channel count and alarm states from the pen grid, the lighter pass that recomputes only pens
// whose scale changed, and the moving of comment labels around a pass. No widgets: the window's
// own steps (alarm marks, bar graph, layout) and the progress reach it through PenPassHost.
#include "trend/window/penstore.h"
#include "trend/window/trendwindowdata.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace chart {
class Chart2D;
class ChartAxis;
}

namespace pens {

constexpr double kHole = 1e308;

// Pen count N: the last row (from the last down to row 2) with a source A; 1 when none has.
int PenCount(const std::vector<ScrollTM::PenGridRow>& rows);

// Value of pen row `pen` at record r (1-based) from the grid's typed cells: the hole when the
// pen is off or has no source, or when source A holds no number; source B without a number
// leaves A alone; a constant that is no number adds nothing.
double CalculatePen(const platform::RecordStore& grid, const ScrollTM::PenGridRow& pen, int32_t r);
// The same for records first .. first + n - 1 into out (block reads, same results).
void CalculatePenBlock(const platform::RecordStore& grid, const ScrollTM::PenGridRow& pen, int32_t first,
                       int32_t n, double* out);

// What the passes ask of the window and the dialog around them. Every default does nothing.
class PenPassHost {
public:
    virtual ~PenPassHost() = default;
    // The dialog's progress bar (0..100), shown by the pass.
    virtual void ShowProgress() {}
    virtual void SetProgress(int /*percent*/) {}
    // Lets pending events run (the pass calls it by time, not per record).
    virtual void Yield() {}
    virtual void RefreshAlarmMarks() {}
    virtual void MakerGraphSet() {}
    virtual void Form_Resize() {}
    // The answer label of the trend window.
    virtual void SetAnswer(const QString&) {}
};

// Colour code of the series a pass adds for pen p: the colour the file gives channel p, or for a
// pen beyond the file's channels the palette's colour of its number.
int32_t NewPenColour(const TrendWindowData& d, int p);

// Full pass over window w's data and trend chart from the grid rows (rows[0] is pen 1).
// autoAxis: the Y axis had an automatic minimum or maximum when the dialog opened.
void RecalculatePens(int16_t w, TrendWindowData& d, chart::Chart2D& trend,
                     const std::vector<ScrollTM::PenGridRow>& rows, bool autoAxis, PenPassHost& host);
// Alarm states of the pens: pen i carries those of its source A channel; pens without one 0.
// `tick` is called between blocks of records (events by time).
void RebuildAlarmStates(TrendWindowData& d, const std::vector<ScrollTM::PenGridRow>& rows, int pens,
                        const std::function<void()>& tick = {});
// Lighter pass: pens 1..ChannelCount whose scale texts differ from `undo` are recomputed.
void RescalePens(int16_t w, TrendWindowData& d, chart::Chart2D& trend, const std::vector<ScrollTM::PenGridRow>& rows,
                 const PenSettingsRecord& undo, PenPassHost& host);

// Shown "Message" labels (and a "pos" label just before one) to percent of the Y range, and
// back after the pass in single scale (yAxisMode not -1).
void LabelsToPercent(chart::Chart2D& trend);
void LabelsFromPercent(chart::Chart2D& trend, int16_t yAxisMode);

} // namespace pens
