/*
 * Copies a chart axis into a plain record and back, checks typed limits and spacings, and lists
 * the mouse maps of each drag action. ReadChartAxis takes both the values in effect and the stored
 * ones with their automatic flags; RestoreAxisSettings writes back the stored ones, while
 * RestoreMarkerLines uses the limits in effect. AutomaticSpan yields the figure CheckAxisEntries
 * needs as automaticSpan when the range is automatic, so it has to be worked out before the check.
 */
#include "dialogs/appearance/axisstyle.h"

#include "platform/chart/chartaxis.h"

#include <algorithm>
#include <cmath>

namespace axisstyle {

namespace {
// The restore compares with -1, so a record holding 1 would count as off.
int16_t flag(bool on) { return on ? -1 : 0; }
} // namespace

int16_t NumberingMethod(const chart::ChartAxis& a)
{
    return a.labelSpacingAutomatic() && a.tickSpacingAutomatic() ? 1 : 0;
}

SavedAxis ReadChartAxis(const chart::ChartAxis& a, int16_t yChannel, int16_t y2Channel)
{
    SavedAxis s;
    s.logarithmic = flag(a.isLogarithmic());
    s.reversed = flag(a.isReversed());
    s.percent = flag(a.isPercent());
    s.maximum = a.max();
    s.minimum = a.min();
    s.automaticRange = flag(a.minAutomatic());
    s.numberingMethod = NumberingMethod(a);
    s.labelSpacing = a.labelSpacing();
    const double angle = a.labelRotation();
    // Rounding a non-finite angle gives no dependable result, so it becomes 0; the clamp keeps the
    // rest within 16 bits before the cast.
    s.angle = std::isfinite(angle) ? int16_t(std::clamp<long>(std::lround(angle), -32768, 32767)) : 0;
    s.tickSpacing = a.tickSpacing();
    s.origin = int16_t(a.origin());
    s.formatKind = int16_t(a.formatKind());
    s.yChannel = yChannel;
    s.y2Channel = y2Channel;
    s.storedMin = a.storedMin();
    s.storedMax = a.storedMax();
    s.storedLabel = a.storedLabelSpacing();
    s.storedTick = a.storedTickSpacing();
    return s;
}

void RestoreAxisSettings(chart::ChartAxis& a, const SavedAxis& s)
{
    a.setLogarithmic(s.logarithmic == -1);
    a.setShown(true);
    a.setReversed(s.reversed == -1);
    a.setPercent(s.percent == -1);
    // The record holds no grid spacing, so the axis's current one is passed through. The other
    // four return together with their automatic flags, which a plain number could not carry.
    a.setStored(s.storedMin, s.storedMax, s.storedLabel, s.storedTick, a.storedGridSpacing());
    a.setLabelRotation(s.angle);
    a.setOrigin(s.origin);
    a.setFormatKind(s.formatKind);
}

void RestoreMarkerLines(chart::Chart2D& trend, int channelCount, const SavedAxis& s)
{
    const bool polar = trend.chartType() == chart::Polar;
    for (int k = 1; k <= 2; ++k) {
        // With 4 channels the lines are series 5 and 6; one the chart does not have is skipped.
        const int n = channelCount + k;
        if (n < 1 || n > trend.seriesCount())
            continue;
        chart::ChartSeries& line = trend.series(n);
        if (line.pointCount() < 2)
            line.setPointCount(2);
        if (polar)
            line.setX(1, s.minimum);
        line.setY(1, s.minimum);
        line.setY(2, s.maximum);
    }
}

int CheckAxisEntries(const AxisEntries& e)
{
    if (!e.maximum || !e.minimum || !e.labelSpacing || !e.tickSpacing)
        return 557;
    // A spacing of 0 or below would step the axis forever.
    if (*e.labelSpacing <= 0 || *e.tickSpacing <= 0)
        return 557;
    double span = e.automaticSpan;
    if (e.rangeItem == 0) {
        // The negated comparison refuses a NaN on either side as well as equal limits.
        if (!(*e.minimum < *e.maximum))
            return 567;
        // A logarithmic axis has no place for 0 or below.
        if (e.logarithmic && *e.minimum <= 0)
            return 567;
        span = *e.maximum - *e.minimum;
        // Limits of -1E+308 and 1E+308 pass the order test, yet their difference overflows to
        // infinity.
        if (!std::isfinite(span))
            return kRangeTooWideText;
    }
    // A logarithmic axis is labelled at the powers of ten, whatever the spacings hold.
    if (e.spacingItem == 0 && !e.logarithmic) {
        // A span of 100 with a step of 0.5 gives 200 to hold against the limit. Steps of 0 are
        // already refused above, so the division is sound.
        for (const double step : {*e.labelSpacing, *e.tickSpacing})
            if (!(span / step <= chart::kMostAxisLabels))
                return kSpacingTooSmallText;
    }
    return 0;
}

double AutomaticSpan(chart::ChartAxis& a)
{
    const chart::AutoValue mn = a.storedMin(), mx = a.storedMax();
    if (mn.automatic && mx.automatic)
        return a.max() - a.min();
    const chart::AutoValue label = a.storedLabelSpacing(), tick = a.storedTickSpacing(), grid = a.storedGridSpacing();
    // Both limits are automatic only while the span is read; the second setStored undoes this, so
    // no return may come between the two.
    a.setStored({mn.value, true}, {mx.value, true}, label, tick, grid);
    const double span = a.max() - a.min();
    a.setStored(mn, mx, label, tick, grid);
    return span;
}

std::vector<chart::ActionMap> ActionMapsFor(int option, bool circular)
{
    using namespace chart;
    switch (option) {
    case ActionMove:
        return {{MsgLeftDown, 0, 0, ActModifyStart}, {MsgMouseMove, 1, 0, ActTranslate}, {MsgLeftUp, 0, 0, ActModifyEnd}};
    case ActionScale:
        return {{MsgLeftDown, 0, 0, ActModifyStart}, {MsgMouseMove, 1, 0, ActScale}, {MsgLeftUp, 0, 0, ActModifyEnd}};
    case ActionZoom:
        return {{MsgLeftDown, 0, 0, ActZoomStart},
                {MsgMouseMove, 1, 0, ActZoomUpdate},
                {MsgKeyDown, 1, 27, ActZoomCancel},
                {MsgLeftUp, 0, 0, circular ? ActZoomEnd : ActZoomAxisEnd}};
    case ActionRotate:
        return {{MsgLeftDown, 0, 0, ActModifyStart}, {MsgMouseMove, 1, 0, ActRotate}, {MsgLeftUp, 0, 0, ActModifyEnd}};
    default:
        return {};
    }
}

} // namespace axisstyle
