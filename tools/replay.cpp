/*
 * Replays recorded data into a copy of a trend chart, either as a strip whose window slides over
 * the records or as a circular chart drawn one angle step at a time. After the charts are copied,
 * Load derives the window sizes and pending flags from the sliders, and OptionClick starts or
 * stops the timer. Timer1Tick clears the enabled flag, runs the strip or circular step, and arms
 * another tick if that step set the flag again. The strip's X axis counts records from 0 while
 * record numbers start at 1, hence the additions of 1.
 */
#include "tools/replay.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"
#include "trend/window/trendwindowdata.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace replay {

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t nearest(double v) { return int32_t(std::nearbyint(v)); }

} // namespace

// Slider 10 gives 100 ms and slider 100 gives 10 ms. The 0 returned for slider 0 keeps the timer
// from running, because armTimer needs an interval above 0.
int StripInterval(int slider1) { return slider1 != 0 ? 1000 / slider1 : 0; }
// Slider 1 gives 100 ms a step and slider 100 gives 1 ms.
int CircularInterval(int slider1) { return 101 - slider1; }

ReplayLayout LayoutCharts(int sw, int sh, int band, int position, int kind)
{
    // Sizes that would fall below 0 (a window lower than the control band) are taken as 0, so
    // the layout always finishes.
    auto box = [](int l, int t, int w, int h) { return QRect(l, t, std::max(0, w), std::max(0, h)); };
    // The larger share is what a whole-number third leaves over, so no pixel is lost: 100 rows
    // split into 67 and 33.
    const int h3 = sh - sh / 3, w3 = sw - sw / 3;
    ReplayLayout r;
    r.BarsShown = position != 0;
    // The control band comes off the bars' share when the charts are stacked. With sh 600 and band
    // 60, h3 is 400, so in positions 1 and 3 the trend keeps 400 rows and the bars get 600 - 60 -
    // 400 = 140.
    switch (position) {
    case 1:
        r.Trend = box(0, sh / 3, sw, h3);
        r.Bars = box(0, band, sw, sh - band - h3);
        break;
    case 2:
        r.Trend = box(0, band, w3, sh - band);
        r.Bars = box(w3, band, sw - w3, sh - band);
        break;
    case 3:
        r.Trend = box(0, band, sw, h3);
        r.Bars = box(0, band + h3, sw, sh - band - h3);
        break;
    case 4:
        r.Trend = box(sw / 3, band, w3, sh - band);
        r.Bars = box(0, band, sw - w3, sh - band);
        break;
    default:
        r.Trend = box(0, band, sw, sh - band);
        r.Bars = box(0, band, 0, 0);
        r.BarsShown = false;
        break;
    }
    // Kind 1 overrides the position: the trend takes the whole area below the band. Bars keeps the
    // rectangle computed above, so callers must go by BarsShown.
    if (kind == 1) {
        r.Trend = box(0, band, sw, sh - band);
        r.BarsShown = false;
    }
    return r;
}

ReplayEngine::ReplayEngine(int groupNo, TrendWindowData& d, chart::Chart2D& trend, chart::Chart2D& bars,
                           const chart::Chart2D* source)
    : GroupNo(groupNo), d_(d), trend_(trend), bars_(bars), source_(source)
{
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    // Each tick arms its successor through armTimer, so a slow tick does not leave timeouts queued
    // behind it.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Timer1Tick(); });
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, [this] { releaseDrawing(); });
    // The strip moves by whole windows' shares: its picture scrolls and only the new stretch
    // is drawn.
    trend_.setScrollByColumns(true);
}

ReplayEngine::~ReplayEngine() { releaseDrawing(); }

namespace {
constexpr int kShowEveryMs = 16;
}

// Ends the hold that Timer1Tick began and lets the chart draw. Without a hold it just cancels
// showTimer_, so it can be called at any time, as the destructor and Stop do.
void ReplayEngine::releaseDrawing()
{
    showTimer_.stop();
    if (!drawingHeld_)
        return;
    drawingHeld_ = false;
    // Timer1Tick measures from this moment whether the next showing is due.
    lastShow_.start();
    trend_.setBatch(false);
}

bool ReplayEngine::Circular() const { return trend_.chartType() == chart::Polar; }

