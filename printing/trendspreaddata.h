#pragma once
// The data-list printer's view of a trend window: X and Y of chart group 1 of the window's
// chart, the sample times of the window's time base, value texts through the pens' scales and
// format codes, status words of the hidden data grid (the missing-value mark, text 179, where a
// value has none) and the alarm states.
#include "platform/chart/chart2d.h"
#include "printing/clsSpreadPrint.h"
#include "trend/interaction/seriesstats.h"

#include <optional>
#include <vector>

struct TrendWindowData;

class TrendSpreadData : public SpreadValueSource {
public:
    TrendSpreadData(const chart::Chart2D& chart, const TrendWindowData& window, int16_t group, int alarmLevels)
        : chart_(chart), w_(window), group_(group), levels_(alarmLevels) {}
    bool Circular() const override { return chart_.chartType() == 9; }
    double X(int32_t point) const override { return chart_.x(1, point); }
    double Y(int32_t channel, int32_t point) const override { return chart_.y(channel, point); }
    QString SampleTimeText(int32_t sample) const override;
    QString ValueText(double plotted, int32_t channel, int32_t point) const override;
    QString StatusText(int32_t sampleRow, int32_t channel) const override;
    bool InAlarm(int32_t channel, int32_t sampleRow) const override;

private:
    const chart::Chart2D& chart_;
    const TrendWindowData& w_;
    int16_t group_;
    int levels_;
    // By channel: its pen read for the whole print (made for one run over the list's rows).
    mutable std::vector<std::optional<etc::PenPointReader>> readers_;
};
