#pragma once
// Statistics of a series over its non-hole values. One implementation serves every reader
// (readout grid, calculated lines, marker list, search).
#include <cstddef>

namespace chart {

struct SeriesStats {
    double max;
    double min;
    double mean;
    double stdDev; // population form (divides by n)
    double median;
    long long count; // values that took part
};

// Statistic kinds by the numbers the callers use.
enum StatKind : int { StatMax = 1, StatMin = 2, StatMean = 3, StatStdDev = 4, StatMedian = 5 };

// All five over values[0..n); holes (1e308) are skipped; with no value each is 1e308.
SeriesStats computeStats(const double* values, std::size_t n);
double statValue(const SeriesStats& s, int kind);

} // namespace chart
