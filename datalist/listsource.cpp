/*
 * Answers what the data list shows for a chart point by joining the trend chart's plotted points
 * with the window data of the same group. A chart point is first turned into a 0-based sample
 * number, which then leads to the record's time, alarm states and status text, while values are
 * looked up by the point itself. Missing data comes back as a hole, kNoSample, an empty text or
 * false, so callers can ask without checking first.
 */
#include "datalist/listsource.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "recorder/time/valueformat.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace datalist {

namespace {
constexpr double kHole = 1e308;
}

QString NoValueText() { return Common::GetLangText(179).trimmed(); }

// The result keeps pointers to the chart and the window data, so both must outlive it.
ListSource SourceOf(int16_t w, const chart::Chart2D& trendChart)
{
    ListSource s;
    s.group = w;
    s.chart = &trendChart;
    s.window = &TrendData(w);
    return s;
}

bool ListSource::Circular() const { return chart && chart->chartType() == 9; }

int16_t ListSource::ChannelCount() const { return window ? std::max<int16_t>(window->ChannelCount, 0) : 0; }

int32_t ListSource::TurnOffset() const
{
    // Turns count from 1 and hold 360 samples each: turn 1 gives 0, turn 3 gives 720.
    return Circular() && window ? (window->CurrentTurn - 1) * 360 : 0;
}

int32_t ListSource::SampleIndex(int32_t point) const { return SampleIndexWith(point, TurnOffset()); }

int32_t ListSource::SampleIndexWith(int32_t point, int32_t offset) const
{
    if (!chart || chart->seriesCount() < 1)
        return kNoSample;
    const double x = chart->x(1, point);
    // Rejected before the cast below, since converting a non-finite or huge double to an integer
    // is undefined.
    if (!std::isfinite(x) || x >= kHole || std::fabs(x) > 2.0e9)
        return kNoSample;
    int64_t k = int64_t(std::nearbyint(x));
    if (Circular()) {
        // The closing point of a turn is its first sample again. This must come before the offset
        // is added: in turn 3, x = 360 gives 720, not 1080.
        if (k == 360)
            k = 0;
        k += offset;
    }
    // The upper bound leaves room for callers to form the record number as sample + 1 without
    // overflow.
    if (k < 0 || k > std::numeric_limits<int32_t>::max() - 1)
        return kNoSample;
    return int32_t(k);
}

double ListSource::Y(int channel, int32_t point) const
{
    return chart && channel >= 1 && channel <= chart->seriesCount() ? chart->y(channel, point) : kHole;
}

double ListSource::Value(int channel, int32_t point) const
{
    const double y = Y(channel, point);
    if (y == kHole || !window)
        return etc::PercentToValue(y, int16_t(channel), group);
    return etc::PenPointValue(*window, *chart, channel, point, y, int16_t(channel), group);
}

std::optional<etc::PenPointReader> ListSource::Reader(int channel, size_t remembered) const
{
    if (!window || !chart)
        return std::nullopt;
    return etc::PenPointReader(*window, *chart, channel, int16_t(channel), group, remembered);
}

uint8_t ListSource::AlarmState(int channel, int32_t sample, int level) const
{
    if (!window || sample < 0)
        return 0;
    const recorder::AlarmStates& a = window->AlarmStates;
    // Samples count from 0, the alarm table's records from 1.
    const int32_t rec = sample + 1;
    if (channel < 1 || channel > a.Channels() || rec < 1 || rec > a.Records() || level < 1 || level > a.Levels())
        return 0;
    return a.at(channel, rec, level);
}

bool ListSource::InAlarm(int channel, int32_t sample) const
{
    if (!window || sample < 0)
        return false;
    const recorder::AlarmStates& a = window->AlarmStates;
    const int32_t rec = sample + 1;
    if (channel < 1 || channel > a.Channels() || rec < 1 || rec > a.Records())
        return false;
    // Looks at no more levels than the table holds.
    return a.any(channel, rec, std::min(kAlarmLevelCount, a.Levels()));
}

etc::SampleTimeBase ListSource::TimeBase() const
{
    etc::SampleTimeBase b;
    if (window) {
        b.SampleInterval = window->SampleInterval;
        b.StartTime = window->StartTime;
        b.StartMsec = window->StartMsec;
    }
    return b;
}

void ListSource::SampleTime(int32_t sample, QString& date, QString& time) const
{
    // Cleared first, so a point without a sample leaves both texts empty rather than holding the
    // previous row's.
    date.clear();
    time.clear();
    if (sample == kNoSample)
        return;
    QString label, plain, hour;
    etc::FormatSampleTime(sample, TimeBase(), date, time, label, plain, hour);
}

// `sample` must be the one belonging to `point`: the value is read by point, but the status text
// that replaces a missing value is read by record.
QString ListSource::ValueText(int channel, int32_t point, int32_t sample) const
{
    const double y = Value(channel, point);
    if (y == kHole) {
        QString status;
        if (sample != kNoSample)
            status = etc::GetValueStatusText(group, sample + 1, int16_t(channel));
        return status.isEmpty() ? NoValueText() : status;
    }
    const int16_t code = window && channel >= 1 && channel <= kPenCount ? window->ChannelTable[channel].FormatCode : 0;
    return etc::FormatValueText(y, code);
}

QString ListSource::Tag(int channel) const
{
    return window && channel >= 1 && channel <= kPenCount ? window->ChannelTable[channel].Tag.trimmed() : QString();
}

QString ListSource::ChannelHeader(int channel) const
{
    if (!window || channel < 1 || channel > kPenCount)
        return QString();
    QString h = window->ChannelTable[channel].Tag.trimmed();
    const QString unit = window->ChannelTable[channel].Unit.trimmed();
    if (!unit.isEmpty())
        h += QStringLiteral(" [") + unit + u']';
    return h;
}

bool ListSource::ChannelDrawn(int channel) const
{
    if (!chart || channel < 1 || channel > chart->seriesCount())
        return true;
    const chart::ChartSeries& s = chart->series(channel);
    // A channel counts as hidden only when line pattern and symbol shape are both 1; either one
    // alone still draws it.
    return !(s.line().pattern == 1 && s.symbol().shape == 1);
}

} // namespace datalist
