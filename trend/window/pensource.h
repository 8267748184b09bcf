#pragma once
// What a pen draws, worked out from the window's hidden data grid: its source A channel, combined
// with source B or a constant, as percent of the pen's scale while the window plots percents, and
// its alarm states (those of source A). Every path that feeds a pen's series (the load, the pen
// dialog's pass, the scale set-up of a view or a load) takes these, so a pen shows the same
// values whichever of them drew it last. No widgets; the pen dialog's grid rows are tools' own.
#include "platform/chart/chartseries.h"
#include "platform/chart/chartstats.h"
#include "platform/grid/recordstore.h"
#include "trend/window/trendwindowdata.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ScrollTM {

// The formula of one pen: A alone, A +/- B (B without a number leaves A alone), or A +/- a
// constant. Inactive (off, or without a source A): no value at all.
struct PenFormula {
    bool Active = false;
    int A = 0, B = 0;
    bool Plus = false;
    bool HasConstant = false;
    double K = 0;

    // Pen p of the window's pen table.
    static PenFormula Of(const PenSettingsRecord& pens, int p);
    // A channel's own values, as a load shows channel `channel` before the pens are stored.
    static PenFormula Own(int channel);
    // vA combined with vB (the hole when B has none or the pen has no B).
    double Combine(double vA, double vB) const;
    bool operator==(const PenFormula&) const = default;
};

// Value of the pen at record r (1-based); the hole when it has none.
double PenValue(const platform::RecordStore& grid, const PenFormula& pen, int32_t r);
// The same for records first .. first + n - 1 into out, read a block at a time.
void PenValues(const platform::RecordStore& grid, const PenFormula& pen, int32_t first, int32_t n, double* out);

// The percent of a pen's scale in a window that plots percents (YAxisMode not 0), its scale
// texts read once; a pen without a usable scale, or a window of one scale, keeps its values.
struct PenPercent {
    bool Active = false;
    double Low = 0, High = 0;
    PenPercent() = default;
    PenPercent(const TrendWindowData& d, int p);
    double operator()(double v) const;
    bool operator==(const PenPercent&) const = default;
};

// A pen's series read from the hidden grid on demand, so the chart holds no copy of its values.
class PenSeriesSource final : public chart::SeriesSource {
public:
    PenSeriesSource(const platform::RecordStore& grid, const PenFormula& pen, int records, const PenPercent& percent)
        : grid_(grid), pen_(pen), records_(records), percent_(percent)
    {
    }
    int size() const override { return records_; }
    double at(int i) const override;
    void read(int first, int n, double* out) const override;
    const PenFormula& formula() const { return pen_; }
    // Whether it gives percents of the pen's scale.
    bool PlotsPercent() const { return percent_.Active; }
    // Points first .. first + n - 1 (0-based) as the values themselves, before any percent.
    void ReadValues(int first, int n, double* out) const;
    // The statistics of points first .. first + n - 1 (0-based) of the values themselves, before
    // any percent; those of all its points are worked out once and kept.
    chart::SeriesStats ValueStats(int first, int n) const;
    // True when it reads the same values as `other` (the same grid, pen, records and percent).
    bool SameValues(const PenSeriesSource& other) const
    {
        return &grid_ == &other.grid_ && pen_ == other.pen_ && records_ == other.records_ && percent_ == other.percent_;
    }

private:
    const platform::RecordStore& grid_;
    PenFormula pen_;
    int records_;
    PenPercent percent_;
    mutable std::optional<chart::SeriesStats> allValueStats_;
};

// True when every pen 1..ChannelCount draws its own channel (source A = its number), as after a
// load: the alarm states of the grid's columns are then the pens' own.
bool PensDrawOwnChannels(const TrendWindowData& d);

// Alarm states of pens 1..sources.size() (sources[p - 1] is pen p's source A, 0 none): each pen
// carries those of its source A channel, a pen without one none. `tick` runs between blocks.
void BuildPenAlarmStates(TrendWindowData& d, const std::vector<int>& sources, const std::function<void()>& tick = {});
// The same with the sources of the window's pen table, for pens 1..ChannelCount.
void BuildPenAlarmStates(TrendWindowData& d, const std::function<void()>& tick = {});

} // namespace ScrollTM
