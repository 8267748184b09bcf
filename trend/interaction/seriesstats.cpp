#include "trend/interaction/seriesstats.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstats.h"
#include "recorder/time/penstatistics.h"
#include "recorder/time/valueformat.h"
#include "trend/window/pensource.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace etc {

namespace {

constexpr int kRevolution = 360;
constexpr int kMissingText = 179; // the mark of a statistic without values

bool isCircular(const chart::Chart2D& trend) { return trend.chartType() == chart::Polar; }

// A span copy of a channel whose values come from a source: a view of points first..first + n - 1
// (0-based) of that source, so a span costs nothing to copy and its statistics stay cached while
// the cursors and the channel stay as they are. Points past the source read as holes.
class SpanView final : public chart::SeriesSource {
public:
    SpanView(std::shared_ptr<const chart::SeriesSource> source, int first, int n)
        : source_(std::move(source)), first_(first), n_(n),
          have_(std::clamp(source_->size() - first, 0, n))
    {
    }
    int size() const override { return n_; }
    double at(int i) const override { return i < have_ ? source_->at(first_ + i) : chart::Hole; }
    void read(int first, int n, double* out) const override
    {
        const int inside = std::clamp(have_ - first, 0, n);
        if (inside > 0)
            source_->read(first_ + first, inside, out);
        std::fill(out + inside, out + n, chart::Hole);
    }
    bool Shows(const chart::SeriesSource* source, int first, int n) const
    {
        return source_.get() == source && first_ == first && n_ == n;
    }
    const chart::SeriesSource* Source() const { return source_.get(); }
    int First() const { return first_; }
    int Have() const { return have_; }

private:
    std::shared_ptr<const chart::SeriesSource> source_;
    int first_, n_, have_;
};

double statisticOf(const chart::SeriesStats& st, int kind)
{
    switch (kind) {
    case KindMax: return st.max;
    case KindMin: return st.min;
    case KindMean: return st.mean;
    case KindMedian: return st.median;
    case KindMeanPlusDev:
    case KindMeanMinusDev:
        // Without a mean or a deviation the result stays the hole the deviation gives.
        if (chart::isHole(st.mean) || chart::isHole(st.stdDev))
            return st.stdDev;
        return kind == KindMeanPlusDev ? st.mean + st.stdDev : st.mean - st.stdDev;
    default: return 0;
    }
}

} // namespace

std::optional<chart::SeriesStats> PenValueStats(const TrendWindowData& d, const chart::Chart2D& trend, int series)
{
    if (d.YAxisMode != -1 || series < 1 || series > trend.seriesCount())
        return std::nullopt;
    const chart::SeriesSource* source = trend.series(series).ySource();
    if (const auto* pen = dynamic_cast<const ScrollTM::PenSeriesSource*>(source))
        return pen->PlotsPercent() ? std::optional(pen->ValueStats(0, pen->size())) : std::nullopt;
    const auto* span = dynamic_cast<const SpanView*>(source);
    const auto* pen = span ? dynamic_cast<const ScrollTM::PenSeriesSource*>(span->Source()) : nullptr;
    if (!pen || !pen->PlotsPercent())
        return std::nullopt;
    // The points past the pen's values are holes, which take no part.
    return pen->ValueStats(span->First(), span->Have());
}

bool PenPointValues(const TrendWindowData& d, const chart::Chart2D& trend, int series, int first, int n, double* out)
{
    if (d.YAxisMode != -1 || series < 1 || series > trend.seriesCount() || n <= 0)
        return false;
    const chart::SeriesSource* source = trend.series(series).ySource();
    if (const auto* pen = dynamic_cast<const ScrollTM::PenSeriesSource*>(source)) {
        if (!pen->PlotsPercent())
            return false;
        pen->ReadValues(first - 1, n, out);
        return true;
    }
    const auto* span = dynamic_cast<const SpanView*>(source);
    const auto* pen = span ? dynamic_cast<const ScrollTM::PenSeriesSource*>(span->Source()) : nullptr;
    if (!pen || !pen->PlotsPercent())
        return false;
    std::fill(out, out + n, chart::Hole);
    // Only the span's own points: those past it (and past the pen's values) stay holes.
    const int from = std::max(first - 1, 0), to = std::min(first - 1 + n, span->Have());
    if (to > from)
        pen->ReadValues(span->First() + from, to - from, out + (from - (first - 1)));
    return true;
}