void ReplayEngine::changed()
{
    if (ControlsChanged)
        ControlsChanged();
}

// ---------- timer ----------

void ReplayEngine::armTimer(int delay)
{
    if (timerEnabled_ && timerInterval_ > 0) {
        // Outside a tick the due time counts from now. At the end of a tick Timer1Tick has already
        // advanced dueNs_, and setting it again here would let the cadence drift.
        if (!inTick_)
            dueNs_ = clock_.nsecsElapsed() + qint64(delay) * 1000000;
        timer_.start(std::max(0, delay));
    } else {
        timer_.stop();
    }
}

void ReplayEngine::SetTimerEnabled(bool on)
{
    timerEnabled_ = on;
    if (inTick_)
        return; // the tick arms it at its end
    armTimer(timerInterval_);
}

// Outside a tick a change restarts the wait with the full new interval. Within a tick the value is
// stored, and Timer1Tick uses it when it works out the next due time.
void ReplayEngine::SetTimerInterval(int ms)
{
    timerInterval_ = std::max(0, ms);
    if (!inTick_)
        armTimer(timerInterval_);
}

// ---------- loading ----------

void ReplayEngine::CopyTrendCharts(const chart::Chart2D* sourceTrend, const chart::Chart2D* sourceBars)
{
    // A copy of the chart in memory; a stale file of the old way of copying is removed.
    const QString stale = G.AppFolders[4] + QStringLiteral("chart2d0.oc2");
    if (!G.AppFolders[4].isEmpty() && QFile::exists(stale))
        QFile::remove(stale);
    const chart::Chart2D* from[2] = {sourceTrend, sourceBars};
    chart::Chart2D* to[2] = {&trend_, &bars_};
    for (int i = 0; i < 2; ++i) {
        if (!from[i])
            continue;
        const QByteArray bytes = chart::saveChartState(*from[i]);
        if (!bytes.isEmpty())
            chart::loadChartState(*to[i], bytes); // a failed load changes nothing
        // The time a record stands for is no part of the chart's state: without it the copy
        // would number its time axis by round record counts instead of round times.
        to[i]->axis(chart::AxisId::X).setTimeUnit(from[i]->axis(chart::AxisId::X).timeUnit());
    }
}

void ReplayEngine::CopyTrendValues()
{
    RecordLimit = d_.RecordCount;
    const int channels = d_.ChannelCount;
    // The buffer starts full of holes, so channels the source lacks and records past the end of
    // its series replay as gaps.
    ReplayValues.assign(size_t(std::max(0, channels)) * size_t(std::max(0, RecordLimit)), kHole);
    if (!source_)
        return;
    for (int c = 1; c <= channels && c <= source_->seriesCount(); ++c) {
        const chart::ChartSeries& s = source_->series(c);
        const int n = std::min(RecordLimit, s.pointCount());
        if (n <= 0)
            continue;
        std::vector<double> scratch;
        const double* v = s.yBlock(0, n, scratch);
        // Each channel fills its own run of RecordLimit values: with 1000 records, channel 3
        // starts at index 2000.
        std::copy(v, v + n, ReplayValues.begin() + ptrdiff_t(c - 1) * RecordLimit);
    }
}

void ReplayEngine::Load()
{
    // The label positions are read first, while the labels still hang where the copied chart put
    // them; the replay moves them later.
    RecordLabelPositions();
    trend_.setSeriesCount(std::max<int>(d_.ChannelCount, 0));
    // The margins the copied state brought stay while the data change.
    for (chart::Side s : {chart::Side::Top, chart::Side::Bottom, chart::Side::Left, chart::Side::Right})
        trend_.setPlotInset(s, trend_.plotInset(s));
    Controls.Command1Enabled = false;
    // A circular replay reads PolarData at each step and needs no copy of the values.
    if (!Circular())
        CopyTrendValues();
    PolarResetPending = -1;
    if (Circular()) {
        AngleStep = 1;
        TurnLabelSpacing = NumberingSpacing(trend_.axis(chart::AxisId::X));
        Turn = d_.CurrentTurn > 0 ? d_.CurrentTurn : 1;
    } else {
        SetTimerInterval(0);
        Slider1Change(Controls.Slider1);
        PointsPerTick = Controls.Slider3;
        Controls.Slider4 = 10;
        // While loading_ is set, Slider4Change works out the window but leaves the axis pending
        // until OptionClick starts the strip. For 10000 records, 10 percent gives a window of 1000
        // points.
        loading_ = true;
        Slider4Change(Controls.Slider4);
        loading_ = false;
        Controls.lblArraySize = QString::number(nearest(Controls.Slider4 * double(d_.RecordCount) / 100));
        StripSetupPending = -1;
    }
    changed();
}

