/*
 * Computes what a pen draws from the record grid: channel A, optionally combined with channel B or
 * a constant, and then optionally scaled to percent. PenFormula holds the rule, PenValues applies
 * it to a run of records, and PenSeriesSource offers the result to the chart by zero-based point.
 * read() applies the percent scaling, while ReadValues and ValueStats work on the unscaled values.
 * Missing values travel through each stage as kHole. The alarm tables are built separately, from
 * the channel A sources alone.
 */
#include "trend/window/pensource.h"

#include "common/globals.h"
#include "platform/grid/valuetext.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/recorderenv.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ScrollTM {

namespace {

// Marks a missing value and is compared with ==, so it must pass through every calculation
// unchanged.
constexpr double kHole = 1e308;
constexpr int32_t kAlarmBlock = 4096; // records of alarm codes read at a time

double cellValue(const platform::RecordStore& grid, int source, int32_t r)
{
    // A channel's values lie in column 2 * source and its alarm codes in the column before:
    // channel 3 uses columns 6 and 5.
    double v = 0;
    return grid.GetNumber(2 * source, r, v) ? v : kHole;
}

} // namespace

PenFormula PenFormula::Of(const PenSettingsRecord& pens, int p)
{
    PenFormula f;
    if (p < 1 || p > kPenCount)
        return f;
    const auto k = size_t(p);
    f.A = pens.SourceA[k];
    f.B = pens.SourceB[k];
    f.Active = f.A >= 1 && pens.PenOn[k] != 0;
    // The constant counts only when there is no channel B.
    f.Plus = pens.Operator[k] != 0;
    // The table stores a constant that was no number as 0, which adds nothing either.
    f.HasConstant = f.B < 1;
    f.K = pens.Constant[k];
    return f;
}

PenFormula PenFormula::Own(int channel)
{
    PenFormula f;
    f.A = channel;
    f.Active = channel >= 1;
    return f;
}

double PenFormula::Combine(double vA, double vB) const
{
    // A missing A makes the result missing, but a missing B does not: with minus, A = 20 and B = 5
    // give 15, and A = 20 with B missing gives 20.
    if (vA == kHole)
        return kHole;
    if (B >= 1) {
        if (vB == kHole)
            return vA; // channel A alone
        return Plus ? vA + vB : vA - vB;
    }
    if (HasConstant)
        return Plus ? vA + K : vA - K;
    return vA;
}

double PenValue(const platform::RecordStore& grid, const PenFormula& pen, int32_t r)
{
    if (!pen.Active)
        return kHole;
    const double vA = cellValue(grid, pen.A, r);
    if (vA == kHole)
        return kHole;
    return pen.Combine(vA, pen.B >= 1 ? cellValue(grid, pen.B, r) : kHole);
}

void PenValues(const platform::RecordStore& grid, const PenFormula& pen, int32_t first, int32_t n, double* out)
{
    if (n <= 0)
        return;
    if (!pen.Active) {
        std::fill(out, out + n, kHole);
        return;
    }
    // Channel A is read straight into out and then combined in place, so just channel B needs a
    // buffer.
    grid.ReadNumbers(2 * pen.A, first, n, out, kHole);
    if (pen.B >= 1) {
        constexpr int32_t kChunk = 1024;
        std::array<double, kChunk> b;
        // Reading B in pieces keeps its buffer small and of fixed size: 2500 records go as 1024,
        // 1024 and 452.
        for (int32_t k = 0; k < n; k += kChunk) {
            const int32_t m = std::min(kChunk, n - k);
            grid.ReadNumbers(2 * pen.B, first + k, m, b.data(), kHole);
            for (int32_t i = 0; i < m; ++i)
                out[k + i] = pen.Combine(out[k + i], b[size_t(i)]);
        }
        return;
    }
    if (!pen.HasConstant)
        return; // A alone: the values as read
    // B is below 1 here, so Combine ignores the hole passed for it; holes in A stay holes.
    for (int32_t i = 0; i < n; ++i)
        out[i] = pen.Combine(out[i], kHole);
}

PenPercent::PenPercent(const TrendWindowData& d, int p)
{
    if (d.YAxisMode == 0 || p < 1 || p > kPenCount)
        return;
    const QChar sep = recorder::locale().decimalSep;
    namespace vt = platform::valuetext;
    // Both limits must parse as numbers and neither may be the hole marker, otherwise values stay
    // unscaled.
    Active = vt::parseNumber(d.PenSettings.ScaleLow[size_t(p)], Low, sep)
             && vt::parseNumber(d.PenSettings.ScaleHigh[size_t(p)], High, sep) && Low != kHole && High != kHole;
}

double PenPercent::operator()(double v) const
{
    if (!Active || v == kHole)
        return v;
    // With limits 0 and 50, a value of 20 becomes 40. Equal limits divide by zero, and the value
    // then comes back unscaled.
    const double r = (v - Low) / (High - Low) * 100;
    return std::isfinite(r) ? r : v;
}

