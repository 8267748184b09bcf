#include "platform/chart/chartstats.h"
#include "platform/chart/chartdefs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <cmath>
#include <vector>

namespace chart {

namespace {

// Order-preserving key of a value that is no hole: negative numbers reversed below positive ones,
// both zeros on one key (operator< treats them as equal).
inline std::uint64_t orderKey(double v)
{
    if (v == 0)
        v = 0.0;
    const std::uint64_t u = std::bit_cast<std::uint64_t>(v);
    return (u >> 63) ? ~u : u | (std::uint64_t(1) << 63);
}

// The values of ranks lo and hi (lo <= hi, both < count) among the non-hole values, as a sort
// by operator< would place them. A histogram of the keys' top 16 bits finds the buckets of the
// two ranks; only those values are copied and partly sorted, so the series is not copied whole.
std::pair<double, double> ranked(const double* values, std::size_t n, std::size_t lo, std::size_t hi)
{
    constexpr int kShift = 48;
    std::vector<std::uint32_t> hist(std::size_t(1) << (64 - kShift), 0);
    for (std::size_t i = 0; i < n; ++i)
        if (!isHole(values[i]))
            ++hist[orderKey(values[i]) >> kShift];
    std::size_t below = 0, bLo = 0, bHi = 0, belowLo = 0;
    bool foundLo = false;
    for (std::size_t b = 0; b < hist.size(); ++b) {
        const std::size_t next = below + hist[b];
        if (!foundLo && lo < next) {
            bLo = b;
            belowLo = below;
            foundLo = true;
        }
        if (hi < next) {
            bHi = b;
            break;
        }
        below = next;
    }
    std::vector<double> part;
    std::size_t want = 0;
    for (std::size_t b = bLo; b <= bHi; ++b)
        want += hist[b];
    part.reserve(want);
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        if (isHole(v))
            continue;
        const std::size_t b = std::size_t(orderKey(v) >> kShift);
        if (b >= bLo && b <= bHi)
            part.push_back(v);
    }
    const std::size_t kHi = hi - belowLo, kLo = lo - belowLo;
    std::nth_element(part.begin(), part.begin() + std::ptrdiff_t(kHi), part.end());
    const double vHi = part[kHi];
    if (kLo == kHi)
        return {vHi, vHi};
    // Consecutive ranks: the largest value below rank hi is rank lo.
    const double vLo = *std::max_element(part.begin(), part.begin() + std::ptrdiff_t(kHi));
    return {vLo, vHi};
}

} // namespace

SeriesStats computeStats(const double* values, std::size_t n)
{
    SeriesStats s{Hole, Hole, Hole, Hole, Hole, 0};
    double lo = 0, hi = 0, sum = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        if (isHole(v))
            continue;
        if (kept == 0) {
            lo = hi = v;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        sum += v;
        ++kept;
    }
    if (kept == 0)
        return s;
    const double cnt = double(kept);
    const double mean = sum / cnt;
    // Second pass on the deviations keeps the result exact for large offsets.
    double sq = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        if (!isHole(v))
            sq += (v - mean) * (v - mean);
    }
    s.max = hi;
    s.min = lo;
    s.mean = mean;
    s.stdDev = std::sqrt(sq / cnt);
    s.count = (long long)kept;
    const std::size_t mid = kept / 2;
    // Odd counts: the middle value; even ones: the mean of the two middle values.
    const auto [a, b] = ranked(values, n, kept % 2 == 0 ? mid - 1 : mid, mid);
    s.median = kept % 2 == 0 ? (a + b) / 2.0 : b;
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