// ---------- start, stop and sliders ----------

void ReplayEngine::OptionClick(int index)
{
    chart::ChartAxis& ay = trend_.axis(chart::AxisId::Y);
    const double ymax = ay.max(), ymin = ay.min();
    const bool maxAuto = ay.maxAutomatic(), minAuto = ay.minAutomatic();
    Controls.StartSelected = index == 0;
    if (Circular()) {
        if (index == 0) {
            // A run that ended with the loop off leaves Turn one past TurnCount, so the next start
            // clears the plot and begins again at turn 1. After a stop within a turn, drawing
            // resumes at the current AngleStep.
            if (d_.TurnCount < Turn) {
                PolarResetPending = -1;
                Turn = 1;
            }
            if (PolarResetPending == -1)
                ResetPolar();
            if (chart::ChartMarker* m = trend_.marker(QStringLiteral("X")))
                m->setShown(true);
            PolarResetPending = 0;
            // If either end of the Y axis was fixed, both ends get back the values read before the
            // reset.
            if (!maxAuto || !minAuto) {
                ay.setMax(ymax);
                ay.setMin(ymin);
            }
            SetTimerEnabled(true);
            // The interval is worked out at each start because Slider1Change leaves it alone while
            // a circular replay is stopped.
            SetTimerInterval(CircularInterval(Controls.Slider1));
        } else {
            SetTimerEnabled(false);
        }
    } else if (index == 0) {
        if (StripAxisPending) {
            chart::ChartBatch hold(trend_);
            ShowStripAxis();
        }
        // Load and Slider4Change set -1 to ask for empty series. Stopping sets 0, so a start after
        // a stop goes on from the points already drawn.
        if (StripSetupPending == -1)
            SetupStrip();
        SetTimerEnabled(true);
    } else {
        SetTimerEnabled(false);
        StripSetupPending = 0;
        // A strip replay still carries the -1 from Load, so its stop ends here and Command1Enabled
        // keeps the value it had.
        if (PolarResetPending == -1) {
            changed();
            return;
        }
    }
    Controls.Command1Enabled = true;
    changed();
}

void ReplayEngine::Stop()
{
    SetTimerEnabled(false);
    // Without this, the last ticks' drawing would stay held back until showTimer_ fires.
    releaseDrawing();
}

void ReplayEngine::Slider1Change(int v)
{
    Controls.Slider1 = v;
    if (Circular()) {
        if (timerEnabled_)
            SetTimerInterval(CircularInterval(v));
    } else {
        // The strip interval is set even while stopped, because OptionClick does not compute it
        // for a strip.
        SetTimerInterval(StripInterval(v));
    }
}

void ReplayEngine::Slider2Change(int v)
{
    Controls.Slider2 = v;
    // The slider gives the share that scrolls out: a 1000-point window at 10 percent keeps 900
    // points and frees 100.
    KeepPoints = nearest(WindowPoints - WindowPoints * (v / 100.0));
    // A full window must always advance by at least one record.
    KeepPoints = std::clamp(KeepPoints, 0, std::max(0, WindowPoints - 1));
}

void ReplayEngine::Slider3Change(int v)
{
    // The slider itself is pulled back to the window size, and changed() lets the window show the
    // corrected value.
    if (v > WindowPoints)
        v = WindowPoints;
    Controls.Slider3 = v;
    Controls.lblNumPoints = QString::number(v);
    PointsPerTick = v;
    changed();
}

