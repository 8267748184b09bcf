// The trend window's stored style (TrndBak<n>.sys) applied to its charts and readout grid.
#include "trend/window/ui/frmScrollTime.h"

#include "platform/ui/grid/gridview.h"
#include "trend/window/trendbackup.h"

#include <QHeaderView>
#include <stdexcept>

namespace {

// The display mode a stored style implies; `circular` gives chart type 9 its own mode (the
// reset) instead of the horizontal display (the application).
int16_t modeOf(const TrendStyleRecord& r, bool circular)
{
    if (r.TrendChartType == chart::Polar)
        return circular ? 2 : 0;
    // Swapped axes count for a plot only: a Plot with TrendAxesSwapped -1 gives 1, a Bar with the
    // same flag gives 0.
    if (r.TrendChartType == chart::Plot)
        return r.TrendAxesSwapped != 0 ? 1 : 0;
    return 0;
}

// A stored code our charts do not know stops the application like a refused property.
void require(bool ok, const char* what)
{
    // ApplyTrendStyle catches this and falls back to the defaults. A check placed outside its try
    // block would let the exception out to the caller.
    if (!ok)
        throw std::invalid_argument(what);
}

// Asked for the bar chart alone. The trend chart's type goes through modeOf, where a type it does
// not know counts as mode 0.
bool isChartType(int t) { return t == chart::Plot || t == chart::Bar || t == chart::StackingBar || t == chart::Polar; }

bool isLegendAnchor(int a)
{
    return a == chart::LegendEast || a == chart::LegendWest || a == chart::LegendNorthEast || a == chart::LegendNorth
           || a == chart::LegendSouth;
}

void paintReadoutGrid(platform::GridView& g, const TrendWindowData& d)
{
    g.SetGrayAreaColor(ColorOfCode(d.ReadoutAreaColor));
    // QColor::name() writes the color as #rrggbb, a form the style sheet takes; white becomes
    // #ffffff.
    const QString header = QStringLiteral("QHeaderView::section { background-color: %1; }")
                               .arg(ColorOfCode(d.ReadoutHeaderColor).name());
    g.horizontalHeader()->setStyleSheet(header);
    g.verticalHeader()->setStyleSheet(header);
    platform::GridModel* m = g.grid();
    if (!m)
        return;
    const QColor cell = ColorOfCode(d.ReadoutCellColor);
    // BeginBatch and EndBatch are paired by hand, so a return added between them would leave the
    // batch open.
    m->BeginBatch();
    m->SetDefaultBackColor(cell);
    // Each cell is painted besides the default, so cells with a color of their own change too.
    // Rows and columns count from 1, and SetBackColor takes the column first.
    for (int r = 1; r <= m->MaxRows(); ++r)
        for (int c = 1; c <= m->MaxCols(); ++c)
            m->SetBackColor(c, r, cell);
    m->EndBatch();
}

} // namespace

// Paints from the colors kept in the window data, which ApplyTrendStyle last filled, so no style
// record is needed. The readout grid has to exist by then.
void frmScrollTime::PaintReadoutGrid() { paintReadoutGrid(*vaSpread2, Data()); }

