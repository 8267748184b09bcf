#pragma once
// The mouse on a trend window's charts beyond the click: the rubber band that zooms the trend
// chart (time band with the left button, value band with the right), the end of the chart's own
// zoom drag, the context menus and bar patterns of a press, and the hover readout (time under
// the pointer, crosshair, the channels near the pointer's value, the bar value label).
// Positions are chart pixels; the window's fields live in its TrendWindowData.
#include <QPoint>
#include <QString>
#include <cstdint>

class frmScrollTime;

namespace ScrollTM {

// ---- rubber band ----
void SetBandRect(frmScrollTime& f, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The band shown on the trend chart (interior inverted) and taken off again; a stroke is one
// handler's drawing, erase before the coordinates change and draw after.
void DrawBand(frmScrollTime& f);
void EraseBand(frmScrollTime& f);
void StretchBandVertically(frmScrollTime& f, int32_t x, int32_t y);
void StretchBandHorizontally(frmScrollTime& f, int32_t x, int32_t y);
// The band forgotten (after a load); the window's ClearRubberBand step.
void ClearRubberBand(frmScrollTime& f);

// ---- events of Chart2D1(index) (0 trend, 1 bars); button 1 left, 2 right; buttons a mask ----
void ChartMouseDown(frmScrollTime& f, int index, int button, int x, int y);
void ChartMouseMove(frmScrollTime& f, int index, int buttons, int x, int y);
void ChartMouseUp(frmScrollTime& f, int index, int button, int x, int y);
// End of the chart's own interactive action: the zoom drag's range becomes a zoom level.
void ChartActionEnd(frmScrollTime& f, int index);
// The chart action tool's Reset gave chart `index` the view it had before its first drag: on the
// trend chart the zoom level that holds that span is shown again (a span no level holds becomes a
// new level, as a zoom drag's does), so the time labels and the scroll bar follow the axes.
void ChartViewReset(frmScrollTime& f, int index);

// ---- hover readout ----
// Program-wide: where the pointer was after its last move of more than 5 pixels, and whether
// the last move stayed within 5 pixels of it (-1).
QPoint& HoverAnchorPos();
int16_t& HoverPointerStill();
// Step 1 of every move that passes the handler's gate: screen position of the pointer.
void TrackHover(frmScrollTime& f, const QPoint& screenPos);
// The pointer has left chart `index`: the trend chart's crosshair, which marks the record under
// the pointer (drawn as the cursor's line in a cursor mode), goes with it.
void ChartMouseLeave(frmScrollTime& f, int index);
// The trend chart's readout branch: time label, PointerX/Y, crosshair, pointer shape. Returns
// the record's time text (empty when none) and sets `date` and `point` (0 when none).
QString TrendReadoutBranch(frmScrollTime& f, int x, int y, QString& date, int32_t& point);
// The bar chart's branch: the "OnBar" label on the bar under the pointer.
void BarValueBranch(frmScrollTime& f, int x, int y);
// The last step of a move: with the pointer still, the hover fields and Timer1.
void HoverTimerStep(frmScrollTime& f, const QString& date, const QString& time, int32_t point, int x, int y);
// Timer1's tick.
void HoverTimerTick(frmScrollTime& f);
// Builds, places and shows (or hides) Text1. `point` is the trend-chart point of the record
// under the pointer; 0 takes the record from the date and time texts.
void ShowHoverReadout(frmScrollTime& f, const QString& date, const QString& time, int16_t tenths, int32_t x,
                      int32_t y, int32_t point = 0);
// NUL characters become blanks, then blanks at both ends go.
QString TrimNulText(const QString& text);
// The value text of the readout: `value` (the pen's value as every other window reads it) rounded
// to the pen's `decimals`, in the fixed patterns up to four (padded with zeros), beyond them with
// the value's own digits and no row of padding zeros.
QString HoverValueText(double value, int decimals, QChar sep);

} // namespace ScrollTM
