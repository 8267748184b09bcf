#pragma once
// Chart series for the chart tests.
#include "platform/chart/chart2d.h"

#include <algorithm>
#include <vector>

namespace testsupport {

// Series `series` of chart c (added when missing) with implicit X and the Y values `ys`.
inline void fillSeries(chart::Chart2D& c, int series, const std::vector<double>& ys)
{
    c.setSeriesCount(std::max(c.seriesCount(), series));
    chart::ChartSeries& s = c.series(series);
    s.setImplicitX(true);
    s.setPointCount(0);
    s.setYValues(ys.data(), int(ys.size()));
}

} // namespace testsupport
