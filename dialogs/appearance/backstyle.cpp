/*
 * Records a chart's background colours, image and two grids, restores them, and translates between
 * chart codes and list items. SaveBackStyle and RestoreBackStyle are a pair: what the first reads
 * from the chart, the second writes back. The X grid's visible flag and the Y axis colour belong
 * to the caller, so they enter the save as arguments and leave the restore through references.
 */
#include "dialogs/appearance/backstyle.h"

#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <cmath>

namespace backstyle {

int PatternItem(int code)
{
    switch (code) {
    case 2: return 1;
    case 4: return 2;
    case 7: return 3;
    // Unlisted codes do not survive a round trip: code 3 reads as item 0, which PatternCode writes
    // as 1.
    default: return 0;
    }
}

int PatternCode(int item)
{
    switch (item) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 7;
    default: return 1;
    }
}

int LayoutItem(int code)
{
    switch (code) {
    case 1: return 0;
    case 4: return 1;
    case 2: return 2;
    default: return -1;
    }
}

// An item of -1, which LayoutItem gives for an unlisted code, is written as 2.
int LayoutCode(int item) { return item == 0 ? 1 : item == 1 ? 4 : 2; }

int32_t SheetSpacing(double spacing, double axisMax)
{
    // The upper bound is fixed first so that the rounded result fits 32 bits. With an axis maximum
    // of 500, a spacing of 1e308 or NaN shows 500, -5 shows 0 and 2.5 shows 3.
    const double top = std::isfinite(axisMax) ? std::clamp(axisMax, 0.0, 2147483647.0) : 2147483647.0;
    if (!std::isfinite(spacing) || spacing > top)
        return int32_t(std::llround(top));
    return int32_t(std::llround(std::max(spacing, 0.0)));
}

SavedBackStyle SaveBackStyle(const chart::Chart2D& c, int16_t xGridVisible, int32_t yAxisColor)
{
    using chart::AxisId;
    SavedBackStyle s;
    s.plotArea = c.plotBackground();
    s.chartArea = c.chartAreaBackground();
    s.axisX = c.axis(AxisId::X).lineColor();
    s.axisY = c.axis(AxisId::Y).lineColor();
    s.axisY2 = c.axis(AxisId::Y2).lineColor();
    s.imageFile = c.backgroundImage().path;
    s.imageLayout = int16_t(c.backgroundImage().layout);
    for (int i = 0; i < 2; ++i) {
        const chart::ChartAxis& a = c.axis(i == 0 ? AxisId::X : AxisId::Y);
        GridSnapshot& g = s.grid[size_t(i)];
        // The two modes have different sources: X takes the caller's flag, Y the grid's own
        // default flag.
        g.mode = i == 0 ? xGridVisible : int16_t(a.gridDefault() ? -1 : 0);
        g.pattern = a.gridLine().pattern;
        g.color = a.gridLine().color;
        g.width = a.gridLine().width;
        g.spacing = a.storedGridSpacing().value;
        g.spacingAutomatic = a.storedGridSpacing().automatic;
        g.onOff = a.gridShown() || a.gridDefault() ? -1 : 0;
        g.defaultFlag = a.gridDefault();
    }
    s.chartBackground = c.controlBackground();
    s.yAxisColor = yAxisColor;
    return s;
}

void RestoreBackStyle(chart::Chart2D& c, const SavedBackStyle& s, int16_t& xGridVisible, int32_t& yAxisColor,
                      const std::function<bool(const QString&)>& fileExists)
{
    using chart::AxisId;
    chart::ChartBatch batch(c);
    chart::BackgroundImage img = c.backgroundImage();
    // An empty fileExists counts as a missing file, since calling an empty std::function would
    // throw.
    if (!s.imageFile.isEmpty() && fileExists && fileExists(s.imageFile)) {
        img.path = s.imageFile;
        img.layout = s.imageLayout;
        img.shown = true;
    } else {
        img.path.clear();
    }
    c.setBackgroundImage(img);
    c.setPlotBackground(s.plotArea);
    c.setChartAreaBackground(s.chartArea);
    c.axis(AxisId::X).setLineColor(s.axisX);
    c.axis(AxisId::Y).setLineColor(s.axisY);
    c.axis(AxisId::Y2).setLineColor(s.axisY2);
    for (int i = 0; i < 2; ++i) {
        chart::ChartAxis& a = c.axis(i == 0 ? AxisId::X : AxisId::Y);
        const GridSnapshot& g = s.grid[size_t(i)];
        a.setGridLine(chart::LineStyle{g.pattern, g.color, g.width});
        // The number goes in before the automatic flag, because setting a value makes it fixed.
        a.setGridSpacing(g.spacing);
        if (g.spacingAutomatic)
            a.setGridSpacingAutomatic(true);
        a.setGridShown(g.onOff == -1);
    }
    xGridVisible = s.grid[0].mode;
    // X needs its separate defaultFlag because its mode holds the caller's flag; for Y, mode was
    // itself recorded from the default flag.
    c.axis(AxisId::X).setGridDefault(s.grid[0].defaultFlag);
    c.axis(AxisId::Y).setGridDefault(s.grid[1].mode == -1);
    c.setControlBackground(s.chartBackground);
    yAxisColor = s.yAxisColor;
}

} // namespace backstyle
