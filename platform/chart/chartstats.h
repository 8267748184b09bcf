#pragma once
// Statistics of a series over its non-hole values. One implementation serves every reader
// (readout grid, calculated lines, marker list, search).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace chart {

struct SeriesStats {
    double max;
    double min;
    double mean;
    double stdDev; // population form (divides by n)
    double median;
    long long count; // values that took part
};

// A running sum whose rounding errors are carried aside (each addition's error found exactly by
// Knuth's two-sum, without a branch): its error stays within a few units in the last place of the
// sum whatever the count, where a plain running sum of a day of 5300000.0001 and 5300000.0003
// loses the fourth decimal of its mean. Every mean of values (the series statistics, a report
// column's average) is made with it.
struct CompensatedSum {
    double sum = 0, carry = 0;
    void add(double v)
    {
        const double t = sum + v, part = t - sum;
        carry += (sum - (t - part)) + (v - part);
        sum = t;
    }
    double value() const { return sum + carry; }
    bool operator==(const CompensatedSum&) const = default;
};

// Statistic kinds by the numbers the callers use.
enum StatKind : int { StatMax = 1, StatMin = 2, StatMean = 3, StatStdDev = 4, StatMedian = 5 };

// All five over values[0..n); holes (1e308) are skipped; with no value each is 1e308.
SeriesStats computeStats(const double* values, std::size_t n);

// The same statistics worked out in two passes over the values instead of four, each pass a
// block at a time, so that neither needs the values whole in memory: add() takes every block in
// order while it is in the cache (the extremes, the sum and the rank histogram), revisit() then
// takes the same blocks once more in the same order (the deviations and the median's bucket),
// and result() ends it. Bit for bit computeStats' result over the same values.
class StatsBuilder {
public:
    StatsBuilder();
    ~StatsBuilder();
    StatsBuilder(const StatsBuilder&) = delete;
    StatsBuilder& operator=(const StatsBuilder&) = delete;
    void add(const double* values, std::size_t n);
    void revisit(const double* values, std::size_t n);
    SeriesStats result();

private:
    void startRevisit();
    // The rank histogram: the thread's own, kept zero between uses (only the buckets from the
    // smallest to the largest value are touched, and cleared again at the end), so that the
    // many small ranges a window works out do not each fill and scan a fresh one.
    std::uint32_t* hist_ = nullptr;
    std::unique_ptr<std::uint32_t[]> own_; // while the thread's is in use by another builder
    bool* borrowed_ = nullptr; // the thread's histogram's "in use", while this builder has it
    double lo_ = 0, hi_ = 0, mean_ = 0;
    CompensatedSum sum_;
    // The deviations from the mean, taken at the scale of the largest value (a power of two, so
    // exactly): their squares neither underflow for values of 1E-200 nor overflow for 1E+200.
    // Their own sum corrects the squares for what the mean is off by.
    int scaleExp_ = 0;
    double scaledMean_ = 0, dev_ = 0;
    CompensatedSum sq_;
    std::size_t kept_ = 0;
    // The median's ranks, the buckets they fall in, the values below the first, and the values
    // of those buckets gathered on the second pass.
    bool revisiting_ = false;
    std::size_t rankLo_ = 0, rankHi_ = 0, bucketLo_ = 0, bucketHi_ = 0, belowLo_ = 0;
    std::vector<double> part_;
};

double statValue(const SeriesStats& s, int kind);

} // namespace chart
