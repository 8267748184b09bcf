#pragma once
// The mapping of data values to pixels shared by the chart's drawing; used by the renderer only.
#include "platform/chart/chartaxis.h"

#include <cmath>
#include <utility>

namespace chart {

// Linear map of data values to pixels along one direction (log axes map log10 of the value).
struct Map {
    double a0 = 0, a1 = 1;
    bool log = false;
    bool ok = true;
    Map(const ChartAxis& ax, double mn, double mx, double p0, double p1)
    {
        log = ax.isLogarithmic();
        double lo = mn, hi = mx;
        if (log) {
            if (!(mn > 0) || !(mx > 0)) {
                ok = false;
                return;
            }
            lo = std::log10(mn);
            hi = std::log10(mx);
        }
        if (hi == lo) {
            // A range of one value stands for the unit around it (as the chart's hit tests and
            // labels take it): the value in the middle.
            lo -= 0.5;
            hi += 0.5;
        }
        if (hi == lo) { // too large a value for the unit to show
            ok = false;
            return;
        }
        if (ax.isReversed())
            std::swap(p0, p1);
        a1 = (p1 - p0) / (hi - lo);
        a0 = p0 - lo * a1;
    }
    // false for values a log axis cannot place
    bool map(double v, double& out) const
    {
        if (log) {
            if (!(v > 0))
                return false;
            v = std::log10(v);
        }
        out = a0 + a1 * v;
        return true;
    }
};

} // namespace chart
