/*
 * Shows a trend on a circular chart one revolution at a time. FoldIntoTurns copies the channel
 * values into d.PolarData in blocks of kTurnPositions and puts one block on the chart; ShowTurn
 * swaps the block, and UnfoldTurns gives the series the whole record back and frees the table.
 * Positions and revolutions count from 1, buffer records and angles from 0. ShowTurn moves neither
 * cursor lines nor labels: ShowTurnCursorLines reads d.CurrentTurn and so must run after it, and
 * MoveLabelsToTurn is told both revolutions.
 */
#include "trend/window/circular.h"

#include "platform/chart/chart2d.h"
#include "trend/window/commentlabels.h"

#include <algorithm>
#include <cmath>

namespace ScrollTM {

namespace {

int channelSeries(const TrendWindowData& d, const chart::Chart2D& trend)
{
    return std::clamp<int>(d.ChannelCount, 0, trend.seriesCount());
}

int64_t nearest(double v)
{
    // Only NaN differs from itself; it has no defined conversion to an integer.
    if (!(v == v))
        return 0;
    // The bounds lie below 2^53, so whole numbers within them are exact and the cast cannot
    // overflow.
    return int64_t(std::clamp(std::nearbyint(v), -9.0e15, 9.0e15));
}

} // namespace

int32_t GetTurnCount(int32_t records)
{
    if (records <= 0)
        return 0;
    // Rounds up: kTurnPositions + 1 records make 2 revolutions. Adding before dividing could
    // overflow near INT32_MAX.
    return records / kTurnPositions + (records % kTurnPositions >= 1 ? 1 : 0);
}

bool RecordInTurn(int64_t p, int64_t turn)
{
    return p >= (turn - 1) * kTurnPositions + 1 && p <= turn * kTurnPositions;
}

int32_t TurnAtAxisMin(double xMin)
{
    const int64_t m = nearest(xMin);
    if (m <= 0)
        return 1;
    // 1 to kTurnPositions give revolution 1, kTurnPositions + 1 gives 2.
    const int64_t t = m / kTurnPositions + (m % kTurnPositions > 0 ? 1 : 0);
    return int32_t(std::clamp<int64_t>(t, 1, INT32_MAX));
}

void FoldIntoTurns(TrendWindowData& d, chart::Chart2D& trend)
{
    chart::ChartBatch batch(trend);
    const int32_t records = std::max(0, d.RecordCount);
    const int32_t n = GetTurnCount(records);
    d.TurnCount = n;
    const int channels = channelSeries(d, trend);
    PolarDataTable& pd = d.PolarData;
    pd.Allocate(channels, n);
    std::vector<double> scratch;
    for (int c = 1; c <= channels; ++c) {
        const chart::ChartSeries& s = trend.series(c);
        const int have = std::min(records, s.pointCount());
        const double* v = have > 0 ? s.yBlock(0, have, scratch) : nullptr;
        for (int32_t t = 1; t <= n; ++t) {
            double* out = pd.Turn(c, t);
            const int32_t base = (t - 1) * kTurnPositions;
            for (int k = 0; k < kTurnPositions; ++k) {
                const int32_t r = base + k; // 0-based record
                // A series shorter than the record, and the rest of the last revolution, are
                // padded with holes.
                out[k] = r < have ? v[r] : chart::Hole;
            }
        }
        // Kept before the loop below detaches it, so that UnfoldTurns can hand it back.
        pd.Sources[size_t(c)] = s.sharedYSource();
    }

    // The axis minimum may lie beyond the last revolution; without records the result is 1, a
    // valid lower bound.
    const int32_t turn = std::min(TurnAtAxisMin(trend.axis(chart::AxisId::X).min()), std::max(n, 1));
    // Runs over the series after the channels too, but must follow the copying above, since it
    // discards the points that were read there.
    for (int s = 1; s <= trend.seriesCount(); ++s) {
        chart::ChartSeries& series = trend.series(s);
        if (s <= channels) {
            series.setYSource(nullptr);
            series.setImplicitX(true);
        }
        series.setPointCount(0);
        series.setPointCount(kTurnPositions);
    }
    ShowTurn(d, trend, turn);
}

void ShowTurn(TrendWindowData& d, chart::Chart2D& trend, int32_t turn)
{
    const PolarDataTable& pd = d.PolarData;
    if (pd.Empty() || turn < 1 || turn > pd.Turns)
        return;
    chart::ChartBatch batch(trend);
    const int channels = std::min<int>(pd.Channels, trend.seriesCount());
    for (int c = 1; c <= channels; ++c) {
        chart::ChartSeries& s = trend.series(c);
        if (!s.implicitX())
            for (int k = 1; k <= kTurnPositions; ++k)
                s.setX(k, k - 1);
        s.setYValues(pd.Turn(c, turn), kTurnPositions, 1);
    }
    d.CurrentTurn = turn;
}

void UnfoldTurns(TrendWindowData& d, chart::Chart2D& trend)
{
    chart::ChartBatch batch(trend);
    PolarDataTable& pd = d.PolarData;
    const int32_t records = std::max(0, d.RecordCount);
    const int32_t n = std::min(GetTurnCount(records), pd.Turns);
    const int channels = std::min<int>(pd.Channels, trend.seriesCount());
    std::vector<double> values;
    for (int c = 1; c <= channels; ++c) {
        chart::ChartSeries& s = trend.series(c);
        s.setImplicitX(true);
        const auto& source = pd.Sources[size_t(c)];
        // The kept source serves only while its size matches the record count; otherwise the
        // values are rebuilt from the table.
        if (source && source->size() == records) {
            s.setYSource(source);
            continue;
        }
        values.assign(size_t(records), chart::Hole);
        for (int32_t t = 1; t <= n; ++t) {
            const double* in = pd.Turn(c, t);
            const int32_t base = (t - 1) * kTurnPositions;
            // Leaves out the padding: with kTurnPositions + 5 records, revolution 2 copies 5
            // values.
            const int32_t len = std::min<int32_t>(kTurnPositions, records - base);
            std::copy(in, in + len, values.begin() + base);
        }
        s.setYSource(nullptr);
        s.setPointCount(0);
        s.setYValues(values.data(), records, 1);
    }
    chart::ChartAxis& x = trend.axis(chart::AxisId::X);
    x.setMin(0);
    x.setMax(double(records) - 1);
    // Comes last, because the loop above reads the table's blocks and sources.
    pd.Free();
}

void ShowTurnCursorLines(const TrendWindowData& d, chart::Chart2D& trend)
{
    chart::ChartBatch batch(trend);
    const int64_t T = d.CurrentTurn;
    for (int i = 1; i <= 2; ++i) {
        // The two cursor series directly follow the channels.
        const int s = d.ChannelCount + i;
        if (s < 1 || s > trend.seriesCount())
            continue;
        chart::ChartSeries& line = trend.series(s);
        const int64_t p = d.MarkerPos[size_t(i)];
        if (!RecordInTurn(p, T)) {
            line.setDisplay(chart::Hide);
            continue;
        }
        // A spoke at the cursor's position within the revolution.
        const double angle = double(p - (T - 1) * kTurnPositions - 1);
        if (line.pointCount() < 2)
            line.setPointCount(2);
        line.setX(1, angle);
        line.setX(2, angle);
        line.setDisplay(chart::Show);
    }
}

// Shown labels hold a position within their revolution, hidden ones a position in the whole
// record. Mode 1 skips the conversion back to whole-record positions, mode 2 converts and shows
// every such label, other modes convert and then fold into toTurn. Leaving revolution 2, position
// 5 becomes kTurnPositions + 5; returning to 2 makes it 5 again.
void MoveLabelsToTurn(chart::Chart2D& trend, int32_t fromTurn, int32_t toTurn, int16_t mode)
{
    using commentlabels::kDroppedName;
    using commentlabels::kMarkName;
    using commentlabels::kMessageName;
    chart::ChartBatch batch(trend);
    const int64_t from = fromTurn, to = toTurn;
    for (int i = 1; i <= trend.labelCount(); ++i) {
        chart::ChartLabel& l = trend.label(i);
        const QString name = l.name();
        const bool dropped = name == kDroppedName;
        if (!dropped && name != kMessageName && name != kMarkName)
            continue;
        auto write = [&](int64_t position) {
            if (dropped)
                l.setAttachPoint(int(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX)));
            else
                l.setAttachDataX(double(position - 1));
        };
        // Brings both kinds to a 1-based position: attach points count from 1, data X from 0.
        int64_t p = dropped ? l.attachPoint() : nearest(l.attachDataX() + 1);
        // A shown label of the revolution left holds a position within it.
        if (mode != 1 && p >= 1 && p <= kTurnPositions && l.isShown()) {
            // The isShown test matters: a hidden label of revolution 1 has a position in the same
            // range and would be shifted wrongly.
            const int64_t a = (from - 1) * kTurnPositions + p;
            write(a);
            p = a;
        }
        if (mode == 2) {
            l.setShown(true);
        } else if (RecordInTurn(p, to)) {
            write(p - (to - 1) * kTurnPositions);
            l.setShown(true);
        } else {
            // Its whole-record position stays, ready for a later call.
            l.setShown(false);
        }
    }
}

} // namespace ScrollTM