// Puts the record into the charts, the legend, the readout grid and the window data. When a value
// is refused, the record itself is overwritten with the defaults and applied again, so the caller
// may get back other values than it passed in. keepDisplay leaves the display mode alone in both
// passes.
void frmScrollTime::ApplyTrendStyle(TrendStyleRecord& record, bool keepDisplay)
{
    TrendWindowData& d = Data();
    // The steps are not undone on a throw. A bad legend position is found after the colors and the
    // bar chart's type are already set, and the second pass then writes over them.
    auto apply = [&](const TrendStyleRecord& r) {
        if (!keepDisplay)
            formChange_Click(modeOf(r, false));
        d.BarPanelKind = r.BarPanelKind;
        d.BarPanelPosition = r.BarPanelPosition;
        for (int i = 0; i < 2; ++i) {
            chart::Chart2D& c = Chart2D1[size_t(i)]->chart();
            chart::ChartBatch batch(c);
            c.setControlBackground(ColorOfCode(r.ChartBackColor[size_t(i)]));
            c.setPlotBackground(ColorOfCode(r.PlotBackColor[size_t(i)]));
            c.setChartAreaBackground(ColorOfCode(r.AreaBackColor[size_t(i)]));
            c.axis(chart::AxisId::X).setLineColor(ColorOfCode(r.XAxisLineColor[size_t(i)]));
            c.axis(chart::AxisId::Y).setLineColor(ColorOfCode(r.YAxisLineColor[size_t(i)]));
        }
        chart::Chart2D& trend = TrendChart();
        trend.axis(chart::AxisId::Y2).setLineColor(ColorOfCode(r.Y2AxisLineColor));
        // Stored before the painting, because paintReadoutGrid reads the window data and not the
        // record.
        d.ReadoutAreaColor = r.ReadoutAreaColor;
        d.ReadoutHeaderColor = r.ReadoutHeaderColor;
        d.ReadoutCellColor = r.ReadoutCellColor;
        paintReadoutGrid(*vaSpread2, d);
        chart::Chart2D& bars = BarChart();
        // Each check stands before its setter, so the chart never sees the refused value.
        require(isChartType(r.BarChartType), "bar chart type");
        bars.setChartType(r.BarChartType);
        bars.setSwapped(r.BarAxesSwapped != 0);
        chart::ChartLegend& lg = trend.legend();
        require(isLegendAnchor(r.LegendPosition), "legend position");
        lg.setAnchor(r.LegendPosition);
        lg.setBackground(ColorOfCode(r.LegendBackColor));
        require(r.LegendBorderType >= 0, "legend border type");
        lg.setBorderType(r.LegendBorderType);
        require(r.LegendBorderWidth >= 0, "legend border width");
        lg.setBorderWidth(r.LegendBorderWidth);
        lg.setForeground(ColorOfCode(r.LegendForeColor));
        lg.setShown(r.LegendShown != 0);
        require(r.LegendOrientation == 1 || r.LegendOrientation == 2, "legend orientation");
        lg.setOrientation(r.LegendOrientation);
        // Reached only when all checks have passed, so a refused record leaves the axis channels
        // as they were. Slot 1 is the Y axis, slot 2 the Y2 axis.
        d.YAxisChannel[1] = r.YChannel;
        d.YAxisChannel[2] = r.Y2Channel;
    };
    try {
        apply(record);
    } catch (const std::exception&) {
        // Once with the defaults; a second failure ends the application.
        ResetTrendStyle(record, keepDisplay);
        // The defaults pass each check in apply: bar type Bar, legend east, border type 4, border
        // width 2, orientation 1. A default changed in ResetTrendStyle must keep to these limits.
        try {
            apply(record);
        } catch (const std::exception&) {
        }
    }
}

// Fills the record with defaults but keeps its trend chart type and swapped axes. Apart from the
// display mode, nothing reaches the window here; ApplyTrendStyle does that with the record
// afterwards.
void frmScrollTime::ResetTrendStyle(TrendStyleRecord& record, bool keepDisplay)
{
    if (!keepDisplay)
        formChange_Click(modeOf(record, true));
    // Built aside and assigned whole at the end, so a field not named below takes the value a new
    // record has, not the refused one.
    TrendStyleRecord r;
    r.TrendChartType = record.TrendChartType;
    r.TrendAxesSwapped = record.TrendAxesSwapped;
    r.BarPanelKind = 1;
    r.BarPanelPosition = kBarPanelLeft;
    r.BarChartType = chart::Bar;
    r.BarAxesSwapped = 0;
    r.PlotBackColor = {0xFFFFFF, 0xFFFFFF};
    r.AreaBackColor = {0xFFFFFF, 0xFFFFFF};
    r.XAxisLineColor = {0, 0};
    r.YAxisLineColor = {0, 0};
    r.ReadoutHeaderColor = int32_t(0x8000000F);
    r.ReadoutAreaColor = 0xFFFFFF;
    r.ReadoutCellColor = 0xFFFFFF;
    r.ChartBackColor = {0xFFFFFF, 0xFFFFFF};
    r.LegendShown = -1;
    r.LegendPosition = chart::LegendEast;
    r.LegendOrientation = 1;
    r.LegendBorderType = 4;
    r.LegendBackColor = 0xFFFFFF;
    r.LegendForeColor = -1;
    r.LegendBorderWidth = 2;
    r.YChannel = 1;
    r.Y2Channel = 2;
    r.Y2AxisLineColor = 0;
    record = r;
}

void frmScrollTime::RestoreTrendStyle()
{
    chart::Chart2D& trend = TrendChart();
    TrendStyleRecord r;
    // Starts as a failure: only a read that sets it to 0 counts, so one that leaves it untouched
    // is taken as no stored style.
    short read = 1;
    etc::ReadTrendStyle(windowNo_, r, read);
    // The view keeps the display it was saved in, the axes of a file with marks included: its
    // chart member holds them, and the marks the window showed before are not the view's.
    if (read == 0) {
        // r is a local copy. Defaults that ApplyTrendStyle may put into it reach the window, but
        // nothing here writes them back to the stored style.
        ApplyTrendStyle(r, true);
        return;
    }
    // Without a stored style only the legend is set: shown, with fixed colors. Its position and
    // border, the bar chart and the readout colors stay as they are.
    chart::ChartLegend& lg = trend.legend();
    lg.setShown(true);
    lg.setBackground(ColorOfCode(0xFFFFFF));
    lg.setForeground(ColorOfCode(0));
}