double PenSeriesSource::at(int i) const
{
    double v = kHole;
    read(i, 1, &v);
    return v;
}

void PenSeriesSource::read(int first, int n, double* out) const
{
    // Points count from 0 and records from 1, hence first + 1.
    PenValues(grid_, pen_, first + 1, n, out);
    if (!percent_.Active)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = percent_(out[i]);
}

void PenSeriesSource::ReadValues(int first, int n, double* out) const
{
    // Points outside the records are holes, as read() gives them.
    const int from = std::clamp(first, 0, records_), to = std::clamp(first + n, 0, records_);
    // Filling comes first, so that the read overwrites just the part inside the records: first =
    // -2 and n = 5 leave two holes, then records 1 to 3 from out + 2.
    std::fill(out, out + n, kHole);
    if (to > from)
        PenValues(grid_, pen_, from + 1, to - from, out + (from - first));
}

chart::SeriesStats PenSeriesSource::ValueStats(int first, int n) const
{
    // first is clamped before n, which depends on it: with 100 records, first = 90 and n = 50 give
    // n = 10.
    first = std::clamp(first, 0, records_);
    n = std::clamp(n, 0, records_ - first);
    const bool all = first == 0 && n == records_;
    // The result for the whole series is kept after its first calculation; partial ranges are
    // worked out on each call.
    if (all && allValueStats_)
        return *allValueStats_;
    // Both passes of the one working out of statistics, a block at a time.
    constexpr int kBlock = 1 << 13;
    std::vector<double> block(size_t(std::min(n, kBlock)));
    chart::StatsBuilder stats;
    for (int k = 0; k < n; k += kBlock) {
        const int m = std::min(kBlock, n - k);
        PenValues(grid_, pen_, first + k + 1, m, block.data());
        stats.add(block.data(), size_t(m));
    }
    // The second pass starts after every block has been added. Values are read again instead of
    // kept, so memory stays at one block of at most 8192 values.
    for (int k = 0; k < n; k += kBlock) {
        const int m = std::min(kBlock, n - k);
        PenValues(grid_, pen_, first + k + 1, m, block.data());
        stats.revisit(block.data(), size_t(m));
    }
    const chart::SeriesStats out = stats.result();
    if (all)
        allValueStats_ = out;
    return out;
}

bool PensDrawOwnChannels(const TrendWindowData& d)
{
    // Compares channel A alone, ignoring channel B and constants; with no channels the answer is
    // true.
    const int n = std::min<int>(d.ChannelCount, kPenCount);
    for (int p = 1; p <= n; ++p)
        if (d.PenSettings.SourceA[size_t(p)] != p)
            return false;
    return true;
}

void BuildPenAlarmStates(TrendWindowData& d, const std::vector<int>& sources, const std::function<void()>& tick)
{
    const int32_t records = std::max(0, d.RecordCount);
    // A level count of 0 or less in G falls back to 4 levels.
    const int32_t levels = std::max<int32_t>(1, G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4);
    const int pens = int(sources.size());
    d.AlarmStates.Reset(pens, records, levels);
    std::vector<uint16_t> codes(size_t(std::min(records, kAlarmBlock)));
    for (int p = 1; p <= pens; ++p) {
        // sources starts at 0 while pens start at 1. A pen without a channel is skipped but still
        // has its place in the table.
        const int a = sources[size_t(p - 1)];
        if (a < 1)
            continue;
        for (int32_t first = 1; first <= records; first += kAlarmBlock) {
            const int32_t n = std::min(kAlarmBlock, records - first + 1);
            d.vaSpread1.ReadAlarmCodes(2 * a - 1, first, n, codes.data());
            // Called once per block read, not per record; an empty function is allowed.
            if (tick)
                tick();
            for (int32_t i = 0; i < n; ++i) {
                const uint16_t code = codes[size_t(i)];
                // Records without an alarm are dropped here, which spares them a digit lookup for
                // each level.
                if (code == platform::alarmcell::kNone || code == platform::alarmcell::kEmpty)
                    continue;
                for (int32_t j = 1; j <= levels; ++j) {
                    const int digit = d.vaSpread1.AlarmDigit(2 * a - 1, first + i, j);
                    if (digit > 0)
                        d.AlarmStates.set(p, first + i, j, uint8_t(digit));
                }
            }
        }
    }
}

void BuildPenAlarmStates(TrendWindowData& d, const std::function<void()>& tick)
{
    // Clamping at 0 matters because a negative count would become a huge vector size.
    const int n = std::clamp<int>(d.ChannelCount, 0, kPenCount);
    std::vector<int> sources(static_cast<size_t>(n));
    for (int p = 1; p <= n; ++p)
        sources[size_t(p - 1)] = d.PenSettings.SourceA[size_t(p)];
    BuildPenAlarmStates(d, sources, tick);
}

} // namespace ScrollTM
