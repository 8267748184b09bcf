#include "trend/window/chartsetup/chartdataset.h"

#include "platform/chart/chart2d.h"
#include "platform/chart/chartpool.h"
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "common/globals.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/penstore.h"
#include "trend/window/pensource.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <utility>

namespace chartsetup {

namespace {

// A channel of up to this many records has its envelope and its statistics worked out well
// within the stretch between two polls (about 10 ms), so a group of them on as many threads is
// too.
constexpr int kGroupedRecords = 1 << 19;
// Values of the channels a group works out between two polls.
constexpr int kGroupValues = 4 << 20;


// Step 8: the multi-scale texts go to the pens of the channels that have an entry, when the
// scale set-up after the load shows the table: the table the window stored with its ticked
// scales (`stored`). A table the window holds from the files shown before (after "Close the
// files shown" or a load over them) that its store does not bring back would otherwise fix the
// single axis on its first entry's scale, a closed file's, and cut the new values there.
void ApplyMultiScaleTexts(const ChartSetupContext& c, const ::MultiScaleBackupRecord& stored)
{
    const MultiScaleTableRecord& t = c.D->MultiScaleTable;
    if (t.SelectShown != -1 || stored.SelectShown != -1)
        return;
    const int n = std::min<int>(c.D->ChannelCount, kScaleEntries);
    for (int ch = 1; ch <= n; ++ch) {
        const MultiScaleEntry& e = t.Entries[size_t(ch)];
        if (e.Low.isEmpty())
            continue;
        c.D->PenSettings.ScaleLow[size_t(ch)] = e.Low;
        c.D->PenSettings.ScaleHigh[size_t(ch)] = e.High;
    }
    double lo = 0, hi = 0;
    chart::ChartAxis& y = c.Trend->axis(chart::AxisId::Y);
    const bool loRead = yaxes::ScaleNumber(c.D->PenSettings.ScaleLow[1], lo);
    const bool hiRead = yaxes::ScaleNumber(c.D->PenSettings.ScaleHigh[1], hi);
    // A falling range (180 .. -20) spans the single axis from its least value up, as a rising one.
    if (loRead && hiRead && hi < lo)
        std::swap(lo, hi);
    if (loRead)
        y.setMin(lo);
    if (hiRead)
        y.setMax(hi);
}

} // namespace


void MakerLineSet2(chart::Chart2D& trend, int channels)
{
    chart::ChartBatch batch(trend);
    trend.setChartType(chart::Plot);
    trend.setDataLayout(chart::DataLayout::General);
    trend.setSeriesCount(channels + kAuxSeries);
    // Only the cursor lines span the plot: a channel series that once stood where one of them
    // was is data like every other.
    for (int s = 1; s <= channels; ++s)
        trend.series(s).setAcrossPlot(false);
    for (int i = 1; i <= kAuxSeries; ++i) {
        chart::ChartSeries& s = trend.series(channels + i);
        s.setImplicitX(false);
        s.setPointCount(0);
        s.setPointCount(2);
        chart::SymbolStyle sym = s.symbol();
        sym.shape = chart::SymbolNone;
        s.setSymbol(sym);
        chart::LineStyle line = s.line();
        line.width = 2;
        if (i == 1)
            line.color = QColor(0, 0, 255);
        else if (i == 2)
            line.color = QColor(255, 0, 255);
        s.setLine(line);
        // The cursor lines span the plot at every scale and leave the automatic range alone.
        s.setAcrossPlot(i <= 2);
        if (i <= 2)
            s.setDisplay(chart::Exclude);
    }
}

AuxLineStyles AuxLineStyles::Of(const chart::Chart2D& trend, int channels)
{
    AuxLineStyles a;
    for (int i = 1; i <= kAuxSeries; ++i)
        if (channels >= 0 && channels + i <= trend.seriesCount())
            a.Lines[size_t(i - 1)] = trend.series(channels + i).line();
    return a;
}

void AuxLineStyles::PutBack(chart::Chart2D& trend, int channels) const
{
    chart::ChartBatch batch(trend);
    for (int i = 1; i <= kAuxSeries; ++i)
        if (const std::optional<chart::LineStyle>& l = Lines[size_t(i - 1)]; l && channels + i <= trend.seriesCount())
            trend.series(channels + i).setLine(*l);
}

void StyleChannelSeries(chart::ChartSeries& s, int ch, int32_t colorCode)
{
    static const int patterns[] = {chart::LineSolid, chart::LineLongDash, chart::LineDashDot};
    chart::LineStyle line = s.line();
    line.pattern = patterns[((std::max(ch, 1) - 1) / 12) % 3];
    line.color = ColorOfCode(colorCode);
    line.width = 2;
    s.setLine(line);
    chart::SymbolStyle sym = s.symbol();
    sym.shape = chart::SymbolNone;
    s.setSymbol(sym);
}

void StretchMarkerLines(const ChartSetupContext& c)
{
    etc::StretchMarkerLines(*c.Trend, c.D->ChannelCount);
}

void PlaceCommentStrip(CommentStrip& s, int32_t windowWidth, int32_t toolbarTop, int32_t toolbarHeight)
{
    s.CommentTop = toolbarTop + toolbarHeight;
    s.DateTop = s.CommentTop;
    s.DateWidth = 2600;
    s.CommentLeft = 0;
    if (windowWidth > s.DateWidth) {
        s.CommentWidth = windowWidth - s.DateWidth;
        s.DateLeft = s.CommentWidth;
    }
}

int16_t ChartDataSet(const ChartSetupContext& c)
{
    ChartSetupHost& host = c.host();
    TrendWindowData& d = *c.D;
    ChartSetupState& st = c.state();
    chart::Chart2D& trend = *c.Trend;
    const int16_t w = c.w;

    // 1. Size limit, before anything is allocated.
    d.LoadRefused = 0;
    if (c.D->RecordCount >= kRecordLimit) {
        d.LoadRefused = -1;
        G.OpenFileCount = 0;
        G.Windows[w].WindowFileName.clear();
        host.SetCaption(QString());
        return 0;
    }
    const int channels = std::clamp<int>(c.D->ChannelCount, 0, kPens);
    const int records = std::max(0, c.D->RecordCount);

    // 2.
    host.SetProgress(50);
    ::MultiScaleBackupRecord backup;
    if (!host.ReadMultiScale(backup))
        backup = ::MultiScaleBackupRecord{};
    d.YAxisMode = 0;
    yaxes::Y_Axis_Mode_change(c, d.YAxisMode, int16_t(channels));

    // 3.-5. The channel series read the typed grid through views (no copy, no texts in between);
    // each one's envelope is built here, a block at a time with cancel polls, so the first paint
    // finds it ready.
    {
        chart::ChartBatch batch(trend);
        trend.setSeriesCount(channels);
        for (int s = 1; s <= channels; ++s) {
            chart::ChartSeries& series = trend.series(s);
            series.setImplicitX(true);
            // Single-axis mode: the value is plotted as it is, each pen its own channel's.
            series.setYSource(std::make_shared<ScrollTM::PenSeriesSource>(d.vaSpread1, ScrollTM::PenFormula::Own(s),
                                                                          records, ScrollTM::PenPercent{}));
        }
    }
    // What the read-ahead of the file worked out over these very values is taken over: those
    // channels need nothing more below.
    static_assert(kHole == chart::Hole, "the series' holes are the chart's");
    if (c.D->PreparedSeries.size() >= size_t(channels))
        for (int s = 1; s <= channels; ++s)
            if (const std::optional<chart::PreparedSeries>& p = c.D->PreparedSeries[size_t(s - 1)])
                trend.series(s).adoptPrepared(*p);
    c.D->PreparedSeries.clear();
    host.YieldOnce();
    // The readout grid shows every channel's statistics once the load ends; worked out here
    // between polls, the grid finds them ready instead of holding the events up for all
    // channels at once. Every channel has a poll before it. Channels short enough are worked
    // out in groups of about kGroupValues values, their envelopes and statistics shared out
    // over the threads once the polls before them have passed; a longer one alone, with polls
    // of its own between its blocks. A cancel leaves the channels from its poll on undone.
    const int threads = chart::computeThreads();
    if (threads > 1 && records <= kGroupedRecords) {
        const int perGroup = std::clamp(kGroupValues / std::max(records, 1), 1, std::max(channels, 1));
        for (int first = 1; first <= channels; first += perGroup) {
            const int want = std::min(perGroup, channels - first + 1);
            int n = 0;
            while (n < want && !host.PollLoadCancel())
                ++n;
            // A channel's envelope and statistics from one read of its values.
            if (n > 0)
                chart::parallelFor(n, threads, [&](int k) { trend.series(first + k).prepareAll(); });
            // The group's channels are done at once: the bar moves once for them all.
            if (n > 0)
                host.SetProgress(50 + (first + n - 1) * 45 / channels);
            if (n < want)
                return 0;
        }
    } else {
        for (int ch = 1; ch <= channels; ++ch) {
            if (host.PollLoadCancel() || !trend.series(ch).prepareAll([&] { return !host.PollLoadCancel(); }))
                return 0;
            host.SetProgress(50 + ch * 45 / channels);
        }
    }

    // 6.
    if (!host.AlarmStateSet())
        return 0;
    StoreDefaultPens(d);
    ScrollTM::ChannelFormatsFromPens(d);
    host.ClearRubberBand();

    // 7.
    host.X_AxisSet(0);
    host.ResetTimeScroll();

    // 8.
    ApplyMultiScaleTexts(c, backup);

    // 9.
    MakerLineSet2(trend, channels);
    TitleLabelSet(c);

    // 10.-11. Zoom level 0 in two passes: the second takes the axis as the first left it.
    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    const int32_t last = int32_t(double(records) * double(d.TimeAxis.RecordXScale));
    auto level0 = [&](double ymin, double ymax) {
        d.TimeAxis.Range(0, 1) = 1;
        d.TimeAxis.Range(0, 2) = last;
        d.TimeAxis.Axis(0, 1) = ymin;
        d.TimeAxis.Axis(0, 2) = ymax;
    };
    if (backup.SelectShown == -1 || d.MarkTable.HasMarks == -1)
        level0(0, 100);
    else
        level0(y.min(), y.max());
    host.SetZoom(0);
    level0(y.min(), y.max());
    host.SetZoom(0);
    d.TimeAxis.ZoomLevel = 0;

    // 13. Plot-area bounds in chart pixels.
    const QRect area = trend.chartAreaRect();
    d.PlotArea.PlotLeft = area.left() + trend.plotInset(chart::Side::Left);
    d.PlotArea.PlotTop = area.top() + trend.plotInset(chart::Side::Top);
    d.PlotArea.PlotRight = area.left() + area.width() - trend.plotInset(chart::Side::Right) - trend.borderWidth();
    d.PlotArea.PlotBottom = area.top() + area.height() - trend.plotInset(chart::Side::Bottom) - trend.borderWidth();

    // 14.
    host.SetCaption(G.Windows[w].WindowFileName);

    // 15. Axis presets.
    trend.axis(chart::AxisId::Y).setLabelRotation(0);
    trend.axis(chart::AxisId::Y2).setLabelRotation(0);
    trend.axis(chart::AxisId::Y2).setShown(false);
    trend.axis(chart::AxisId::X).setGridDefault(true);
    trend.axis(chart::AxisId::Y).setGridDefault(true);

    // 16.-17.
    yaxes::Y_AxisSet(c, 0, 1, 1);
    if (channels >= 2)
        yaxes::Y_AxisSet(c, 0, 2, 2);
    host.OnBarLabelSet();
    if (host.PollLoadCancel())
        return 0;

    // 18.-19.
    st.ViewUntouched = -1;
    d.XGridVisible = trend.axis(chart::AxisId::X).gridDefault() ? -1 : 0;
    ChannelComboSet(c, 0);
    SeriesLabelSet(c);
    d.InUpdate = 0;

    // 20.-21.
    if (G.OpenFileCount == 0)
        host.ResetTrendWindow();
    if (host.PollLoadCancel())
        return 0;

    // 22.-24.
    AlarmPointStyleDefault(st.AlarmPointStyle);
    host.PlaceCommentStrip();
    host.LockCommentButton();
    host.SetHelpContext(2003);
    return -1;
}

} // namespace chartsetup
