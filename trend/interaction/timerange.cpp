#include "trend/interaction/timerange.h"

#include "platform/chart/chart2d.h"
#include "common/language.h"

#include <algorithm>
#include <cmath>

namespace trend {

namespace {

// Runs one step of a sequence whose later steps run whatever this one did.
template <class F>
void step(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

int32_t roundToInt32(double v)
{
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// Holds RangeUpdating at -1 and puts it back to 0 on every way out, so that one failing call
// cannot leave the scroll bars dead.
struct RangeUpdatingGuard {
    int16_t& flag;
    explicit RangeUpdatingGuard(int16_t& f) : flag(f) { flag = -1; }
    ~RangeUpdatingGuard() { flag = 0; }
};

} // namespace

void CreateDefaultTitleLabel(chart::Chart2D& chart)
{
    chart::ChartLabel& l = chart.addLabel();
    l.setBatch(true);
    l.setName(QStringLiteral("Title"));
    chart::ChartFont f = l.font();
    f.name = UIFontName;
    l.setFont(f);
    l.setText(QString());
    l.setBorderType(7);
    l.setBorderWidth(2);
    l.setBackground(QColor(240, 255, 255));
    l.setAttachMethod(chart::AttachPixel);
    l.setBatch(false);
}

int FindTitleLabel(const chart::Chart2D& chart) { return chart.findLabel(QStringLiteral("Title")); }

void ApplyDefaultZoomYRange(chart::Chart2D& chart, double a, double b, int level, int16_t yAxisMode)
{
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (std::isnan(hi - lo))
        return;
    chart::ChartAxis& y = chart.axis(chart::AxisId::Y);
    y.setMax(hi);
    y.setMin(lo);
    if (level == 0 && yAxisMode == 0) {
        y.setMaxAutomatic(true);
        y.setMinAutomatic(true);
    }
}

TimeRange::TimeRange(TimeAxisState& state, chart::Chart2D& chart, TimeRangeHooks hooks)
    : st_(state), chart_(chart), hooks_(std::move(hooks))
{
}

TimeWindowInputs TimeRange::inputs() const { return hooks_.Inputs ? hooks_.Inputs() : TimeWindowInputs{}; }

TimeWindowInputs TimeRange::inputsOrDefaults() const
{
    try {
        return inputs();
    } catch (...) {
        return {};
    }
}

QString TimeRange::lang(int n) const { return hooks_.LangText ? hooks_.LangText(n) : Common::GetLangText(n); }

void TimeRange::changed()
{
    if (hooks_.ControlsChanged)
        hooks_.ControlsChanged();
}

QString TimeRange::TitleText(int32_t firstIndex, int32_t lastIndex) const
{
    const TimeWindowInputs in = inputs();
    QString d1, d2, t, l, p, h;
    etc::FormatSampleTime(firstIndex, in.Time, d1, t, l, p, h);
    etc::FormatSampleTime(lastIndex, in.Time, d2, t, l, p, h);
    if (d1 == d2)
        return d1;
    return d1 + u' ' + lang(90) + u' ' + d2;
}

void TimeRange::SetDataRange(int32_t first, int32_t last)
{
    if (first < 0)
        return;
    RangeUpdatingGuard guard(st_.RangeUpdating);
    const TimeWindowInputs in = inputs();
    st_.ShownFirst = first;
    st_.ShownLast = last;

    chart::ChartAxis& ax = chart_.axis(chart::AxisId::X);
    ax.setMin(double(first) - 1);
    ax.setMax(double(last) - 1);

    const ScrollSettings s = ScrollForRange(first, last, in.RecordCount, in.ScrollScale, st_.scrGraph.Min);
    st_.scrGraph.LargeChange = s.LargeChange;
    st_.scrGraph.SmallChange = s.SmallChange;
    st_.scrGraph.Max = s.Max;
    st_.scrGraph.Value = s.Value;

    // The title: the date of the first shown record, and of the last when that differs.
    const QString title = TitleText(roundToInt32(ax.min()), roundToInt32(ax.max()));
    int t = FindTitleLabel(chart_);
    if (t == 0) {
        if (hooks_.CreateTitleLabel)
            hooks_.CreateTitleLabel();
        else
            CreateDefaultTitleLabel(chart_);
        t = FindTitleLabel(chart_);
    }
    if (t != 0) {
        chart::ChartLabel& l = chart_.label(t);
        l.setBatch(true);
        l.setText(title);
        l.setAnchor(chart::AnchorCenter);
        l.setRotation(1);
        l.setBatch(false);
    }
    if (hooks_.PlaceTitleLabel)
        hooks_.PlaceTitleLabel();

    X_AxisSet(1);
    CopyScrollToVertical(st_.scrGraph, st_.VScroll1);
    changed(); // while RangeUpdating is still -1: the widgets' own change events are turned away
}

void TimeRange::X_AxisSet(int16_t flag)
{
    const TimeWindowInputs in = inputs();
    ApplyTimeLabels(chart_, flag, in.RecordCount, in.Time, in.Axis, in.CurrentTurn);
}

void TimeRange::SetZoom(int32_t level)
{
    if (level < 0 || level > kTopZoomLevel)
        return; // no stored level: nothing to show
    const TimeWindowInputs in = inputsOrDefaults();
    const bool ownBatch = in.BulkUpdating == 0;
    if (ownBatch)
        chart_.setBatch(true);
    step([&] { SetDataRange(st_.Range(level, 1), st_.Range(level, 2)); });
    step([&] {
        const double a = st_.Axis(level, 1), b = st_.Axis(level, 2);
        if (hooks_.ApplyZoomYRange)
            hooks_.ApplyZoomYRange(a, b, level);
        else
            ApplyDefaultZoomYRange(chart_, a, b, level, in.YAxisMode);
    });
    st_.ZoomLevel = int16_t(level);
    st_.ZoomResetEnabled = st_.ZoomLevel != 0;
    st_.ZoomBackEnabled = st_.ZoomLevel != 0;

    // The scroll bar of the current orientation; the other keeps its visibility.
    ScrollBarState& bar = chart_.isSwapped() ? st_.VScroll1 : st_.scrGraph;
    bar.Visible = st_.ZoomLevel != 0;
    if (bar.Max == bar.Min)
        bar.Visible = false;
    if (st_.ShowsWholeFile(st_.ZoomLevel))
        bar.Visible = false;

    // The whole file's Y range, unless one channel is shown alone: that channel's fit, which the
    // Y-range step has just given the axis, is then the range of the whole data.
    if (st_.ZoomLevel == 0 && !(in.ChannelChosen && in.YAxisMode == 0)) {
        step([&] {
            chart::ChartAxis& y = chart_.axis(chart::AxisId::Y);
            if (y.max() != st_.Axis(0, 2))
                y.setMax(st_.Axis(0, 2));
            if (y.min() != st_.Axis(0, 1))
                y.setMin(st_.Axis(0, 1));
        });
    }
    if (in.ScaleType == 2)
        step([&] { chart_.axis(chart::AxisId::Y2).setShown(false); });
    step([&] { placeScrollBars(in); });
    step([&] {
        // The widgets take the new values without raising their own change events here either.
        RangeUpdatingGuard guard(st_.RangeUpdating);
        changed();
    });
    // Another range shown, as at a scroll: the mark strokes stand at their times and values on
    // the axes as they are now, and a comment text whose point now stands near the right edge
    // turns to the left of it instead of running past the chart area.
    step([&] {
        if (hooks_.DrawMarkLines)
            hooks_.DrawMarkLines();
    });
    step([&] {
        if (hooks_.FitMessageLabels)
            hooks_.FitMessageLabels();
    });
    if (ownBatch)
        chart_.setBatch(false);
}

void TimeRange::placeScrollBars(const TimeWindowInputs& in)
{
    if (!hooks_.Geometry)
        return;
    const TimeWindowGeometry g = hooks_.Geometry();
    chart_.layout();
    const double tx = g.TwipsPerPixelX, ty = g.TwipsPerPixelY;
    const int left = chart_.plotInset(chart::Side::Left), right = chart_.plotInset(chart::Side::Right);
    const int top = chart_.plotInset(chart::Side::Top), bottom = chart_.plotInset(chart::Side::Bottom);
    const QRect area = chart_.chartAreaRect();
    const int border = chart_.borderWidth();

    ScrollBarState& h = st_.scrGraph;
    h.Height = g.HScrollHeight;
    h.Top = in.BarPanelPosition == 3 ? g.ChartTop + g.ChartHeight : g.InnerHeight - g.HScrollHeight;
    h.Left = roundToInt32(g.ChartLeft + left * tx);
    h.Width = roundToInt32(g.ChartWidth - (left + right) * tx);

    ScrollBarState& v = st_.VScroll1;
    v.Width = g.VScrollWidth;
    v.Top = roundToInt32(g.ChartTop + (area.top() + top) * ty);
    v.Height = roundToInt32((area.height() - top - bottom - border) * ty);
    v.Left = roundToInt32(g.ChartLeft - 2.0 * g.VScrollWidth + (area.left() + area.width() + border) * tx);
}

void TimeRange::PushZoom(int32_t first, int32_t last, double yMin, double yMax)
{
    SetZoom(st_.PushLevel(first, last, yMin, yMax));
}

void TimeRange::ZoomToDisplayRange(int32_t first, int32_t last)
{
    const chart::ChartAxis& y = chart_.axis(chart::AxisId::Y);
    PushZoom(first, last, y.min(), y.max());
}

void TimeRange::ZoomBack()
{
    if (st_.ZoomLevel <= 0)
        return;
    chart::ChartBatch batch(chart_);
    st_.ZoomIdle = 0;
    SetZoom(st_.ZoomLevel - 1);
    if (st_.ZoomLimitReached == -1)
        st_.ZoomLimitReached = 0;
    st_.ZoomIdle = -1;
}

void TimeRange::ZoomReset()
{
    chart::ChartMarker* x = chart_.marker(QStringLiteral("x"));
    if (x)
        x->setShown(false);
    {
        chart::ChartBatch batch(chart_);
        st_.ZoomIdle = 0;
        SetZoom(0);
    }
    if (x)
        x->setShown(true);
    st_.ZoomLimitReached = 0;
    st_.ZoomIdle = -1;
}

void TimeRange::ShowWholeFile(double yMin, double yMax)
{
    const TimeWindowInputs in = inputs();
    st_.StoreLevel(0, 1, int32_t(int64_t(in.RecordCount) * st_.RecordXScale), yMin, yMax);
    SetZoom(0);
}

void TimeRange::TimeScrollChanged(int32_t value)
{
    if (st_.RangeUpdating == -1)
        return;
    const TimeWindowInputs in = inputsOrDefaults();
    st_.scrGraph.Value = int16_t(std::clamp<int32_t>(value, -32768, 32767));
    // The span of the range shown stays as it is while the bar moves it.
    int32_t span = st_.ShownLast - st_.ShownFirst + 1;
    if (st_.ShownFirst <= 0 || span < 1)
        span = in.ScrollScale > 0
                   ? std::max(1, roundToInt32(double(st_.scrGraph.LargeChange) / in.ScrollScale * in.RecordCount))
                   : 1;
    const std::pair<int32_t, int32_t> range =
        RangeForScrollValue(value, st_.scrGraph.Min, st_.scrGraph.Max, in.RecordCount, span);
    step([&] {
        chart::ChartBatch batch(chart_);
        SetDataRange(range.first, range.second);
    });
    step([&] {
        if (hooks_.DrawMarkLines)
            hooks_.DrawMarkLines();
    });
    step([&] {
        if (in.ScaleType == 2 && hooks_.MultiScaleRedraw)
            hooks_.MultiScaleRedraw(chart_.isSwapped());
    });
    step([&] {
        if (hooks_.FitMessageLabels)
            hooks_.FitMessageLabels();
    });
}

void TimeRange::VerticalScrollChanged(int32_t value)
{
    if (st_.RangeUpdating == -1)
        return;
    st_.VScroll1.Value = int16_t(std::clamp<int32_t>(value, -32768, 32767));
    if (st_.scrGraph.Value != st_.VScroll1.Value)
        TimeScrollChanged(st_.VScroll1.Value);
}

} // namespace trend