void ReplayEngine::Slider4Change(int v)
{
    Controls.Slider4 = v;
    const int32_t n = nearest(v * double(d_.RecordCount) / 100);
    Controls.lblArraySize = QString::number(n);
    // With 30 records, 1 percent rounds to 0; the window still gets one point although the label
    // shows 0.
    WindowPoints = std::max(1, n);
    Slider2Change(Controls.Slider2);
    // A new window size starts the replay over from the first record. The timer stays off while
    // the axis changes, and the saved interval is put back afterwards.
    const int saved = timerInterval_;
    const bool wasTick = inTick_;
    SetTimerInterval(0);
    SetTimerEnabled(false);
    NextRecord = 0;
    {
        chart::ChartBatch hold(trend_);
        trend_.forgetKeptLines();
        StripAxisPending = loading_;
        if (!loading_)
            ShowStripAxis();
    }
    StripSetupPending = -1;
    SetTimerInterval(saved);
    // A running replay goes on at once with the new window; a stopped one is set up at its next
    // start through StripSetupPending.
    if (Controls.StartSelected) {
        SetupStrip();
        SetTimerEnabled(true);
    }
    (void)wasTick;
    changed();
}

// ---------- set-ups ----------

void ReplayEngine::ShowStripAxis()
{
    StripAxisPending = false;
    trend_.axis(chart::AxisId::X).setMin(0);
    trend_.axis(chart::AxisId::X).setMax(WindowPoints - 1);
    // The title, labels and alarm marks are derived from the axis limits, so this must follow both
    // calls above.
    RefreshStripView();
}

void ReplayEngine::SetupStrip()
{
    chart::ChartBatch hold(trend_);
    trend_.forgetKeptLines();
    for (int c = 1; c <= d_.ChannelCount; ++c) {
        chart::ChartSeries& s = trend_.series(c);
        s.setPointCount(WindowPoints);
        // First 1 and last 0 make an empty range. StripTick reads lastShown() as the number of
        // points already filled, so this also makes it write from point 1.
        s.setFirstShown(1);
        s.setLastShown(0);
    }
}

// Starts the strip over with the point counts it already has. StripTick calls it within a tick,
// where the timer calls merely set the flag.
void ReplayEngine::RestartStrip()
{
    SetTimerEnabled(false);
    NextRecord = 0;
    {
        chart::ChartBatch hold(trend_);
        trend_.forgetKeptLines();
        trend_.axis(chart::AxisId::X).setMin(0);
        trend_.axis(chart::AxisId::X).setMax(WindowPoints - 1);
        for (int c = 1; c <= d_.ChannelCount; ++c) {
            trend_.series(c).setFirstShown(1);
            trend_.series(c).setLastShown(0);
        }
    }
    SetTimerEnabled(true);
}

void ReplayEngine::ResetPolar()
{
    chart::ChartBatch hold(trend_);
    trend_.setSeriesCount(d_.ChannelCount);
    const std::vector<double> holes(kTurnSteps, kHole);
    std::vector<double> xs(kTurnSteps);
    for (int l = 1; l <= kTurnSteps; ++l)
        xs[size_t(l - 1)] = l;
    for (int c = 1; c <= d_.ChannelCount; ++c) {
        chart::ChartSeries& s = trend_.series(c);
        s.setPointCount(kTurnSteps);
        s.setFirstShown(1);
        s.setLastShown(0);
        s.setYValues(holes.data(), kTurnSteps);
        if (c == 1 || !s.implicitX())
            s.setXValues(xs.data(), kTurnSteps);
    }
}

// ---------- ticks ----------

