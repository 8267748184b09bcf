#pragma once
// The report sheet's view of a trend window: the records its data list lists (the list's row
// index, or every chart point when the window has no list), chart group 1 of the trend chart,
// the sample times, the pens' scales and roundings, format codes, tags, units and status words.
#include "platform/chart/chart2d.h"
#include "printing/clsSpreadPrint.h"
#include "printing/reportsheet.h"
#include "trend/interaction/seriesstats.h"

#include <memory>
#include <optional>
#include <vector>

struct TrendWindowData;

namespace report {

// The data list's side: MaxRows (the listed positions), its channel columns and its row index
// (null: position p is chart point p).
struct ReportListView {
    int32_t MaxRows = 0;
    int32_t Channels = 0;
    std::shared_ptr<const DataListIndexSource> RowIndex;
};

// The list of a window without a data list: every point of the trend chart, every channel.
ReportListView WholeWindowList(const chart::Chart2D& chart, const TrendWindowData& window);

class TrendReportSource : public ReportSource {
public:
    TrendReportSource(const chart::Chart2D& chart, const TrendWindowData& window, int16_t group, ReportListView list)
        : chart_(chart), w_(window), group_(group), list_(std::move(list)) {}
    int32_t ListRows() const override { return list_.MaxRows; }
    int32_t ListChannels() const override { return list_.Channels; }
    int32_t Item(int32_t position) const override;
    bool Circular() const override { return chart_.chartType() == 9; }
    int32_t CurrentTurn() const override;
    double X(int32_t point) const override { return chart_.x(1, point); }
    double Y(int32_t channel, int32_t point) const override { return chart_.y(channel, point); }
    void SampleTime(int32_t sample, QString& date, QString& time) const override;
    QString StatusText(int32_t row, int32_t channel) const override;
    double Value(int32_t channel, int32_t point, double plotted) const override;
    double RoundStatistic(double value, double largest, int64_t count, int32_t channel) const override;
    int16_t FormatCode(int32_t channel) const override;
    QString Tag(int32_t channel) const override;
    QString Unit(int32_t channel) const override;

private:
    const chart::Chart2D& chart_;
    const TrendWindowData& w_;
    int16_t group_;
    ReportListView list_;
    // By channel: its pen read for every page and the CSV (the sheet stands modal over a window
    // whose pens and records stay as they are while it is open).
    mutable std::vector<std::optional<etc::PenPointReader>> readers_;
};

} // namespace report
