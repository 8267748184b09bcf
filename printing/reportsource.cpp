/*
 * Answers the report's questions from a trend window and its chart. List positions become chart
 * points through the list's row index, values go through one reader per pen that is built on first
 * use and then kept, and formats, tags and units come from the window's channel table.
 */
#include "printing/reportsource.h"

#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/trendwindowdata.h"

namespace report {

namespace {
// Channels count from 1; this test keeps other numbers from indexing the channel table and the
// readers.
bool inTable(int32_t c) { return c >= 1 && c <= kPenCount; }
} // namespace

// RowIndex stays null, which makes Item return the position itself as the chart point. A chart
// without series lists nothing.
ReportListView WholeWindowList(const chart::Chart2D& chart, const TrendWindowData& window)
{
    ReportListView v;
    v.MaxRows = chart.seriesCount() > 0 ? chart.series(1).pointCount() : 0;
    v.Channels = std::min<int32_t>(window.ChannelCount, kPenCount);
    return v;
}

int32_t TrendReportSource::Item(int32_t position) const
{
    return list_.RowIndex ? list_.RowIndex->Item(position) : position;
}

int32_t TrendReportSource::CurrentTurn() const { return w_.CurrentTurn; }

void TrendReportSource::SampleTime(int32_t sample, QString& date, QString& time) const
{
    etc::SampleTimeBase base;
    base.SampleInterval = w_.SampleInterval;
    base.StartTime = w_.StartTime;
    base.StartMsec = w_.StartMsec;
    QString label, plain, hour;
    etc::FormatSampleTime(sample, base, date, time, label, plain, hour);
}

QString TrendReportSource::StatusText(int32_t row, int32_t channel) const
{
    return etc::GetValueStatusText(group_, row, int16_t(channel));
}

double TrendReportSource::Value(int32_t channel, int32_t point, double plotted) const
{
    if (!inTable(channel))
        return etc::PenPointValue(w_, chart_, channel, point, plotted, int16_t(channel), group_);
    // Sized once, with element 0 unused, so references to its elements stay valid. The cache is
    // filled inside a const method, so concurrent calls on one source would need a lock.
    if (readers_.empty())
        readers_.resize(size_t(kPenCount) + 1);
    std::optional<etc::PenPointReader>& r = readers_[size_t(channel)];
    if (!r)
        r.emplace(w_, chart_, channel, int16_t(channel), group_);
    return r->Value(point, plotted);
}

double TrendReportSource::RoundStatistic(double value, double largest, int64_t count, int32_t channel) const
{
    return etc::RoundStatistic(value, largest, count, int16_t(channel), group_);
}

int16_t TrendReportSource::FormatCode(int32_t channel) const
{
    return inTable(channel) ? w_.ChannelTable[channel].FormatCode : 0;
}

// An empty tag, as for a channel outside the table, makes the report show "CH" and the number
// instead.
QString TrendReportSource::Tag(int32_t channel) const
{
    return inTable(channel) ? w_.ChannelTable[channel].Tag : QString();
}

QString TrendReportSource::Unit(int32_t channel) const
{
    return inTable(channel) ? w_.ChannelTable[channel].Unit : QString();
}

} // namespace report