namespace {

// The reader's rounding: of the values themselves (the pen's scale set aside) or of the plotted
// points turned back through the pen's scale.
PercentScale readerScale(bool values, int16_t ch, int16_t w, size_t remembered)
{
    PenView view;
    if (values && GetPenView(w, ch, view))
        return PercentScale(view.Scale, false, remembered);
    return PercentScale(ch, w, remembered);
}

bool readsValues(const TrendWindowData& d, const chart::Chart2D& trend, int series)
{
    // The circular display's series hold the revolution shown, not the pen's records.
    if (isCircular(trend))
        return false;
    double probe = chart::Hole;
    return PenPointValues(d, trend, series, 1, 1, &probe);
}

} // namespace

PenPointReader::PenPointReader(const TrendWindowData& d, const chart::Chart2D& trend, int series, int16_t ch, int16_t w,
                               size_t remembered)
    : d_(&d), trend_(&trend), series_(series), values_(readsValues(d, trend, series)),
      scale_(readerScale(values_, ch, w, remembered))
{
}

void PenPointReader::readBlock(int point) const
{
    // A walk point by point, forwards or backwards, reads ever larger blocks; a jump (the rows
    // of a filtered list far apart, a single cell) reads a few values only.
    constexpr int kFirst = 16, kMost = 1024;
    const int have = int(block_.size()), end = blockFirst_ + have;
    const bool on = have > 0 && point >= end && point < end + have;
    const bool back = have > 0 && point < blockFirst_ && point >= blockFirst_ - have;
    const int n = on || back ? std::min(2 * have, kMost) : kFirst;
    block_.resize(size_t(n));
    blockFirst_ = back ? point - n + 1 : point;
    if (!PenPointValues(*d_, *trend_, series_, blockFirst_, n, block_.data()))
        std::fill(block_.begin(), block_.end(), chart::Hole);
}

double PenPointReader::Raw(int point, double plotted) const
{
    if (chart::isHole(plotted) || !values_)
        return plotted;
    if (point < blockFirst_ || point >= blockFirst_ + int(block_.size()))
        readBlock(point);
    return block_[size_t(point - blockFirst_)];
}

double PenPointReader::ValueOf(double raw) { return chart::isHole(raw) ? raw : scale_.ValueOf(raw); }

void PenPointReader::ReadValues(int first, int n, double* out)
{
    if (n <= 0)
        return;
    if (!values_ || !PenPointValues(*d_, *trend_, series_, first, n, out))
        std::fill(out, out + n, chart::Hole);
    for (int i = 0; i < n; ++i)
        out[i] = ValueOf(out[i]);
}

double PenPointValue(const TrendWindowData& d, const chart::Chart2D& trend, int series, int point, double plotted,
                     int16_t ch, int16_t w)
{
    return PenPointReader(d, trend, series, ch, w, 1).Value(point, plotted);
}

