#pragma once
// What the data list reads of its trend window: chart group 1 of the trend chart (channel c is
// series c, point u its value) and the window's tables (times, alarm states, status words, tags).
// The rows are computed from these on request; nothing is copied. No widgets: the grid, the
// exports and the tests all read the same texts through here.
#include "recorder/time/timebase.h"
#include "trend/interaction/seriesstats.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace chart {
class Chart2D;
}
struct TrendWindowData;

namespace datalist {

constexpr int kAlarmLevelCount = 4;
constexpr int32_t kNoSample = -1; // a point the chart does not hold

struct ListSource {
    int16_t group = 0;
    const chart::Chart2D* chart = nullptr;
    const TrendWindowData* window = nullptr;

    bool Circular() const;
    int16_t ChannelCount() const;
    // (CurrentTurn - 1) x 360 in circular display, else 0.
    int32_t TurnOffset() const;
    // Sample index k of chart point u: X of series 1 rounded (halves to even); circular: 360
    // counts as 0, plus the turn's offset. kNoSample for a point outside the chart data.
    int32_t SampleIndex(int32_t point) const;
    // The same with the offset given (the exports pass the list's own record offset).
    int32_t SampleIndexWith(int32_t point, int32_t offset) const;
    double Y(int channel, int32_t point) const;
    // Channel c's value at point u, rounded as its values keep their digits (where the chart
    // plots percents, the value itself: etc::PenPointReader); 1e308 where there is none.
    double Value(int channel, int32_t point) const;
    // The same for a run over many points of channel c (`remembered` roundings kept in mind);
    // none without a window and its chart.
    std::optional<etc::PenPointReader> Reader(int channel, size_t remembered) const;
    // Any alarm level of the channel set at record k + 1; false outside the tables.
    bool InAlarm(int channel, int32_t sample) const;
    // Alarm state byte of one level (0 outside the tables).
    uint8_t AlarmState(int channel, int32_t sample, int level) const;
    etc::SampleTimeBase TimeBase() const;
    // Date and time texts of sample k (empty for kNoSample).
    void SampleTime(int32_t sample, QString& date, QString& time) const;
    // The text of channel c at point u as the list shows it: the value in the channel's units
    // and number format, or for a missing value the status word, else text 179.
    QString ValueText(int channel, int32_t point, int32_t sample) const;
    // Column title: the trimmed tag, and " [unit]" when the trimmed unit is not empty.
    QString ChannelHeader(int channel) const;
    QString Tag(int channel) const;
    // Drawn on the trend chart: not line pattern 1 together with symbol shape 1.
    bool ChannelDrawn(int channel) const;
};

// The list's view of trend window w over its trend chart.
ListSource SourceOf(int16_t w, const chart::Chart2D& trendChart);

// Text 179 trimmed: a missing value without a status word.
QString NoValueText();

} // namespace datalist
