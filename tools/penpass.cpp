#include "tools/penpass.h"

#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartseries.h"
#include "recorder/loaders/channeltables.h"
#include "tools/pengrid.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/chartsetup/yaxes.h"

#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace pens {

namespace {

constexpr int32_t kBlock = 4096;       // records computed at a time
constexpr qint64 kProgressMs = 50;     // progress at most ~20 times a second
constexpr qint64 kYieldMs = 30;        // events run about every 30 ms of work

// Value of a value cell; the hole when it holds no number.
double cellValue(const platform::RecordStore& grid, int source, int32_t r)
{
    double v = 0;
    return grid.GetNumber(2 * source, r, v) ? v : kHole;
}

struct Combine {
    bool active = false; // on and with a source A
    int a = 0, b = 0;
    bool plus = false;
    bool constant = false;
    double k = 0;
    explicit Combine(const ScrollTM::PenGridRow& pen)
    {
        active = pen.SourceA >= 1 && pen.On != 0;
        a = pen.SourceA;
        b = pen.SourceB;
        plus = pen.Operator != 0;
        constant = b < 1 && CellNumber(pen.Constant, k);
    }
    double operator()(double vA, double vB) const
    {
        if (vA == kHole)
            return kHole;
        if (b >= 1) {
            if (vB == kHole)
                return vA; // channel A alone
            return plus ? vA + vB : vA - vB;
        }
        if (constant)
            return plus ? vA + k : vA - k;
        return vA;
    }
};

// The percent of a pen's scale as etc::ValueToPercent gives it, with the scale read once.
struct PercentOf {
    bool active = false;
    double low = 0, high = 0;
    PercentOf(const TrendWindowData& d, int p)
    {
        if (d.YAxisMode == 0 || p < 1 || p > kPenCount)
            return;
        active = yaxes::ScaleNumber(d.PenSettings.ScaleLow[size_t(p)], low)
                 && yaxes::ScaleNumber(d.PenSettings.ScaleHigh[size_t(p)], high) && low != kHole && high != kHole;
    }
    double operator()(double v) const
    {
        if (!active || v == kHole)
            return v;
        const double r = (v - low) / (high - low) * 100;
        return std::isfinite(r) ? r : v;
    }
};

// Progress and event pumping by time.
class Pacer {
public:
    explicit Pacer(PenPassHost& h) : host_(h) { clock_.start(); }
    // Events only, by time (steps without a share of the progress).
    void tick()
    {
        const qint64 now = clock_.elapsed();
        if (now - lastYield_ >= kYieldMs) {
            lastYield_ = now;
            host_.Yield();
        }
    }
    void step(int64_t done, int64_t total)
    {
        const qint64 now = clock_.elapsed();
        if (now - lastProgress_ >= kProgressMs) {
            lastProgress_ = now;
            host_.SetProgress(total > 0 ? int(done * 100 / total) : 100);
        }
        if (now - lastYield_ >= kYieldMs) {
            lastYield_ = now;
            host_.Yield();
        }
    }

private:
    PenPassHost& host_;
    QElapsedTimer clock_;
    qint64 lastProgress_ = 0, lastYield_ = 0;
};

const ScrollTM::PenGridRow& rowOf(const std::vector<ScrollTM::PenGridRow>& rows, int p)
{
    static const ScrollTM::PenGridRow none;
    return p >= 1 && p <= int(rows.size()) ? rows[size_t(p - 1)] : none;
}

// A pen's series read from the hidden grid on demand (as the channel series are), so the chart
// holds no copy of its values: the pen's value, as percent of its scale when the window plots
// percents.
class PenSource final : public chart::SeriesSource {
public:
    PenSource(const platform::RecordStore& grid, const ScrollTM::PenGridRow& pen, int records, const PercentOf& percent)
        : grid_(grid), pen_(pen), records_(records), percent_(percent)
    {
    }
    int size() const override { return records_; }
    double at(int i) const override
    {
        double v = kHole;
        read(i, 1, &v);
        return v;
    }
    void read(int first, int n, double* out) const override
    {
        CalculatePenBlock(grid_, pen_, first + 1, n, out);
        for (int i = 0; i < n; ++i)
            out[i] = percent_(out[i]);
    }

private:
    const platform::RecordStore& grid_;
    ScrollTM::PenGridRow pen_;
    int records_;
    PercentOf percent_;
};

// Series p of the trend chart takes the pen's values; its envelope is built here, a block at a
// time between event pumps, so the first paint does not.
void fillSeries(const TrendWindowData& d, chart::Chart2D& trend, const ScrollTM::PenGridRow& pen, int p, int points,
                Pacer& pace, int64_t doneBefore, int64_t total)
{
    chart::ChartSeries& s = trend.series(p);
    s.setImplicitX(true);
    s.setYSource(std::make_shared<PenSource>(d.vaSpread1, pen, std::max(0, points), PercentOf(d, p)));
    int64_t done = 0;
    constexpr int64_t kEnvelopeChunk = int64_t(chart::SeriesEnvelope::kBase) * 256;
    s.prepare([&] {
        done = std::min<int64_t>(points, done + kEnvelopeChunk);
        pace.step(doneBefore + done, total);
        return true;
    });
}

} // namespace