std::array<QString, 5> StatisticTexts(const TrendWindowData& d, const chart::Chart2D& trend, int series, int channel, int16_t w)
{
    static const chart::SeriesStats none{chart::Hole, chart::Hole, chart::Hole, chart::Hole, chart::Hole, 0};
    const bool known = series >= 1 && series <= trend.seriesCount();
    const std::optional<chart::SeriesStats> values = known ? PenValueStats(d, trend, series) : std::nullopt;
    const int16_t code = channel >= 1 && channel <= 372 ? d.ChannelTable[size_t(channel)].FormatCode : int16_t(0);
    const chart::SeriesStats& st = values ? *values : known ? trend.stats(series) : none;
    const bool plain = d.YAxisMode != -1;
    std::array<double, 5> v{};
    for (int kind = chart::StatMax; kind <= chart::StatMedian; ++kind)
        v[size_t(kind - chart::StatMax)] = values ? RoundAsValues(chart::statValue(st, kind), int16_t(channel), w)
                                                  : StatisticValue(st, kind, int16_t(channel), w);
    // The mean and the deviation keep every digit their values hold and none of their working
    // out's rounding (RoundStatistic), rounded once from the statistic as it was worked out: a
    // value rounded as the pen's values first could round differently the second time, and the
    // same mean would read otherwise in one scale type than in another or on the report sheet.
    const double largest = std::max(std::fabs(v[chart::StatMax - 1]), std::fabs(v[chart::StatMin - 1]));
    for (int kind : {int(chart::StatMean), int(chart::StatStdDev)}) {
        double& x = v[size_t(kind - chart::StatMax)];
        if (chart::isHole(x) || chart::isHole(largest))
            continue;
        double worked = x; // percents turned back (rounded) where only those are there
        if (values)
            worked = chart::statValue(st, kind);
        else if (plain)
            worked = StatisticByValue(st, kind, int16_t(channel), w);
        else if (kind == chart::StatStdDev)
            worked = DeviationValue(StatisticByValue(st, kind, int16_t(channel), w), int16_t(channel), w);
        x = RoundStatistic(worked, largest, st.count, int16_t(channel), w);
    }
    std::array<QString, 5> texts;
    for (size_t k = 0; k < texts.size(); ++k)
        texts[k] = chart::isHole(v[k]) ? Common::GetLangText(kMissingText) : FormatValueText(v[k], code);
    return texts;
}

double SeriesStatistic(const chart::Chart2D& trend, int series, int kind) { return statisticOf(trend.stats(series), kind); }

double SpanStatistic(const chart::Chart2D& trend, int channels, int offset, int kind)
{
    return SeriesStatistic(trend, channels + offset, kind);
}

double ChannelStatistic(const TrendWindowData& d, const chart::Chart2D& trend, int series, int channel, int kind)
{
    const chart::SeriesStats& st = trend.stats(series);
    if (channel < 1 || channel > kPenCount)
        return statisticOf(st, kind);
    const size_t i = size_t(channel);
    const PenScale pen{d.PenSettings.ScaleLow[i], d.PenSettings.ScaleHigh[i]};
    return statisticOf(StatsByValue(st, pen, d.YAxisMode == -1), kind);
}

int32_t PointInRevolution(int32_t position)
{
    if (position <= 0)
        return 0;
    // The last record of a revolution is its point 360, not an unset cursor.
    return (position - 1) % kRevolution + 1;
}

