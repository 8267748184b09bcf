#include "platform/chart/chartstats.h"
#include "platform/chart/chartdefs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace chart {

SeriesStats computeStats(const double* values, std::size_t n)
{
    SeriesStats s{Hole, Hole, Hole, Hole, Hole, 0};
    std::vector<double> kept;
    kept.reserve(n);
    double lo = 0, hi = 0, sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        if (isHole(v))
            continue;
        if (kept.empty()) {
            lo = hi = v;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        sum += v;
        kept.push_back(v);
    }
    if (kept.empty())
        return s;
    const double cnt = double(kept.size());
    const double mean = sum / cnt;
    // Second pass on the deviations keeps the result exact for large offsets.
    double sq = 0;
    for (double v : kept)
        sq += (v - mean) * (v - mean);
    s.max = hi;
    s.min = lo;
    s.mean = mean;
    s.stdDev = std::sqrt(sq / cnt);
    s.count = (long long)kept.size();
    const std::size_t mid = kept.size() / 2;
    std::nth_element(kept.begin(), kept.begin() + mid, kept.end());
    double med = kept[mid];
    if (kept.size() % 2 == 0)
        med = (*std::max_element(kept.begin(), kept.begin() + mid) + med) / 2.0;
    s.median = med;
    return s;
}

double statValue(const SeriesStats& s, int kind)
{
    switch (kind) {
    case StatMax: return s.max;
    case StatMin: return s.min;
    case StatMean: return s.mean;
    case StatStdDev: return s.stdDev;
    case StatMedian: return s.median;
    default: return Hole;
    }
}

} // namespace chart
