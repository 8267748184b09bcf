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

constexpr int kRankShift = 48;
constexpr std::size_t kRankBuckets = std::size_t(1) << (64 - kRankShift);

struct RankScratch {
    std::unique_ptr<std::uint32_t[]> hist;
    bool inUse = false;
};

RankScratch& rankScratch()
{
    static thread_local RankScratch s;
    return s;
}

} // namespace

// A histogram of the keys' top 16 bits finds the buckets of the median's ranks; only those
// values are copied and partly sorted, so the series is not copied whole.
StatsBuilder::StatsBuilder()
{
    RankScratch& s = rankScratch();
    if (!s.inUse) {
        if (!s.hist)
            s.hist.reset(new std::uint32_t[kRankBuckets]());
        s.inUse = true;
        borrowed_ = &s.inUse;
        hist_ = s.hist.get();
    } else {
        own_.reset(new std::uint32_t[kRankBuckets]());
        hist_ = own_.get();
    }
}

StatsBuilder::~StatsBuilder()
{
    if (!borrowed_)
        return;
    // Every value counted lies between the smallest and the largest: so do their buckets.
    if (kept_ > 0) {
        const std::size_t first = std::size_t(orderKey(lo_) >> kRankShift), last = std::size_t(orderKey(hi_) >> kRankShift);
        std::fill(hist_ + first, hist_ + last + 1, 0u);
    }
    *borrowed_ = false;
}

void StatsBuilder::add(const double* values, std::size_t n)
{
    double lo = lo_, hi = hi_, sum = sum_.sum, carry = sum_.carry;
    std::size_t kept = kept_;
    std::uint32_t* hist = hist_;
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
        // CompensatedSum::add written out: the loop stays a loop of arithmetic.
        const double t = sum + v, part = t - sum;
        carry += (sum - (t - part)) + (v - part);
        sum = t;
        ++kept;
        ++hist[orderKey(v) >> kRankShift];
    }
    lo_ = lo;
    hi_ = hi;
    sum_ = {sum, carry};
    kept_ = kept;
}

void StatsBuilder::startRevisit()
{
    revisiting_ = true;
    if (kept_ == 0)
        return;
    mean_ = sum_.value() / double(kept_);
    // A power of two near the largest size (kept within the doubles' range for the least values).
    const double largest = std::max(std::fabs(lo_), std::fabs(hi_));
    scaleExp_ = largest > 0 ? std::clamp(std::ilogb(largest), -1020, 1020) : 0;
    scaledMean_ = std::ldexp(mean_, -scaleExp_);
    // Odd counts take the middle value, even ones the mean of the two middle values.
    const std::size_t mid = kept_ / 2;
    rankLo_ = kept_ % 2 == 0 ? mid - 1 : mid;
    rankHi_ = mid;
    std::size_t below = 0;
    bool foundLo = false;
    // No bucket below the smallest value's or above the largest's holds a count.
    const std::size_t firstBucket = std::size_t(orderKey(lo_) >> kRankShift);
    const std::size_t lastBucket = std::size_t(orderKey(hi_) >> kRankShift);
    for (std::size_t b = firstBucket; b <= lastBucket; ++b) {
        const std::size_t next = below + hist_[b];
        if (!foundLo && rankLo_ < next) {
            bucketLo_ = b;
            belowLo_ = below;
            foundLo = true;
        }
        if (rankHi_ < next) {
            bucketHi_ = b;
            break;
        }
        below = next;
    }
    std::size_t want = 0;
    for (std::size_t b = bucketLo_; b <= bucketHi_; ++b)
        want += hist_[b];
    part_.reserve(want);
}

void StatsBuilder::revisit(const double* values, std::size_t n)
{
    if (!revisiting_)
        startRevisit();
    if (kept_ == 0)
        return;
    // The deviations from the mean keep the result exact for large offsets, their sums
    // compensated so that a long series keeps the digits of a small spread; the median's buckets
    // are gathered on the way.
    const double mean = scaledMean_, scale = std::ldexp(1.0, -scaleExp_);
    const std::size_t bLo = bucketLo_, bHi = bucketHi_;
    double dev = dev_, sq = sq_.sum, carry = sq_.carry;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = values[i];
        if (isHole(v))
            continue;
        const double d = v * scale - mean, q = d * d;
        dev += d;
        const double t = sq + q, part = t - sq;
        carry += (sq - (t - part)) + (q - part);
        sq = t;
        const std::size_t b = std::size_t(orderKey(v) >> kRankShift);
        if (b >= bLo && b <= bHi)
            part_.push_back(v);
    }
    dev_ = dev;
    sq_ = {sq, carry};
}

SeriesStats StatsBuilder::result()
{
    if (!revisiting_)
        startRevisit();
    SeriesStats s{Hole, Hole, Hole, Hole, Hole, 0};
    if (kept_ == 0)
        return s;
    const double cnt = double(kept_);
    s.max = hi_;
    s.min = lo_;
    s.mean = mean_;
    // The squares less what the mean's own rounding adds to them (the deviations' sum, which is
    // 0 for an exact mean): a constant series' deviation is 0.
    const double d = dev_;
    const double var = std::max(0.0, (sq_.value() - d * d / cnt) / cnt);
    s.stdDev = std::ldexp(std::sqrt(var), scaleExp_);
    s.count = (long long)kept_;
    const std::size_t kHi = rankHi_ - belowLo_, kLo = rankLo_ - belowLo_;
    std::nth_element(part_.begin(), part_.begin() + std::ptrdiff_t(kHi), part_.end());
    const double vHi = part_[kHi];
    // Consecutive ranks: the largest value below rank hi is rank lo.
    const double vLo = kLo == kHi ? vHi : *std::max_element(part_.begin(), part_.begin() + std::ptrdiff_t(kHi));
    s.median = kept_ % 2 == 0 ? (vLo + vHi) / 2.0 : vHi;
    return s;
}

SeriesStats computeStats(const double* values, std::size_t n)
{
    StatsBuilder b;
    b.add(values, n);
    b.revisit(values, n);
    return b.result();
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