void CopySpanSeries(TrendWindowData& d, chart::Chart2D& trend, int32_t positionA, int32_t positionB)
{
    int32_t a = positionA, b = positionB;
    if (isCircular(trend)) {
        a = PointInRevolution(a);
        b = PointInRevolution(b);
    }
    int32_t start = std::min(a, b), end = std::max(a, b);
    const bool empty = start <= 0 || end <= 0;
    if (empty)
        start = end = 1;
    const int ch = std::max<int>(0, d.ChannelCount);
    const int n = end - start + 1;

    chart::ChartBatch batch(trend);
    // A chart whose span copies do not match its channels starts them afresh; copies of the
    // right number are rewritten in place, so a cursor that moves again reuses their memory.
    if (trend.seriesCount() != 2 * ch + kSpanCopyOffset) {
        if (trend.seriesCount() != ch + kSpanCopyOffset)
            trend.setSeriesCount(ch + kSpanCopyOffset);
        trend.setSeriesCount(2 * ch + kSpanCopyOffset);
    }
    std::vector<double> scratch, holes;
    for (int j = 1; j <= ch; ++j) {
        chart::ChartSeries& copy = trend.series(ch + kSpanCopyOffset + j);
        copy.setImplicitX(true); // X of a span copy is never read
        copy.removeAllPointStyles();
        const chart::ChartSeries& channel = trend.series(j);
        if (!empty && channel.ySource()) {
            const auto* view = dynamic_cast<const SpanView*>(copy.ySource());
            if (!view || !view->Shows(channel.ySource(), start - 1, n))
                copy.setYSource(std::make_shared<SpanView>(channel.sharedYSource(), start - 1, n));
            copy.setDisplay(chart::Exclude);
            continue;
        }
        if (copy.pointCount() != n || copy.ySource()) {
            copy.setPointCount(0);
            copy.setPointCount(n); // all holes
        }
        if (empty) {
            const double hole = chart::Hole;
            copy.setYValues(&hole, 1, 1);
        } else {
            const chart::ChartSeries& src = trend.series(j);
            // Points beyond the series (a shorter reload) stay holes.
            const int len = std::max(0, std::min(end, src.pointCount()) - start + 1);
            if (len > 0)
                copy.setYValues(src.yBlock(start - 1, len, scratch), len, 1);
            if (len < n) {
                holes.assign(size_t(n - len), chart::Hole);
                copy.setYValues(holes.data(), n - len, len + 1);
            }
        }
        copy.setDisplay(chart::Exclude);
    }
    d.CalcRange[1] = start - 1;
    d.CalcRange[2] = end - 1;
}

void FillCalcLine(const TrendWindowData& d, chart::Chart2D& trend, int series, CalcLineGroup group, double v)
{
    chart::ChartSeries& line = trend.series(series);
    line.setPointCount(0);
    if (isCircular(trend)) {
        line.setPointCount(kRevolution);
        if (group == CalcLineGroup::Whole) {
            // Angles past the last record of the revolution shown stay gaps.
            const int64_t base = int64_t(d.CurrentTurn - 1) * kRevolution;
            for (int l = 1; l <= kRevolution; ++l) {
                line.setX(l, l - 1);
                line.setY(l, base + l > d.RecordCount ? chart::Hole : v);
            }
            return;
        }
        // CalcRange holds points of the revolution (0-based): the arc runs over points
        // CalcRange + 1, so a cursor on the revolution's last record reaches point 360.
        const int s = std::clamp(d.CalcRange[1] + 1, 1, kRevolution);
        const int e = std::clamp(d.CalcRange[2] + 1, 1, kRevolution);
        for (int p = s; p <= e; ++p) {
            line.setX(p, p - 1);
            line.setY(p, v);
        }
        return;
    }
    line.setPointCount(2);
    if (group == CalcLineGroup::Whole) {
        line.setX(1, 1);
        line.setX(2, d.RecordCount);
    } else {
        line.setX(1, d.CalcRange[1]);
        line.setX(2, d.CalcRange[2]);
    }
    line.setY(1, v);
    line.setY(2, v);
}

bool CalcLineOn(const chart::Chart2D& trend, int series) { return trend.series(series).line().pattern != chart::LineNone; }

namespace {

// The lines between the cursors have a span to stand over only while both cursor lines show: a
// cursor unset, hidden, or in circular display standing in another revolution than the one
// shown (whose points are no values between the cursors) leaves them empty.
bool emptySpanLinesWithoutCursors(const TrendWindowData& d, chart::Chart2D& trend)
{
    const int ch = std::max<int>(0, d.ChannelCount);
    if (trend.series(ch + 1).display() == chart::Show && trend.series(ch + 2).display() == chart::Show)
        return false;
    const int first = ch + KindMax + kSpanLineOffset;
    for (int s = first; s <= first + KindMedian - KindMax; ++s)
        trend.series(s).setPointCount(0);
    return true;
}

} // namespace

