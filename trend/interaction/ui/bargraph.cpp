// The bar graph at the cursors: one bar per channel for cursor A (series 1) and B (series 2) on
// the bar chart Chart2D1(1), six channels at a time with the bar scroll bars, and the step that
// ties the window's readouts and scroll bars to their handlers.
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/chartmouse.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/cursorvalues.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

namespace ScrollTM {

namespace {

constexpr int kPatternB = 8;
constexpr int kBarsShown = 6;

void connectWindow(frmScrollTime& f)
{
    QObject::connect(f.BarGrpHscroll, &QScrollBar::valueChanged, &f, [&f] { BarGrpHscroll_Change(f); });
    QObject::connect(f.BarGrpVscroll, &QScrollBar::valueChanged, &f, [&f] { BarGrpVscroll_Change(f); });
    f.vaSpread2->SetTextTips(true);
    f.vaSpread2->SetTipHandler([&f](int col, int row) { return CursorCellTip(f, col, row); });
    WatchReadoutWidths(f);
    ConnectChartEvents(f);
}

} // namespace

void ShowBarScrollBars(frmScrollTime& f, int16_t showVertical, int16_t showHorizontal)
{
    f.BarGrpVscroll->setVisible(showVertical == -1);
    f.BarGrpHscroll->setVisible(showHorizontal == -1);
    // The horizontal bar lies over the foot of the bar chart: the chart keeps its channel labels
    // above it (and above the strip the print command's picture leaves out).
    f.BarChart().setReservedBottom(f.BarChartFoot());
}

void BarGrpHscroll_Change(frmScrollTime& f)
{
    const int v = f.BarGrpHscroll->value();
    chart::ChartAxis& x = f.BarChart().axis(chart::AxisId::X);
    x.setMin(v - 1);
    x.setMax(v + kBarsShown);
}

void BarGrpVscroll_Change(frmScrollTime& f)
{
    // The vertical bar runs the other way: its top shows the last channels.
    const QScrollBar* vs = f.BarGrpVscroll;
    f.BarGrpHscroll->setValue(vs->maximum() + vs->minimum() - vs->value());
}

void MakerGraphSet(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    chart::Chart2D& bars = f.BarChart();
    const int n = std::max<int>(0, d.ChannelCount);
    {
        chart::ChartBatch batch(bars);
        bars.setDataLayout(chart::DataLayout::Array);
        bars.setSeriesCount(2);
        for (int i = 1; i <= 2; ++i) {
            chart::ChartSeries& s = bars.series(i);
            s.setPointCount(0);
            s.setPointCount(n);
            s.removeAllPointStyles();
        }
        for (int j = 1; j <= n; ++j) {
            bars.setX(1, j, j);
            chart::PointStyle ps;
            ps.fillPattern = kPatternB;
            bars.series(2).setPointStyle(j, ps);
        }
        chart::ChartAxis& x = bars.axis(chart::AxisId::X);
        x.setMinAutomatic(true);
        x.setMaxAutomatic(true);
        x.setAnnotationMethod(chart::AnnotateValueLabels);
        x.removeAllValueLabels();
        for (int j = 1; j <= n; ++j)
            x.addValueLabel(j, QStringLiteral("No.") + QString::number(j));
    }
    if (n < kBarsShown + 1) {
        ShowBarScrollBars(f, 0, 0);
    } else {
        QScrollBar* h = f.BarGrpHscroll;
        QScrollBar* v = f.BarGrpVscroll;
        {
            QSignalBlocker bh(h), bv(v);
            h->setRange(1, n - 5);
            h->setSingleStep(1);
            h->setPageStep(std::max(1, int(std::nearbyint((h->maximum() - h->minimum()) / 10.0))));
            v->setRange(h->minimum(), h->maximum());
            v->setSingleStep(h->singleStep());
            v->setPageStep(h->pageStep());
            v->setValue(v->maximum() + v->minimum() - h->value());
        }
        BarGrpHscroll_Change(f);
        if (d.BarPanelPosition == kBarPanelNone)
            ShowBarScrollBars(f, 0, 0);
        else if (bars.isSwapped())
            ShowBarScrollBars(f, -1, 0);
        else
            ShowBarScrollBars(f, 0, -1);
    }
    BuildCursorGrid(f);
    // An open marker list lists the pens as the readout now does.
    MarkerListFollowPens(f.WindowNo());
}

void SetBarValues(frmScrollTime& f, int16_t ab, double, int32_t position)
{
    const TrendWindowData& d = f.Data();
    const chart::Chart2D& trend = f.TrendChart();
    chart::Chart2D& bars = f.BarChart();
    if (ab != 1 && ab != 2)
        return;
    chart::ChartBatch batch(bars);
    for (int a = 1; a <= d.ChannelCount; ++a) {
        bars.setX(1, a, a);
        // The cursor's own record, in circular display also in a revolution not shown.
        bars.setY(ab, a, cursors::CursorValue(d, trend, f.WindowNo(), a, position));
        chart::PointStyle ps = bars.series(ab).pointStyle(a) ? *bars.series(ab).pointStyle(a) : chart::PointStyle{};
        if (ab == 2)
            ps.fillPattern = kPatternB;
        ps.lineColor = trend.series(a).line().color;
        bars.series(ab).setPointStyle(a, ps);
    }
}

void AddBarValueLabel(frmScrollTime& f)
{
    chart::Chart2D& bars = f.BarChart();
    chart::ChartBatch batch(bars);
    chart::ChartLabel& l = bars.addLabel(QStringLiteral("OnBar"));
    chart::ChartFont font = l.font();
    font.name = UIFontName;
    l.setFont(font);
    l.setText(QString());
    l.setBorderWidth(0);
    l.setAttachMethod(chart::AttachDataIndex);
    l.setAttachSeries(1);
    l.setAttachPoint(1);
    l.setOffset(0);
}

void InstallCursorSteps()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.MakerGraphSet = [](frmScrollTime& f) { MakerGraphSet(f); };
    // The display switch puts the cursor lines back at their records.
    h.PlaceMarkerLines = [](frmScrollTime& f) { PlaceMarkerLines(f); };
    auto before = h.WindowCreated;
    h.WindowCreated = [before](frmScrollTime& f) {
        if (before)
            before(f);
        connectWindow(f);
    };
    chartsetup::SetupWindowHooks& s = chartsetup::WindowHooks();
    s.MakerGraphSet = [](frmScrollTime& f) { MakerGraphSet(f); };
    s.OnBarLabelSet = [](frmScrollTime& f) { AddBarValueLabel(f); };
    // A load forgets the rubber band.
    s.ClearRubberBand = [](frmScrollTime& f) { ClearRubberBand(f); };
    ToolWindows().BuildReadoutGrid = [](frmScrollTime& f) { BuildCursorGrid(f); };
    // How the value conversions read a window's pens.
    etc::SetPenViewLookup([](int16_t w, int16_t ch, etc::PenView& out) {
        if (w < 1 || w > 10)
            return false;
        TrendWindowData& d = TrendData(w);
        if (ch < 1 || ch > d.ChannelCount || ch > kPenCount)
            return false;
        const size_t i = size_t(ch);
        out.YAxisMode = d.YAxisMode;
        // Values written in an exponent format keep their mantissa's digits. The channel's format
        // code says so after every load (also of channels of two values each, whose pens get no
        // value kind, and after a load of a file without such channels, which leaves the pens' kinds).
        // The code is the mantissa's decimals plus one (of any count: a code above 4 is shown in the
        // value's own text), and a pen given another source takes that source's code: its values
        // then keep the digits its source writes.
        const int16_t format = d.ChannelTable[ch].FormatCode;
        const bool exponent = etc::ExponentFormCode(format);
        out.Scale = {d.PenSettings.ScaleLow[i], d.PenSettings.ScaleHigh[i],
                     exponent ? etc::CodeMantissaDecimals(format) : d.PenSettings.Decimals[i], exponent ? 1 : 0,
                     etc::kPenDecimals};
        // A pen switched off reads no channel: it has no value, and no status word either.
        out.SourceA = d.PenSettings.PenOn[i] != 0 ? d.PenSettings.SourceA[i] : int16_t(0);
        // A pen showing one channel as it is writes its values with the decimals the file gives them.
        const int16_t a = out.SourceA;
        if (a >= 1 && a <= kPenCount && d.PenSettings.SourceB[i] < 1 && d.PenSettings.Constant[i] == 0)
            out.Scale.ValueDecimals = d.ChannelTable[a].ValueDecimals;
        out.Grid = &d.vaSpread1;
        return true;
    });
}

} // namespace ScrollTM
