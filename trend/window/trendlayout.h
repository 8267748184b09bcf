#pragma once
// The geometry rules of the trend window's layout that need no widgets: the rectangles of the
// trend chart and of the bar panel for each panel position, the time scroll bars' visibility
// and the plot-area bounds of a chart. Lengths in twips unless named pixels.
#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <QRectF>

namespace TrendLayout {

struct PanelRects {
    QRectF Trend; // x = Left, y = Top
    QRectF Panel; // empty (all zero) in position 0
};
// W, H the window's inner size, y0 the top of the chart region, s the time scroll bar's height.
PanelRects ComputePanelRects(int position, double W, double H, double y0, double s);

// What the layout does with the time scroll bars.
struct ScrollBarVisibility {
    bool keep = false;        // both keep their visibility
    bool horizontal = false;  // scrGraph visible
    bool vertical = false;    // VScroll1 visible
};
ScrollBarVisibility TimeScrollBars(const TrendWindowData& d, bool circular, bool swapped);

// Left, top, right and bottom of the chart's plot area in chart pixels.
PlotAreaBounds PlotAreaOf(const chart::Chart2D& c);

} // namespace TrendLayout
