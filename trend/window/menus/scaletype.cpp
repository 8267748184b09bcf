#include "trend/window/menus/scaletype.h"

#include "platform/chart/chart2d.h"
#include "common/tiling.h"
#include "trend/window/trendwindowdata.h"

namespace TrendMenus {

QColor ColorFromBgr(int32_t v) { return ColorOfCode(v); }

int32_t BgrFromColor(const QColor& c) { return ColorCode(c); }

ScaleTypeControls ApplyScaleTypeToChart(chart::Chart2D& trend, int scaleType, int32_t& yAxisColor)
{
    using chart::Side;
    const bool circular = trend.chartType() == 9;
    const ScaleTypeControls c = ScaleTypeRules(scaleType, circular);

    // Only the left and top margins go back to automatic; the chart offers that for all four
    // sides at once, so fixed bottom and right margins are put back afterwards.
    const bool bottomFixed = !trend.plotInsetAutomatic(Side::Bottom), rightFixed = !trend.plotInsetAutomatic(Side::Right);
    const int bottom = trend.storedPlotInset(Side::Bottom), right = trend.storedPlotInset(Side::Right);
    trend.setPlotInsetsAutomatic();
    if (bottomFixed)
        trend.setPlotInset(Side::Bottom, bottom);
    if (rightFixed)
        trend.setPlotInset(Side::Right, right);

    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    y.setShown(true);
    trend.axis(chart::AxisId::Y2).setShown(c.y2Shown);
    // The second scale reads as the plot is drawn: upside down with the Y axis.
    trend.axis(chart::AxisId::Y2).setReversed(y.isReversed());
    if (c.hideYAxis) {
        const QColor bg = trend.chartAreaBackground();
        if (y.lineColor() != bg) {
            yAxisColor = BgrFromColor(y.lineColor());
            y.setLineColor(bg);
        }
    } else {
        y.setLineColor(ColorFromBgr(yAxisColor));
    }
    return c;
}

QList<QRect> ArrangementRects(int count, const QRect& area, int index)
{
    const bool stacked = count == 1 || index != 0;
    return frmMainLogic::TileRects(count, area, stacked);
}

} // namespace TrendMenus