int32_t NewPenColour(const TrendWindowData& d, int p)
{
    if (p >= 1 && p <= d.SourceChannelCount && p <= kPenCount)
        return d.ChannelTable[p].Color;
    return recorder::PaletteColor(int16_t((std::max(p, 1) - 1) % 12));
}

int PenCount(const std::vector<ScrollTM::PenGridRow>& rows)
{
    for (int p = int(rows.size()); p >= 2; --p)
        if (rows[size_t(p - 1)].SourceA >= 1)
            return p;
    return 1;
}

double CalculatePen(const platform::RecordStore& grid, const ScrollTM::PenGridRow& pen, int32_t r)
{
    const Combine c(pen);
    if (!c.active)
        return kHole;
    const double vA = cellValue(grid, c.a, r);
    if (vA == kHole)
        return kHole;
    return c(vA, c.b >= 1 ? cellValue(grid, c.b, r) : kHole);
}

void CalculatePenBlock(const platform::RecordStore& grid, const ScrollTM::PenGridRow& pen, int32_t first, int32_t n,
                       double* out)
{
    const Combine c(pen);
    if (!c.active) {
        std::fill(out, out + n, kHole);
        return;
    }
    grid.ReadNumbers(2 * c.a, first, n, out, kHole);
    if (c.b >= 1) {
        constexpr int32_t kChunk = 1024;
        std::array<double, kChunk> b;
        for (int32_t k = 0; k < n; k += kChunk) {
            const int32_t m = std::min(kChunk, n - k);
            grid.ReadNumbers(2 * c.b, first + k, m, b.data(), kHole);
            for (int32_t i = 0; i < m; ++i)
                out[k + i] = c(out[k + i], b[size_t(i)]);
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        out[i] = c(out[i], kHole);
}

void RecalculatePens(int16_t w, TrendWindowData& d, chart::Chart2D& trend, const std::vector<ScrollTM::PenGridRow>& rows,
                     bool autoAxis, PenPassHost& host)
{
    using chart::AxisId;
    const int N = PenCount(rows);
    host.SetProgress(0);
    host.ShowProgress();
    {
        chart::ChartBatch batch(trend);
        chart::ChartAxis& y = trend.axis(AxisId::Y);
        y.setMinAutomatic(true);
        y.setMaxAutomatic(true);
        y.setAnnotationMethod(chart::AnnotateValues);
        if (d.YAxisMode == -1) {
            // Percents: no exponent labels on either axis, and the axis runs 0..100.
            y.setNumberFormat(QString());
            trend.axis(AxisId::Y2).setNumberFormat(QString());
            y.setMin(0);
            y.setMax(100);
        }
        const chartsetup::ChartSetupContext c{w, &d, &trend, nullptr};
        yaxes::Y_Axis_Mode_change(c, d.YAxisMode, int16_t(N));

        Pacer pace(host);
        const int64_t total = int64_t(std::max(0, d.RecordCount)) * N;
        // The pens that were there keep their series and looks; the cursor lines keep theirs.
        // Everything after the pens goes (cursor lines, calculated lines, span copies), so a
        // new pen gets a series of its own and never takes over one of theirs.
        const int before = std::clamp<int>(d.ChannelCount, 0, trend.seriesCount());
        std::array<std::optional<chart::LineStyle>, 2> cursorLines;
        for (int k = 1; k <= 2; ++k)
            if (before + k <= trend.seriesCount())
                cursorLines[size_t(k - 1)] = trend.series(before + k).line();
        trend.setSeriesCount(std::min(before, N));
        trend.setSeriesCount(N); // the marker-line series follow the pens again below
        for (int p = before + 1; p <= N; ++p)
            chartsetup::StyleChannelSeries(trend.series(p), p, NewPenColour(d, p));
        const int32_t records = std::max(0, d.RecordCount);
        for (int p = 1; p <= N; ++p)
            fillSeries(d, trend, rowOf(rows, p), p, records, pace, int64_t(p - 1) * records, total);
        host.SetProgress(100);
        for (int p = 1; p <= N; ++p)
            trend.series(p).setDisplay(chart::Show);
        d.ChannelCount = int16_t(N);
        RebuildAlarmStates(d, rows, N, [&] { pace.tick(); });
        pace.tick();
        host.RefreshAlarmMarks();
        yaxes::Y_AxisSet(c, 0, d.YAxisChannel[1], 1);
        yaxes::Y_AxisSet(c, 0, d.YAxisChannel[2], 2);
        pace.tick();
        host.SetAnswer(QStringLiteral("TAG"));
        chartsetup::MakerLineSet2(trend, N);
        for (int k = 1; k <= 2; ++k)
            if (cursorLines[size_t(k - 1)])
                trend.series(N + k).setLine(*cursorLines[size_t(k - 1)]);
        host.MakerGraphSet();
        trend.axis(AxisId::X).setMax(std::max(0, d.RecordCount) - 1);
    }
    host.Form_Resize();
    chart::ChartAxis& y = trend.axis(AxisId::Y);
    if (!autoAxis) {
        // The axis had fixed bounds when the dialog opened: it keeps what it shows now.
        trend.layout();
        const double lo = y.min(), hi = y.max();
        y.setMin(lo);
        y.setMax(hi);
    }
    trend.axis(AxisId::X).setReversed(false); // the circular display's setting
}

void RebuildAlarmStates(TrendWindowData& d, const std::vector<ScrollTM::PenGridRow>& rows, int pens,
                        const std::function<void()>& tick)
{
    const int32_t records = std::max(0, d.RecordCount);
    const int32_t levels = std::max<int32_t>(1, G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4);
    d.AlarmStates.Reset(pens, records, levels);
    std::vector<uint16_t> codes(size_t(std::min(records, kBlock)));
    for (int p = 1; p <= pens; ++p) {
        const int a = rowOf(rows, p).SourceA;
        if (a < 1)
            continue;
        for (int32_t first = 1; first <= records; first += kBlock) {
            const int32_t n = std::min(kBlock, records - first + 1);
            d.vaSpread1.ReadAlarmCodes(2 * a - 1, first, n, codes.data());
            if (tick)
                tick();
            for (int32_t i = 0; i < n; ++i) {
                const uint16_t code = codes[size_t(i)];
                if (code == platform::alarmcell::kNone || code == platform::alarmcell::kEmpty)
                    continue;
                for (int32_t j = 1; j <= levels; ++j) {
                    const int digit = d.vaSpread1.AlarmDigit(2 * a - 1, first + i, j);
                    if (digit > 0)
                        d.AlarmStates.set(p, first + i, j, uint8_t(digit));
                }
            }
        }
    }
}

void RescalePens(int16_t w, TrendWindowData& d, chart::Chart2D& trend, const std::vector<ScrollTM::PenGridRow>& rows,
                 const PenSettingsRecord& undo, PenPassHost& host)
{
    host.SetProgress(0);
    host.ShowProgress();
    Pacer pace(host);
    const int pens = std::max<int>(0, d.ChannelCount);
    {
        chart::ChartBatch batch(trend);
        for (int g = 1; g <= pens; ++g) {
            if (!ScaleTextsChanged(undo, d.PenSettings, g))
                continue;
            const int32_t points = trend.series(g).pointCount();
            fillSeries(d, trend, rowOf(rows, g), g, points, pace, int64_t(g - 1) * points, int64_t(pens) * points);
        }
        host.SetProgress(100);
    }
    const chartsetup::ChartSetupContext c{w, &d, &trend, nullptr};
    for (int axis = 1; axis <= 2; ++axis) {
        chart::ChartBatch batch(trend);
        yaxes::Y_AxisSet(c, 1, d.YAxisChannel[size_t(axis)], int16_t(axis));
        pace.tick();
    }
}

namespace {

// Every shown "Message" label, and the "pos" label just before it, through f.
template <class F>
void eachCommentLabel(chart::Chart2D& trend, F&& f)
{
    for (int i = 1; i <= trend.labelCount(); ++i) {
        chart::ChartLabel& l = trend.label(i);
        if (!l.isShown() || l.name() != QLatin1String("Message"))
            continue;
        f(l);
        if (i > 1 && trend.label(i - 1).name() == QLatin1String("pos"))
            f(trend.label(i - 1));
    }
}

} // namespace

void LabelsToPercent(chart::Chart2D& trend)
{
    if (trend.labelCount() == 0)
        return;
    chart::ChartBatch batch(trend);
    trend.layout();
    const double lo = trend.axis(chart::AxisId::Y).min(), hi = trend.axis(chart::AxisId::Y).max();
    if (!(hi != lo))
        return;
    eachCommentLabel(trend, [&](chart::ChartLabel& l) { l.setAttachDataY((l.attachDataY() - lo) / (hi - lo) * 100); });
}

void LabelsFromPercent(chart::Chart2D& trend, int16_t yAxisMode)
{
    if (trend.labelCount() == 0)
        return;
    chart::ChartBatch batch(trend);
    if (yAxisMode == -1)
        return; // in double and multi scale the percent is the label's place on the 0..100 axis
    trend.layout();
    const double lo = trend.axis(chart::AxisId::Y).min(), hi = trend.axis(chart::AxisId::Y).max();
    eachCommentLabel(trend, [&](chart::ChartLabel& l) {
        const double p = l.attachDataY();
        l.setAttachDataY((100 - p) * lo / 100 + p * hi / 100);
    });
}

} // namespace pens
