/*
 * Turns chart statistics into pen values in two steps: the extremes change places where the scale
 * falls, then the chosen figure is converted; holes skip the conversion.
 */
#include "recorder/time/penstatistics.h"

#include <cmath>
#include <utility>

namespace etc {

namespace {

constexpr double kHole = 1e308;

// The negated test also counts NaN as a hole.
bool isHole(double v) { return !(v < kHole); }

} // namespace

chart::SeriesStats StatsByValue(const chart::SeriesStats& s, const PenScale& pen, bool percentMode)
{
    chart::SeriesStats out = s;
    if (ScaleFalls(pen, percentMode))
        std::swap(out.max, out.min);
    return out;
}

double StatisticByValue(const chart::SeriesStats& s, int kind, int16_t ch, int16_t w)
{
    PenView view;
    // Without a view the scale's direction is unknown, so the statistic is taken unswapped.
    if (!GetPenView(w, ch, view))
        return chart::statValue(s, kind);
    return chart::statValue(StatsByValue(s, view.Scale, view.YAxisMode == -1), kind);
}

double StatisticValue(const chart::SeriesStats& s, int kind, int16_t ch, int16_t w)
{
    const double v = StatisticByValue(s, kind, ch, w);
    return isHole(v) ? kHole : PercentToValue(v, ch, w);
}

double DeviationValue(double deviation, int16_t ch, int16_t w)
{
    return isHole(deviation) ? deviation : std::abs(PercentToSpan(deviation, ch, w));
}

} // namespace etc
