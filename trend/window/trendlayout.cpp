/*
 * Works out where the trend chart and bar panel go, which time scroll bar is needed and where a
 * chart's plot area lies. The three functions are independent of one another, keep no state and
 * return plain values for the caller to apply.
 */
#include "trend/window/trendlayout.h"

#include <algorithm>

namespace TrendLayout {

PanelRects ComputePanelRects(int position, double W, double H, double y0, double s)
{
    PanelRects r;
    const double w3 = W / 3, h3 = H / 3;
    // Takes top before left, the reverse of QRectF's own order.
    auto rect = [](double top, double left, double width, double height) { return QRectF(left, top, width, height); };
    switch (position) {
    case kBarPanelAbove:
        r.Trend = rect(h3, 0, W, H - h3 - s);
        r.Panel = rect(y0, 0, W, H - y0 - r.Trend.height());
        break;
    case kBarPanelRight:
        r.Trend = rect(y0, 0, W - w3, H - y0 - s);
        r.Panel = rect(y0, r.Trend.width(), W - r.Trend.width(), r.Trend.height() + s);
        break;
    // With W 900, H 600, y0 30 and s 20 the trend runs from 30 to 410, the scroll bar strip
    // follows, and the panel fills 430 to 600.
    case kBarPanelBelow: {
        r.Trend = rect(y0, 0, W, H - h3 - s);
        const double top = y0 + r.Trend.height() + s;
        r.Panel = rect(top, 0, W, H - top);
        break;
    }
    case kBarPanelLeft:
        r.Trend = rect(y0, w3, W - w3, H - y0 - s);
        r.Panel = rect(y0, 0, W - r.Trend.width(), r.Trend.height() + s);
        break;
    default:
        r.Trend = rect(y0, 0, W, H - y0 - s);
        r.Panel = QRectF();
        break;
    }
    return r;
}

ScrollBarVisibility TimeScrollBars(const TrendWindowData& d, bool circular, bool swapped)
{
    ScrollBarVisibility v;
    if (circular)
        return v;
    // With nothing to show there is no range to compare. The caller must test keep first, because
    // the other two flags stay false here.
    if (d.DisplayRecordCount == 0 || d.FileListCount == 0) {
        v.keep = true;
        return v;
    }
    // Clamped because the level is used as an index into the axis ranges.
    const int level = std::clamp<int>(d.TimeAxis.ZoomLevel, 0, kZoomLevels);
    const bool partial = d.TimeAxis.Range(level, 1) != d.TimeAxis.Range(0, 1) || d.TimeAxis.Range(level, 2) != d.TimeAxis.Range(0, 2)
                         || d.DisplayRecordCount < d.RecordCount;
    if (swapped)
        v.vertical = partial;
    else
        v.horizontal = partial;
    return v;
}

PlotAreaBounds PlotAreaOf(const chart::Chart2D& c)
{
    // The layout has to be brought up to date before the area and insets are read.
    c.layout();
    const QRect a = c.chartAreaRect();
    using chart::Side;
    PlotAreaBounds b;
    b.PlotLeft = a.left() + c.plotInset(Side::Left);
    b.PlotTop = a.top() + c.plotInset(Side::Top);
    // Built from top plus height because QRect::bottom() is one pixel less. Top 10, height 200,
    // inset 30 and border 1 give 179.
    b.PlotBottom = a.top() + a.height() - c.plotInset(Side::Bottom) - c.borderWidth();
    b.PlotRight = a.left() + a.width() - c.plotInset(Side::Right) - c.borderWidth();
    return b;
}

} // namespace TrendLayout
