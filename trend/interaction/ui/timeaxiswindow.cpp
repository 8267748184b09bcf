/*
 * Ties the time axis logic to a trend window. TimeAxisWindow is a child object of the window,
 * created on first use; it owns the TimeRange, which works on the window's TimeAxis state and
 * chart, and the controls that mirror that state. Hooks supply the range with the window's inputs
 * and geometry and call back for drawing. The window's zoom and range members at the end all go
 * through this object.
 */
#include "trend/interaction/ui/timeaxiswindow.h"

#include "trend/window/chartsetup/setupcontext.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QScrollBar>
#include <algorithm>

namespace trend {

namespace {

constexpr double kTwipsPerPixel = 15; // 96 DPI, as the window's layout counts

// 20 pixels make 300 twips.
int32_t twips(int pixels) { return int32_t(pixels * kTwipsPerPixel); }

} // namespace

TimeWindowInputs TimeInputsOf(const TrendWindowData& d)
{
    TimeWindowInputs in;
    in.RecordCount = d.RecordCount;
    in.ScrollScale = d.ScrollScale;
    in.Time = {d.SampleInterval, d.StartTime, d.StartMsec};
    in.Axis = {d.XLabelSpacing, d.XTickSpacing, d.XGridVisible};
    in.CurrentTurn = d.CurrentTurn;
    in.ScaleType = d.MultiScaleTable.ScaleType;
    in.BarPanelPosition = d.BarPanelPosition;
    in.BulkUpdating = d.InUpdate;
    in.YAxisMode = d.YAxisMode;
    in.ChannelChosen = chartsetup::ChosenChannel(d) != 0;
    return in;
}

TimeAxisWindow::TimeAxisWindow(frmScrollTime& f) : QObject(&f), f_(f)
{
    setObjectName(QStringLiteral("TimeAxis"));
    TimeRangeHooks h;
    // Inputs and geometry are read from the window at each call, so the range works with present
    // values rather than those at construction.
    h.Inputs = [this] { return TimeInputsOf(f_.Data()); };
    h.Geometry = [this] {
        TimeWindowGeometry g;
        const QRect c = f_.Chart2D1[0]->geometry();
        g.ChartLeft = twips(c.left());
        g.ChartTop = twips(c.top());
        g.ChartWidth = twips(c.width());
        g.ChartHeight = twips(c.height());
        g.InnerHeight = twips(f_.scrGraph->parentWidget() ? f_.scrGraph->parentWidget()->height() : f_.height());
        g.HScrollHeight = twips(f_.scrGraph->height());
        g.VScrollWidth = twips(f_.VScroll1->width());
        g.TwipsPerPixelX = g.TwipsPerPixelY = kTwipsPerPixel;
        return g;
    };
    // Wraps a window step as a parameterless hook. The step is copied here, so it has to be
    // registered before the window's time axis is first used; the multi-scale redraw and the Y
    // range step below are looked up at each call instead.
    auto hook = [this](const TrendWindowHooks::Step& s) {
        return std::function<void()>([this, s] {
            if (s)
                s(f_);
        });
    };
    h.PlaceTitleLabel = hook(frmScrollTime::Hooks().PlaceTitleLabel);
    h.DrawMarkLines = hook(frmScrollTime::Hooks().MarkLineDraw);
    h.FitMessageLabels = hook(frmScrollTime::Hooks().FitMessageLabels);
    h.MultiScaleRedraw = [this](bool) {
        if (frmScrollTime::Hooks().RedrawMultiScale)
            frmScrollTime::Hooks().RedrawMultiScale(f_);
    };
    h.ApplyZoomYRange = [this](double a, double b, int level) {
        if (ApplyZoomYRangeStep())
            ApplyZoomYRangeStep()(f_, a, b, level);
        else
            ApplyDefaultZoomYRange(f_.TrendChart(), a, b, level, f_.Data().YAxisMode);
    };
    // The range exists before the controls do, so the hook allows for their absence.
    h.ControlsChanged = [this] {
        if (controls_)
            controls_->sync();
    };
    range_ = std::make_unique<TimeRange>(f_.Data().TimeAxis, f_.TrendChart(), h);
    // Toolbar2 buttons 1 and 2 run the chart dispatcher's commands 1 and 2; here they only
    // follow the level.
    controls_ = std::make_unique<TimeAxisControls>(*range_, f_.scrGraph, f_.VScroll1, f_.Toolbar2Button(1),
                                                   f_.Toolbar2Button(2), nullptr, false);
    controls_->setTwipsPerPixel(kTwipsPerPixel, kTwipsPerPixel);
}

std::function<void(frmScrollTime&, double, double, int)>& ApplyZoomYRangeStep()
{
    static std::function<void(frmScrollTime&, double, double, int)> step;
    return step;
}

// The object name set in the constructor is the key of this lookup; without it each call would
// create another time axis. A new one is owned by the window through its QObject parent and is
// deleted with it.
TimeAxisWindow& TimeAxisOf(frmScrollTime& f)
{
    if (auto* t = f.findChild<TimeAxisWindow*>(QStringLiteral("TimeAxis"), Qt::FindDirectChildrenOnly))
        return *t;
    return *new TimeAxisWindow(f);
}

} // namespace trend

// ---- the trend window's members of the time axis ----

namespace {

// Creates the time axis if needed, so the members below work even on a window that has not used
// one yet.
template <class F>
void withTimeAxis(frmScrollTime& f, F&& op)
{
    op(trend::TimeAxisOf(f).range());
}

} // namespace

void frmScrollTime::SetDataRange(int32_t first, int32_t last)
{
    withTimeAxis(*this, [&](trend::TimeRange& r) { r.SetDataRange(first, last); });
}
void frmScrollTime::SetZoom(int32_t level)
{
    withTimeAxis(*this, [&](trend::TimeRange& r) { r.SetZoom(level); });
}
void frmScrollTime::X_AxisSet(int16_t flag)
{
    withTimeAxis(*this, [&](trend::TimeRange& r) { r.X_AxisSet(flag); });
}
void frmScrollTime::ZoomBack()
{
    withTimeAxis(*this, [&](trend::TimeRange& r) { r.ZoomBack(); });
}
void frmScrollTime::ZoomReset()
{
    withTimeAxis(*this, [&](trend::TimeRange& r) { r.ZoomReset(); });
}
void frmScrollTime::ZoomToDisplayRange()
{
    const std::array<int32_t, 2> range = Data().DisplayRange;
    withTimeAxis(*this, [&](trend::TimeRange& r) { r.ZoomToDisplayRange(range[0], range[1]); });
}