void UpdateCalcLines(const TrendWindowData& d, chart::Chart2D& trend)
{
    const int c = d.CalcLineSetting[2];
    if (c == 0)
        return;
    const int ch = std::max<int>(0, d.ChannelCount);
    chart::ChartBatch batch(trend);
    if (emptySpanLinesWithoutCursors(d, trend))
        return;
    for (int k = KindMax; k <= KindMedian; ++k)
        FillCalcLine(d, trend, ch + k + kSpanLineOffset, CalcLineGroup::Span,
                     ChannelStatistic(d, trend, ch + c + kSpanCopyOffset, c, k));
}

namespace {

void switchOff(chart::Chart2D& trend, int series)
{
    chart::ChartSeries& s = trend.series(series);
    chart::LineStyle l = s.line();
    l.pattern = chart::LineNone;
    s.setLine(l);
}

// One group of lines (first = the series of kind 3): kinds 3 to 6 in order, the kind-7 partner
// following kind 6, then kind 8. `value(kind)` gives the statistic.
template <class Value>
void drawGroup(const TrendWindowData& d, chart::Chart2D& trend, int first, CalcLineGroup group, Value value)
{
    const auto series = [first](int kind) { return first + kind - KindMax; };
    for (int k : {int(KindMax), int(KindMin), int(KindMean), int(KindMeanPlusDev), int(KindMedian)}) {
        const int s = series(k);
        if (!CalcLineOn(trend, s)) {
            switchOff(trend, s);
            if (k == KindMeanPlusDev)
                switchOff(trend, series(KindMeanMinusDev));
            continue;
        }
        FillCalcLine(d, trend, s, group, value(k));
        if (k == KindMeanPlusDev)
            FillCalcLine(d, trend, series(KindMeanMinusDev), group, value(KindMeanMinusDev));
    }
}

} // namespace

void DrawCalcLines(TrendWindowData& d, chart::Chart2D& trend)
{
    const int ch = std::max<int>(0, d.ChannelCount);
    chart::ChartBatch batch(trend);
    // A group whose channel the pens no longer reach (a pen taken away) has no lines: they are
    // switched off and the group keeps no channel, as the dialog gives a channel outside the pens.
    for (int g = 1; g <= 2; ++g) {
        if (d.CalcLineSetting[size_t(g)] <= ch)
            continue;
        d.CalcLineSetting[size_t(g)] = 0;
        const int first = ch + KindMax + (g == 2 ? kSpanLineOffset : 0);
        for (int s = first; s <= first + KindMedian - KindMax && s <= trend.seriesCount(); ++s)
            switchOff(trend, s);
    }
    const int c1 = d.CalcLineSetting[1], c2 = d.CalcLineSetting[2];
    if (c1 > 0)
        drawGroup(d, trend, ch + KindMax, CalcLineGroup::Whole,
                  [&](int k) { return ChannelStatistic(d, trend, c1, c1, k); });
    if (c2 <= 0)
        return;
    const int first = ch + KindMax + kSpanLineOffset;
    if (emptySpanLinesWithoutCursors(d, trend))
        return;
    // The span copy is handed the positions by value: MarkerPos stays absolute.
    CopySpanSeries(d, trend, d.MarkerPos[1], d.MarkerPos[2]);
    drawGroup(d, trend, first, CalcLineGroup::Span,
              [&](int k) { return ChannelStatistic(d, trend, ch + c2 + kSpanCopyOffset, c2, k); });
}

