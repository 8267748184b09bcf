/*
 * Answers the search's questions from one live trend window. Plotted points and statistics come
 * from its chart, while alarm states, markers and sample times come from its data table. Where the
 * chart plots percents, readings go back to channel values by way of the window number and
 * channel, and holes stay holes throughout. Nothing is cached between calls here, but the
 * converter and reader functions it hands out carry their own state.
 */
#include "tools/ui/windowsearchsource.h"

#include "common/globals.h"
#include "common/ui/frmSplash.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartstats.h"
#include "platform/ui/chart/chartwidget.h"
#include "recorder/time/penstatistics.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/ui/frmScrollTime.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace search {

int32_t WindowSearchSource::RecordCount() const { return f_.Data().RecordCount; }
int16_t WindowSearchSource::ChannelCount() const { return f_.Data().ChannelCount; }
bool WindowSearchSource::Circular() const { return f_.TrendChart().chartType() == 9; }
// Turns count from 1, so an unset turn of 0 reads as the first.
int32_t WindowSearchSource::CurrentTurn() const { return std::max<int32_t>(f_.Data().CurrentTurn, 1); }
double WindowSearchSource::Y(int j, int k) const { return f_.TrendChart().y(j, k); }
double WindowSearchSource::X(int j, int k) const { return f_.TrendChart().x(j, k); }
void WindowSearchSource::YBlock(int j, int first, int n, double* out) const
{
    // The points the series holds come from its values a block at a time; the others are holes.
    const chart::ChartSeries& s = f_.TrendChart().series(j);
    // Points count from 1 here and from 0 in the series' block read. With 100 points, first 95 and
    // n 10, points 95 to 100 fill out[0] to out[5] and the last four entries stay holes.
    const int from = std::max(first, 1), to = std::min(first + n - 1, s.pointCount());
    std::fill(out, out + n, kHole);
    if (from > to)
        return;
    // Must outlive the copy below, as the returned pointer may lead into it.
    std::vector<double> scratch;
    const double* v = s.yBlock(from - 1, to - from + 1, scratch);
    std::copy(v, v + (to - from + 1), out + (from - first));
}
bool WindowSearchSource::Shown(int j) const
{
    const chart::Chart2D& c = f_.TrendChart();
    return j >= 1 && j <= c.seriesCount() && c.series(j).display() == chart::Show;
}
double WindowSearchSource::Statistic(int j, int kind) const
{
    const chart::Chart2D& c = f_.TrendChart();
    // The series number doubles as the channel here, unlike in StatisticValue, which is given the
    // channel separately.
    return j >= 1 && j <= c.seriesCount() ? etc::StatisticByValue(c.stats(j), kind, int16_t(j), f_.WindowNo()) : kHole;
}
double WindowSearchSource::PercentToValue(double v, int ch) const
{
    // A hole is a marker, not a percent; scaling it would turn it into an ordinary-looking number.
    return v == kHole ? v : etc::PercentToValue(v, int16_t(ch), f_.WindowNo());
}
std::function<double(double)> WindowSearchSource::ValueConverter(int ch) const
{
    // One channel at a time: room for every value a recorder channel holds.
    auto scale = std::make_shared<etc::PercentScale>(int16_t(ch), f_.WindowNo(), size_t(1) << 16);
    return [scale](double v) { return v == kHole ? v : scale->ValueOf(v); };
}
double WindowSearchSource::PercentToSpan(double v, int ch) const
{
    return etc::DeviationValue(v, int16_t(ch), f_.WindowNo());
}
// Tries the statistics of the real values first and falls back to converting the chart's percent
// statistics. A missing series or a hole in either path gives kHole.
double WindowSearchSource::StatisticValue(int j, int kind, int ch) const
{
    const chart::Chart2D& c = f_.TrendChart();
    if (j < 1 || j > c.seriesCount())
        return kHole;
    const int16_t w = f_.WindowNo();
    // Where the chart plots percents, the statistics of the values themselves, as the readout
    // shows them: a deviation turned back from percents keeps too few of its digits.
    if (const std::optional<chart::SeriesStats> values = etc::PenValueStats(f_.Data(), c, j)) {
        const double v = chart::statValue(*values, kind);
        if (chart::isHole(v))
            return kHole;
        // The deviation is passed on unrounded; the other kinds are rounded like the channel's
        // values.
        return kind == chart::StatStdDev ? v : etc::RoundAsValues(v, int16_t(ch), w);
    }
    // By the series' own channel: a span copy's number is not its channel's.
    const double s = etc::StatisticByValue(c.stats(j), kind, int16_t(ch), w);
    if (chart::isHole(s))
        return kHole;
    // A standard deviation is a width, not a position on the scale, so it takes the same span
    // conversion as PercentToSpan.
    return kind == chart::StatStdDev ? etc::DeviationValue(s, int16_t(ch), w) : PercentToValue(s, ch);
}
SearchSource::ValueReading WindowSearchSource::ValueReader(int j, int ch) const
{
    // Where the chart plots percents, the values themselves, rounded as the pen keeps their digits
    // (as a window of one scale reads them), as every other window reads them.
    auto reader = std::make_shared<etc::PenPointReader>(f_.Data(), f_.TrendChart(), j, int16_t(ch), f_.WindowNo(),
                                                        size_t(1) << 16);
    // When the reader does not supply values itself, the base class's general reader serves
    // instead. Otherwise the returned function shares ownership of the reader, which so outlives
    // this call.
    if (!reader->ReadsValues())
        return SearchSource::ValueReader(j, ch);
    return [reader](int first, int n, double* out) { reader->ReadValues(first, n, out); };
}
int WindowSearchSource::AlarmLevels() const
{
    // A configured count of 0 or less stands for 4, and the table's own levels cap the result: 0
    // configured with a table of 2 gives 2.
    return std::min<int>(G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4, f_.Data().AlarmStates.Levels());
}
uint8_t WindowSearchSource::AlarmState(int level, int32_t record, int ch) const
{
    const recorder::AlarmStates& a = f_.Data().AlarmStates;
    // Levels, records and channels count from 1; outside the table the answer is 0, the same as no
    // alarm. Note that the table takes them in the order channel, record, level.
    if (level < 1 || level > a.Levels() || record < 1 || record > a.Records() || ch < 1 || ch > a.Channels())
        return 0;
    return a.at(ch, record, level);
}
int32_t WindowSearchSource::MarkerPos(int i) const { return f_.Data().MarkerPos[size_t(i)]; }
int32_t WindowSearchSource::CalcRange(int i) const { return f_.Data().CalcRange[size_t(i)]; }
void WindowSearchSource::CopySpan(int32_t a, int32_t b)
{
    // The two busy-window calls bracket the copy; a return added between them would skip the
    // closing one.
    etc::ShowBusyWindow(-1, f_.WindowNo(), 0, 0);
    etc::CopySpanSeries(a, b, f_.WindowNo());
    etc::ShowBusyWindow(0, f_.WindowNo(), 0, 0);
}
int WindowSearchSource::LabelCount() const { return f_.TrendChart().labelCount(); }
LabelView WindowSearchSource::Label(int j) const
{
    chart::ChartLabel& l = f_.TrendChart().label(j);
    return {l.name(), l.text(), l.attachPoint(), l.attachDataX()};
}
int32_t WindowSearchSource::SampleIndex(const QString& date, const QString& time) const
{
    const TrendWindowData& d = f_.Data();
    // Interval, start time and milliseconds must be the same three that SampleTime uses, or an
    // index and its time would no longer correspond.
    return etc::GetSampleIndex(date, time, 0, {d.SampleInterval, d.StartTime, d.StartMsec});
}
void WindowSearchSource::SampleTime(int32_t index, QString& date, QString& time) const
{
    const TrendWindowData& d = f_.Data();
    // Required outputs of the formatter that the search has no use for.
    QString label, plain, hour;
    etc::FormatSampleTime(index, {d.SampleInterval, d.StartTime, d.StartMsec}, date, time, label, plain, hour);
}
int16_t WindowSearchSource::FormatCode(int ch) const
{
    // Checked against the table's slots rather than the window's channel count; a channel outside
    // them has code 0.
    return ch >= 1 && ch <= recorder::kChannelSlots ? f_.Data().ChannelTable[ch].FormatCode : int16_t(0);
}
QString WindowSearchSource::StatusText(int32_t record, int ch) const
{
    return etc::GetValueStatusText(f_.WindowNo(), record, int16_t(ch));
}

} // namespace search
