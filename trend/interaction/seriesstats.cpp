#include "trend/interaction/seriesstats.h"

#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <vector>

namespace etc {

namespace {

constexpr int kRevolution = 360;

bool isCircular(const chart::Chart2D& trend) { return trend.chartType() == chart::Polar; }

} // namespace

double SeriesStatistic(const chart::Chart2D& trend, int series, int kind)
{
    const chart::SeriesStats& st = trend.stats(series);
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

double SpanStatistic(const chart::Chart2D& trend, int channels, int offset, int kind)
{
    return SeriesStatistic(trend, channels + offset, kind);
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

void UpdateCalcLines(const TrendWindowData& d, chart::Chart2D& trend)
{
    const int c = d.CalcLineSetting[2];
    if (c == 0)
        return;
    const int ch = std::max<int>(0, d.ChannelCount);
    const bool circular = isCircular(trend);
    chart::ChartBatch batch(trend);
    for (int k = KindMax; k <= KindMedian; ++k) {
        const int s = ch + k + 6;
        const double v = SpanStatistic(trend, ch, c + kSpanCopyOffset, k);
        chart::ChartSeries& line = trend.series(s);
        if (circular) {
            // An arc at radius v over the span's points; the rest of the ring stays holes.
            line.setPointCount(0);
            line.setPointCount(kRevolution);
            const int a = std::clamp(d.CalcRange[1] + 1, 1, kRevolution);
            const int b = std::clamp(d.CalcRange[2] + 1, 1, kRevolution);
            for (int i = a; i <= b; ++i) {
                line.setX(i, i - 1);
                line.setY(i, v);
            }
        } else {
            line.setX(1, d.CalcRange[1]);
            line.setX(2, d.CalcRange[2]);
            line.setY(1, v);
            line.setY(2, v);
        }
    }
}

} // namespace etc