namespace {

// Series of statistic s (1..5) of a group whose kind-3 line is `first`: the band has two.
std::array<int, 2> statisticSeries(int first, int s, int& count)
{
    static constexpr int kinds[6] = {0, KindMax, KindMin, KindMean, KindMeanPlusDev, KindMedian};
    const int k = kinds[s];
    count = k == KindMeanPlusDev ? 2 : 1;
    return {first + k - KindMax, first + KindMeanMinusDev - KindMax};
}

int statisticKind(int series, int first) { return series - first + KindMax; }

template <class Value>
void drawGroupFromSettings(const TrendWindowData& d, chart::Chart2D& trend, int first, CalcLineGroup group,
                   const CalcLineGroupSettings& settings, bool channelValid, Value value)
{
    for (int s = 1; s <= 5; ++s) {
        int count = 0;
        const std::array<int, 2> series = statisticSeries(first, s, count);
        const CalcLineSettings& line = settings.Lines[size_t(s)];
        for (int i = 0; i < count; ++i) {
            chart::ChartSeries& target = trend.series(series[size_t(i)]);
            if (!line.Shown || !channelValid) {
                switchOff(trend, series[size_t(i)]);
                continue;
            }
            FillCalcLine(d, trend, series[size_t(i)], group, value(statisticKind(series[size_t(i)], first)));
            target.setLine(line.Style);
        }
    }
}

} // namespace

void DrawCalcLines(TrendWindowData& d, chart::Chart2D& trend, const CalcLineGroupSettings& whole,
                   const CalcLineGroupSettings& span)
{
    const int ch = std::max<int>(0, d.ChannelCount);
    chart::ChartBatch batch(trend);
    const int c1 = whole.Channel, c2 = span.Channel;
    const bool valid1 = c1 >= 1 && c1 <= ch;
    // A span copy exists only after CopySpanSeries; without it there is nothing to draw from.
    const bool valid2 = c2 >= 1 && c2 <= ch && trend.seriesCount() >= ch + kSpanCopyOffset + c2;
    d.CalcLineSetting[1] = int16_t(valid1 ? c1 : 0);
    d.CalcLineSetting[2] = int16_t(c2 >= 1 && c2 <= ch ? c2 : 0);
    drawGroupFromSettings(d, trend, ch + KindMax, CalcLineGroup::Whole, whole, valid1,
                  [&](int k) { return ChannelStatistic(d, trend, c1, c1, k); });
    drawGroupFromSettings(d, trend, ch + KindMax + kSpanLineOffset, CalcLineGroup::Span, span, valid2,
                  [&](int k) { return ChannelStatistic(d, trend, ch + c2 + kSpanCopyOffset, c2, k); });
}

CalcLineSnapshot TakeCalcLineSnapshot(const TrendWindowData& d, const chart::Chart2D& trend)
{
    CalcLineSnapshot snap;
    const int ch = std::max<int>(0, d.ChannelCount);
    for (int i = 0; i < 12; ++i) {
        const chart::ChartSeries& s = trend.series(ch + KindMax + i);
        CalcLineSnapshot::Line& l = snap.Lines[size_t(i)];
        l.Style = s.line();
        const int n = s.pointCount();
        l.X.resize(size_t(n));
        for (int p = 1; p <= n; ++p)
            l.X[size_t(p - 1)] = s.x(p);
        l.Y = s.yValues();
    }
    snap.Setting = {d.CalcLineSetting[1], d.CalcLineSetting[2]};
    return snap;
}

void RestoreCalcLineSnapshot(TrendWindowData& d, chart::Chart2D& trend, const CalcLineSnapshot& snap)
{
    const int ch = std::max<int>(0, d.ChannelCount);
    chart::ChartBatch batch(trend);
    for (int i = 0; i < 12; ++i) {
        chart::ChartSeries& s = trend.series(ch + KindMax + i);
        const CalcLineSnapshot::Line& l = snap.Lines[size_t(i)];
        s.setLine(l.Style);
        s.setPointCount(0);
        s.setPointCount(int(l.Y.size()));
        if (!l.Y.empty()) {
            s.setXValues(l.X.data(), int(l.X.size()));
            s.setYValues(l.Y.data(), int(l.Y.size()));
        }
    }
    d.CalcLineSetting[1] = snap.Setting[0];
    d.CalcLineSetting[2] = snap.Setting[1];
}

} // namespace etc