void ReplayEngine::Timer1Tick()
{
    if (inTick_)
        return; // never two at once
    tickClock_.start();
    const qint64 startNs = clock_.nsecsElapsed(), intervalNs = qint64(timerInterval_) * 1000000;
    // With a 10 ms interval, a tick due at 100 ms that starts at 125 ms is 25 ms late, so the due
    // time becomes 125. Otherwise the replay would rush through the missed ticks.
    if (startNs - dueNs_ > intervalNs)
        dueNs_ = startNs; // more than a tick behind: the cadence starts again from here
    // The flag stays off unless the step below turns it on again, which is how a finished replay
    // ends.
    timerEnabled_ = false;
    timer_.stop();
    inTick_ = true;
    if (!drawingHeld_) {
        trend_.setBatch(true);
        drawingHeld_ = true;
    }
    if (Circular())
        CircularTick();
    else
        StripTick();
    inTick_ = false;
    // What the tick drew is shown now, or with a later tick, but no later than a frame from now.
    const qint64 since = lastShow_.isValid() ? lastShow_.elapsed() : kShowEveryMs;
    // A stopped replay is shown at once, since no later tick would do it. Otherwise, if 6 ms have
    // passed since the last showing, showTimer_ waits the remaining 10.
    if (since >= kShowEveryMs || !timerEnabled_)
        releaseDrawing();
    else if (!showTimer_.isActive())
        showTimer_.start(int(kShowEveryMs - since));
    ++TickCount;
    LastTickNs = tickClock_.nsecsElapsed();
    // The next tick falls an interval after this one was due, so the ticks keep their cadence
    // (never before this one ended).
    dueNs_ += qint64(timerInterval_) * 1000000;
    // The half millisecond added rounds to the nearest one: a tick due at 110 ms, seen from 103.4,
    // waits 7 ms.
    const int delay = int(std::max<qint64>(0, (dueNs_ - clock_.nsecsElapsed() + 500000) / 1000000));
    inTick_ = true; // armTimer keeps the cadence
    armTimer(delay);
    inTick_ = false;
}

void ReplayEngine::StripTick()
{
    QElapsedTimer part;
    LastTick = {};
    const int channels = d_.ChannelCount;
    const int32_t records = d_.RecordCount;
    if (channels < 1 || records < 1) {
        // With nothing to replay yet, the timer keeps running and the next tick looks again.
        SetTimerEnabled(true);
        return;
    }
    // A replay that ran to its end is started over by the first tick after a new start.
    if (NextRecord >= records)
        RestartStrip();
    chart::ChartAxis& ax = trend_.axis(chart::AxisId::X);
    int L1 = trend_.series(1).lastShown();
    const int P1 = trend_.series(1).pointCount();
    if (L1 == 0)
        ShowBarValues(1, nearest(ax.min() + 1));
    if (L1 < P1) {
        WritePos = L1 + 1;
    } else {
        part.start();
        if (KeepPoints > 0)
            for (int c = 1; c <= channels; ++c)
                trend_.series(c).moveBlock(WindowPoints - KeepPoints + 1, KeepPoints, 1);
        WritePos = KeepPoints + 1;
        const double mn = ax.min() + WindowPoints - KeepPoints;
        ax.setMin(mn);
        ax.setMax(mn + WindowPoints - 1);
        // The kept points stay where they were in time: their picture scrolls.
        const double keptX = KeepPoints > 0 ? trend_.series(1).x(KeepPoints) : chart::Hole;
        if (chart::isHole(keptX))
            trend_.forgetKeptLines();
        else
            trend_.keepLinesBelow(keptX);
        LastTick.move = part.nsecsElapsed();
        part.start();
        RefreshStripView();
        ShowBarValues(1, std::clamp(nearest(ax.min() + 1), 1, records));
        ShowBarValues(2, std::clamp(nearest(ax.max() + 1), 1, records));
        // The points after the kept ones still hold old records, so they leave the shown range
        // until they are written again.
        for (int c = 1; c <= channels; ++c)
            trend_.series(c).setLastShown(KeepPoints);
        L1 = KeepPoints;
        LastTick.refresh = part.nsecsElapsed();
    }
    part.start();
    // No more than the free points of the window.
    int n = PointsPerTick;
    // With 950 of 1000 points filled and 100 a tick, 50 are written; the next tick finds the
    // window full and scrolls.
    if (L1 + n > P1)
        n = P1 - L1;
    n = std::max(0, n);
    // Near the end of the data fewer records may be left than points are free.
    const int fed = int(std::min<int64_t>(n, int64_t(records) - NextRecord));
    xs_.resize(size_t(std::max(fed, 0)));
    for (int k = 0; k < fed; ++k)
        xs_[size_t(k)] = NextRecord + k;
    for (int c = 1; c <= channels && fed > 0; ++c) {
        chart::ChartSeries& s = trend_.series(c);
        s.setXValues(xs_.data(), fed, WritePos);
        const size_t base = size_t(c - 1) * size_t(RecordLimit) + size_t(NextRecord);
        if (base + size_t(fed) <= ReplayValues.size())
            s.setYValues(ReplayValues.data() + base, fed, WritePos);
    }
    NextRecord += fed;
    WritePos += fed;
    if (NextRecord >= records) {
        if (Controls.LoopOn) {
            RestartStrip();
        } else {
            // Only the points really fed are shown, as n may be larger here.
            for (int c = 1; c <= channels; ++c)
                trend_.appendShown(c, fed);
            Controls.StartSelected = false;
            OptionClick(1);
            SetTimerEnabled(false);
        }
        LastTick.feed = part.nsecsElapsed();
        return;
    }
    // Here n equals fed: a shorter feed would have reached the last record and returned above.
    for (int c = 1; c <= channels; ++c)
        trend_.appendShown(c, n);
    LastTick.feed = part.nsecsElapsed();
    SetTimerEnabled(true);
}

