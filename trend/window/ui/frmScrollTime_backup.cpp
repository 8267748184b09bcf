// The trend window's collectors of its backup files (style, multi-scale table, chart header).
#include "trend/window/ui/frmScrollTime.h"

#include "platform/files.h"
#include "common/language.h"
#include "common/ui/writefailures.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/trendbackup.h"

#include <QFileInfo>
#include <QToolBar>


void frmScrollTime::SaveTrendStyle()
{
    // Only a window that has shown data stores its style.
    if (Toolbar2->isHidden())
        return;
    const int w = windowNo_;
    TrendWindowData& d = Data();
    TrendStyleRecord r;
    chart::Chart2D& trend = TrendChart();
    chart::Chart2D& bars = BarChart();
    trend.axis(chart::AxisId::Y).setLineColor(ColorOfCode(d.YAxisColor));
    r.TrendChartType = int16_t(trend.chartType());
    r.TrendAxesSwapped = trend.isSwapped() ? -1 : 0;
    r.BarPanelKind = d.BarPanelKind;
    r.BarPanelPosition = d.BarPanelPosition;
    for (int i = 0; i < 2; ++i) {
        const chart::Chart2D& c = i == 0 ? trend : bars;
        r.ChartBackColor[size_t(i)] = ColorCode(c.controlBackground());
        r.PlotBackColor[size_t(i)] = ColorCode(c.plotBackground());
        r.AreaBackColor[size_t(i)] = ColorCode(c.chartAreaBackground());
        r.XAxisLineColor[size_t(i)] = ColorCode(c.axis(chart::AxisId::X).lineColor());
        r.YAxisLineColor[size_t(i)] = ColorCode(c.axis(chart::AxisId::Y).lineColor());
    }
    r.ReadoutAreaColor = d.ReadoutAreaColor;
    r.ReadoutCellColor = d.ReadoutCellColor;
    r.ReadoutHeaderColor = d.ReadoutHeaderColor;
    r.BarChartType = int16_t(bars.chartType());
    r.BarAxesSwapped = bars.isSwapped() ? -1 : 0;
    const chart::ChartLegend& lg = trend.legend();
    r.LegendPosition = int16_t(lg.anchor());
    r.LegendBackColor = ColorCode(lg.background());
    r.LegendBorderType = int16_t(lg.borderType());
    r.LegendBorderWidth = int16_t(lg.borderWidth());
    r.LegendForeColor = ColorCode(lg.foreground());
    r.LegendShown = lg.isShown() ? -1 : 0;
    r.LegendOrientation = int16_t(lg.orientation());
    r.YChannel = d.YAxisChannel[1];
    r.Y2Channel = d.YAxisChannel[2];
    r.Y2AxisLineColor = ColorCode(trend.axis(chart::AxisId::Y2).lineColor());
    if (QString why; !etc::WriteTrendStyle(w, r, &why))
        backupFailures_ << etc::WriteFailureLine(etc::TrendStylePath(w), why);
    WriteChartHeader(w);
}

void frmScrollTime::SaveMultiScale()
{
    const int w = windowNo_;
    const MultiScaleTableRecord& m = Data().MultiScaleTable;
    // A window that showed no data (none loaded, or only a view that was refused) and never
    // filled its table has nothing of this run to keep: the table stored before stays for the
    // next load. A missing file gets the defaults.
    if (Toolbar2->isHidden() && multiscale::NeverFilled(m) && QFileInfo::exists(etc::MultiScalePath(w)))
        return;
    MultiScaleBackupRecord r = multiscale::BackupOf(m, QChar(DecimalSepCode));
    if (QString why; !etc::WriteMultiScale(w, r, &why))
        backupFailures_ << etc::WriteFailureLine(etc::MultiScalePath(w), why);
}

void frmScrollTime::WriteChartHeader(int n)
{
    frmScrollTime* f = n == windowNo_ ? this : ScrollTM::ExistingTrendWindow(n);
    if (!f)
        return;
    const chart::ChartTitle& h = f->TrendChart().header();
    ChartHeaderRecord r;
    r.Text = h.text();
    r.BorderType = h.borderType();
    r.BorderWidth = h.borderWidth();
    r.BackColor = ColorCode(h.background());
    r.ForeColor = ColorCode(h.foreground());
    if (QString why; !platform::writeFileAtomic(etc::ChartHeaderPath(n), etc::ChartHeaderBytes(r), &why))
        backupFailures_ << etc::WriteFailureLine(etc::ChartHeaderPath(n), why);
}

void frmScrollTime::ReadChartHeader(int n)
{
    frmScrollTime* f = n == windowNo_ ? this : ScrollTM::ExistingTrendWindow(n);
    if (!f)
        return;
    const auto bytes = platform::readWholeFile(etc::ChartHeaderPath(n));
    if (!bytes)
        return;
    ChartHeaderRecord r;
    const int set = etc::ParseChartHeader(*bytes, r);
    chart::ChartTitle& h = f->TrendChart().header();
    if (set >= 1) {
        h.setText(r.Text);
        // The file keeps no shown flag: a header shows exactly when it has a text.
        h.setShown(!r.Text.isEmpty());
    }
    if (set >= 2)
        h.setBorderType(r.BorderType);
    if (set >= 3)
        h.setBorderWidth(r.BorderWidth);
    if (set >= 4)
        h.setBackground(ColorOfCode(r.BackColor));
    if (set >= 5)
        h.setForeground(ColorOfCode(r.ForeColor));
}
