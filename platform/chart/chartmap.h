#pragma once
// The mapping of data values to pixels shared by the chart's drawing, and the rule for an axis's
// ends that its hit tests and labels share with it.
#include "platform/chart/chartaxis.h"

#include <cmath>
#include <utility>

namespace chart {

// The ends of an axis as they are mapped (log10 of them on a log axis): a range of one value (the
// one record of a file) stands for the unit around it, so the value sits in the middle of the
// axis, where it is drawn, hit and labelled. False when the ends still meet (a value too large
// for the unit to show).
inline bool mapEnds(double& lo, double& hi)
{
    if (hi == lo) {
        lo -= 0.5;
        hi += 0.5;
    }
    return hi != lo;
}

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
        if (!mapEnds(lo, hi)) {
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
