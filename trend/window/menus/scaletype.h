#pragma once
// The chart side of the scale type (single, double, multi-scale) and the tiling of the data
// windows: both without widgets.
#include "trend/window/menus/menustate.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <cstdint>

namespace chart {
class Chart2D;
}

namespace TrendMenus {

// Colours held in the per-window tables as the platform's 0x00BBGGRR values.
QColor ColorFromBgr(int32_t bgr);
int32_t BgrFromColor(const QColor& c);

// Steps 2 and 3 of frmScrollTime.ApplyScaleType on the trend chart: the left and top plot-area
// margins return to automatic; the Y axis is shown, the Y2 axis follows the scale type; the Y
// axis gets `yAxisColor` back, except in multi-scale display outside the circular display,
// where its own colour is remembered in `yAxisColor` (once: not when it already has the chart
// area's background colour) and the axis takes the background colour. Returns the controls
// for the toolbar, the context menu and the scale columns.
ScaleTypeControls ApplyScaleTypeToChart(chart::Chart2D& trend, int scaleType, int32_t& yAxisColor);

// Rectangles of the data windows tiled over `area`, in the windows' order: index 0 side by
// side, 1 one above the other; a single window is tiled one above the other whatever the index.
QList<QRect> ArrangementRects(int count, const QRect& area, int index);

} // namespace TrendMenus