void ReplayEngine::CircularTick()
{
    QElapsedTimer part;
    part.start();
    LastTick = {};
    if (chart::ChartMarker* m = trend_.marker(QStringLiteral("X")))
        m->setValue(AngleStep);
    const ScrollTM::PolarDataTable& pd = d_.PolarData;
    const bool inTable = Turn >= 1 && Turn <= pd.Turns;
    for (int t = 1; t <= d_.ChannelCount; ++t) {
        chart::ChartSeries& s = trend_.series(t);
        // Step 1 lies at X 0 and step 360 at 359, the same scale SetTurnTimeLabels uses.
        s.setX(AngleStep, AngleStep - 1);
        s.setY(AngleStep, inTable && t <= pd.Channels ? pd.At(t, Turn, AngleStep) : kHole);
        trend_.appendShown(t, 1);
    }
    LastTick.feed = part.nsecsElapsed();
    part.start();
    // The first bar series holds the values at the start of the turn, while the second follows the
    // moving step.
    if (AngleStep == 1) {
        ShowPolarBarValues(1, Turn, 1);
        ShowPolarBarValues(2, Turn, 1);
    } else {
        ShowPolarBarValues(2, Turn, AngleStep);
    }
    ++AngleStep;
    if (AngleStep > kTurnSteps) {
        AngleStep = 1;
        ++Turn;
        if (Turn > d_.TurnCount) {
            if (!Controls.LoopOn) {
                // The finished turn stays on the plot, because the return comes before the shown
                // range is emptied.
                Controls.StartSelected = false;
                OptionClick(1);
                LastTick.refresh = part.nsecsElapsed();
                return;
            }
            Turn = 1;
        }
        // The new turn starts with an empty trace, and its marks and labels are put in place
        // before its first step is drawn.
        for (int t = 1; t <= d_.ChannelCount; ++t)
            trend_.series(t).setLastShown(0);
        MarkTurnAlarms(Turn);
        SetTurnTimeLabels(Turn);
        PlaceTurnLabels(Turn);
    }
    LastTick.refresh = part.nsecsElapsed();
    SetTimerEnabled(true);
}

// ---------- OK ----------

OkResult ReplayEngine::Ok() const
{
    OkResult r;
    if (Circular()) {
        // Past the last revolution (loop off) the last one that exists goes back.
        r.first = std::min<int32_t>(Turn, std::max<int32_t>(d_.TurnCount, 1));
        r.last = 0;
        return r;
    }
    const chart::ChartAxis& ax = trend_.axis(chart::AxisId::X);
    // Axis limits 100 and 1099 give records 101 to 1100, limited to RecordLimit. Before the first
    // start the axis still has the copied span, so that span is returned.
    r.first = std::clamp(nearest(ax.min() + 1), 0, RecordLimit);
    r.last = std::clamp(nearest(ax.max() + 1), 0, RecordLimit);
    if (std::abs(r.last - r.first) < 1) {
        r.ok = false;
        r.first = r.last = 0;
    }
    return r;
}

int ReplayEngine::alarmLevels() const
{
    // Without a configured count four levels are assumed, and never more than the alarm table
    // holds.
    const int levels = G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4;
    return std::min(levels, int(d_.AlarmStates.Levels()));
}

} // namespace replay
