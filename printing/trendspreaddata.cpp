/*
 * Turns sample numbers, plotted values and list rows into printable texts and alarm flags. The
 * window and chart are held by reference, so both must outlive this object. ValueText alone keeps
 * something between calls: one pen reader per channel, made at first use and then kept.
 */
#include "printing/trendspreaddata.h"

#include "common/language.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/trendwindowdata.h"

QString TrendSpreadData::SampleTimeText(int32_t sample) const
{
    etc::SampleTimeBase base;
    base.SampleInterval = w_.SampleInterval;
    base.StartTime = w_.StartTime;
    base.StartMsec = w_.StartMsec;
    QString date, time, label, plain, hour;
    etc::FormatSampleTime(sample, base, date, time, label, plain, hour);
    return date + QLatin1Char(' ') + time;
}

QString TrendSpreadData::ValueText(double plotted, int32_t channel, int32_t point) const
{
    // Channels outside 1 to kPenCount have no slot in readers_ and are computed directly.
    if (channel < 1 || channel > kPenCount)
        return etc::FormatValueText(etc::PenPointValue(w_, chart_, channel, point, plotted, int16_t(channel), group_),
                                    w_.ChannelTable[channel].FormatCode);
    // Sized once, with slot 0 left over, so that the channel number is the index.
    if (readers_.empty())
        readers_.resize(size_t(kPenCount) + 1);
    std::optional<etc::PenPointReader>& r = readers_[size_t(channel)];
    if (!r)
        r.emplace(w_, chart_, channel, int16_t(channel), group_);
    return etc::FormatValueText(r->Value(point, plotted), w_.ChannelTable[channel].FormatCode);
}

QString TrendSpreadData::StatusText(int32_t sampleRow, int32_t channel) const
{
    // A value without a status word (eight blanks, a row beyond the records) prints the
    // missing-value mark, as the list shows it.
    const QString status = etc::GetValueStatusText(group_, sampleRow, int16_t(channel));
    return status.isEmpty() ? Common::GetLangText(179).trimmed() : status;
}

bool TrendSpreadData::InAlarm(int32_t channel, int32_t sampleRow) const
{
    const auto& a = w_.AlarmStates;
    if (channel < 1 || channel > a.Channels() || sampleRow < 1 || sampleRow > a.Records())
        return false;
    // The smaller count wins: levels_ 4 against a table with 2 levels asks for 2.
    return a.any(channel, sampleRow, std::min(levels_, a.Levels()));
}
