#include "tools/penpass.h"

#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartseries.h"
#include "recorder/loaders/channeltables.h"
#include "tools/pengrid.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/pensource.h"

#include <QElapsedTimer>
#include <algorithm>

namespace pens {

namespace {

constexpr qint64 kProgressMs = 50;     // progress at most ~20 times a second
constexpr qint64 kYieldMs = 30;        // events run about every 30 ms of work

// The pen dialog's row as the formula the window's pens are worked out by: a constant that is no
// number adds nothing, as the stored 0 does.
ScrollTM::PenFormula formulaOf(const ScrollTM::PenGridRow& pen)
{
    ScrollTM::PenFormula f;
    f.A = pen.SourceA;
    f.B = pen.SourceB;
    f.Active = pen.SourceA >= 1 && pen.On != 0;
    f.Plus = pen.Operator != 0;
    f.HasConstant = f.B < 1 && CellNumber(pen.Constant, f.K);
    return f;
}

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

// Series p of the trend chart takes the pen's values; its envelope is built here, a block at a
// time between event pumps, so the first paint does not.
void fillSeries(const TrendWindowData& d, chart::Chart2D& trend, const ScrollTM::PenGridRow& pen, int p, int points,
                Pacer& pace, int64_t doneBefore, int64_t total)
{
    chart::ChartSeries& s = trend.series(p);
    s.setImplicitX(true);
    s.setYSource(std::make_shared<ScrollTM::PenSeriesSource>(d.vaSpread1, formulaOf(pen), std::max(0, points),
                                                           ScrollTM::PenPercent(d, p)));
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
    return ScrollTM::PenValue(grid, formulaOf(pen), r);
}

void CalculatePenBlock(const platform::RecordStore& grid, const ScrollTM::PenGridRow& pen, int32_t first, int32_t n,
                       double* out)
{
    ScrollTM::PenValues(grid, formulaOf(pen), first, n, out);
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
        // The pens that were there keep their series and looks; the cursor lines and the
        // calculated lines keep theirs. Everything after the pens goes (cursor lines, calculated
        // lines, span copies), so a new pen gets a series of its own and never takes over one
        // of theirs.
        const int before = std::clamp<int>(d.ChannelCount, 0, trend.seriesCount());
        const chartsetup::AuxLineStyles looks = chartsetup::AuxLineStyles::Of(trend, before);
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
        looks.PutBack(trend, N);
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
    std::vector<int> sources(size_t(std::max(0, pens)));
    for (int p = 1; p <= pens; ++p)
        sources[size_t(p - 1)] = rowOf(rows, p).SourceA;
    ScrollTM::BuildPenAlarmStates(d, sources, tick);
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
