// What surrounds the moving trace of a replay: the title with the dates shown, the time labels,
// the alarm marks, the labels copied from the trend window and the bar values.
#include "tools/replay.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <cmath>

namespace replay {

namespace {

// The limits fit in int32_t, so a huge axis value is cut off before the conversion, whose result
// would otherwise be undefined.
int32_t nearest(double v) { return int32_t(std::nearbyint(std::clamp(v, -2e9, 2e9))); }

const QString kTitle = QStringLiteral("Title");
const QString kDropped = QStringLiteral("Dropped");
const QString kMessage = QStringLiteral("Message");

etc::SampleTimeBase timeBase(const TrendWindowData& d) { return {d.SampleInterval, d.StartTime, d.StartMsec}; }

QString dateText(const TrendWindowData& d, int32_t index)
{
    QString date, time, label, plain, hour;
    etc::FormatSampleTime(index, timeBase(d), date, time, label, plain, hour);
    return date;
}

QString axisText(const TrendWindowData& d, int32_t index)
{
    QString date, time, label, plain, hour;
    etc::FormatSampleTime(index, timeBase(d), date, time, label, plain, hour);
    return label;
}

// The label step: 1 unless the axis numbering spacing is the one to follow.
int32_t labelStep(bool useSpacing, double spacing)
{
    // With a fixed label spacing the step is 1 and timeLabel picks the records. Otherwise the axis
    // spacing thins them out: 30 gives every 30th record, while 0.4 rounds to 0 and is raised to
    // 1, so the callers' loops always advance.
    int32_t b = 1;
    if (useSpacing && spacing != kHole)
        b = nearest(spacing);
    return std::max(1, b);
}

// A value label at `at` for record index h by the window's label and tick spacing; false when
// the record gets none.
bool timeLabel(const TrendWindowData& d, int32_t h, double at, chart::ValueLabel& out)
{
    // A spacing of 0 labels each record asked for, as the caller's step has already thinned them.
    if (d.XLabelSpacing == 0) {
        out = {at, axisText(d, h)};
        return true;
    }
    if (h % d.XLabelSpacing == 0) {
        out = {at, axisText(d, h)};
        return true;
    }
    // An empty text gives a mark without a label. With label spacing 60 and tick spacing 10,
    // record 120 gets text, 130 an empty label and 135 none.
    if (d.XTickSpacing >= 1 && h % d.XTickSpacing == 0) {
        out = {at, QString()};
        return true;
    }
    return false;
}

// First multiple of b at or above lo (lo may be negative).
int64_t firstMultiple(int64_t lo, int64_t b)
{
    // Records start at 0, so a negative start is raised to 0. Otherwise the division rounds up: lo
    // 101 and b 50 give 150 / 50 * 50 = 150.
    if (lo <= 0)
        return 0;
    return (lo + b - 1) / b * b;
}

void placeTitleAt(chart::Chart2D& c, int x)
{
    const int i = c.findLabel(kTitle);
    if (i == 0)
        return; // a chart without a title has nothing to place
    chart::ChartLabel& l = c.label(i);
    l.setBatch(true);
    l.attachToPixel(x, c.chartAreaRect().top() + c.plotInset(chart::Side::Top));
    l.setBatch(false);
}

} // namespace

double NumberingSpacing(const chart::ChartAxis& ax)
{
    // An automatic spacing is the one the chart numbers the axis with now.
    const double v = ax.labelSpacing();
    // kHole stands for no usable spacing, and labelStep then falls back to 1.
    return std::isfinite(v) && v > 0 ? v : kHole;
}

void ReplayEngine::RecordLabelPositions()
{
    const int n = trend_.labelCount();
    LabelRecords.clear();
    if (n == 0)
        return;
    // Labels count from 1, so element 0 is unused. The loops that place labels rely on this when
    // they stop at size() - 1, which is -1 for an empty list and makes them do nothing.
    LabelRecords.assign(size_t(n) + 1, 0);
    const bool circular = Circular();
    for (int i = 1; i <= n; ++i) {
        chart::ChartLabel& l = trend_.label(i);
        if (l.name() == kDropped) {
            const int p = l.attachPoint();
            // A point within 1 to 360 belongs to the current turn and is turned into a record
            // number: point 45 of turn 3 becomes 2 * 360 + 45 = 765. Other values are kept as they
            // are.
            if (circular)
                LabelRecords[size_t(i)] = p > kTurnSteps || p < 1 ? p : (d_.CurrentTurn - 1) * kTurnSteps + p;
            else
                LabelRecords[size_t(i)] = p;
        } else if (l.name() == kMessage) {
            LabelRecords[size_t(i)] = nearest(l.attachDataX());
        }
    }
}

void ReplayEngine::PlaceTitle()
{
    const int i = trend_.findLabel(kTitle);
    if (i == 0)
        return;
    // The circular title is placed by its own width from the left edge of the chart area, the
    // strip title at the middle of the chart.
    const int x = Circular() ? trend_.chartAreaRect().left() + trend_.label(i).box().width()
                             : nearest(trend_.size().width() / 2.0);
    placeTitleAt(trend_, x);
}

// Brings everything around the strip in line with the current axis limits, so callers must set
// those first. SetStripTimeLabels goes on to renew the alarm marks as well.
void ReplayEngine::RefreshStripView()
{
    const chart::ChartAxis& ax = trend_.axis(chart::AxisId::X);
    const double xmin = ax.min(), xmax = ax.max();
    const QString first = dateText(d_, nearest(xmin)), last = dateText(d_, nearest(xmax));
    // A window within a single day shows its date once; otherwise the first and last dates are
    // joined by a word in the user's language.
    const QString title = first == last ? first : first + QLatin1Char(' ') + Common::GetLangText(90) + QLatin1Char(' ') + last;
    if (const int i = trend_.findLabel(kTitle)) {
        chart::ChartLabel& l = trend_.label(i);
        l.setBatch(true);
        l.setText(title);
        l.attachToPixel(nearest(trend_.size().width() / 2.0), trend_.chartAreaRect().top() + trend_.plotInset(chart::Side::Top));
        l.setAnchor(chart::AnchorEast);
        l.setBatch(false);
    }
    PlaceStripLabels(xmin, xmax);
    SetStripTimeLabels();
}

void ReplayEngine::PlaceStripLabels(double xmin, double xmax)
{
    const int n = std::min<int>(trend_.labelCount(), int(LabelRecords.size()) - 1);
    for (int j = 1; j <= n; ++j) {
        chart::ChartLabel& l = trend_.label(j);
        if (l.name() != kDropped)
            continue;
        const double x = LabelRecords[size_t(j)];
        if (xmin <= x && x <= xmax) {
            // The difference is already the window's point number: with xmin 100, point 1 holds
            // record 101, so record 150 hangs on point 50.
            l.attachToPoint(l.attachSeries(), nearest(x - xmin));
            l.setShown(true);
        } else {
            // A label out of view is hidden, not removed, so it comes back when the replay starts
            // over.
            l.setShown(false);
        }
    }
}

void ReplayEngine::SetStripTimeLabels()
{
    chart::ChartAxis& ax = trend_.axis(chart::AxisId::X);
    const int32_t b = labelStep(d_.XLabelSpacing == 0, NumberingSpacing(ax));
    const int64_t m = nearest(ax.min()), e = nearest(ax.max());
    std::vector<chart::ValueLabel> labels;
    // Only the records in view: the same labels as walking every record from 0 by the step.
    const int64_t hi = std::min<int64_t>(e, int64_t(d_.RecordCount) - 1);
    // For an axis from 100 to 1099 and a step of 250, the records visited are 250, 500, 750 and
    // 1000.
    for (int64_t h = firstMultiple(m, b); h <= hi; h += b) {
        chart::ValueLabel v;
        if (timeLabel(d_, int32_t(h), double(h), v))
            labels.push_back(std::move(v));
    }
    ax.setValueLabels(std::move(labels));
    MarkStripAlarms();
}

void ReplayEngine::MarkStripAlarms()
{
    // Styles belong to window points, not to records. After a scroll the same point holds another
    // record, so old marks must go first, even when alarm points are switched off.
    for (int s = 1; s <= trend_.seriesCount(); ++s)
        trend_.series(s).removeAllPointStyles();
    if (d_.ShowAlarmPoints == 0)
        return;
    const chart::ChartAxis& ax = trend_.axis(chart::AxisId::X);
    const int64_t f = nearest(ax.min()), e = nearest(ax.max());
    const recorder::AlarmStates& a = d_.AlarmStates;
    const int levels = alarmLevels();
    const int channels = std::min<int>(d_.ChannelCount, a.Channels());
    // The loop ends at the axis end, the last record or the last alarm entry, whichever comes
    // first.
    const int64_t last = std::min<int64_t>({e, int64_t(d_.RecordCount) - 1, int64_t(a.Records()) - 1});
    for (int64_t i = std::max<int64_t>(f, 0); i <= last; ++i)
        for (int j = 1; j <= channels; ++j)
            for (int k = 1; k <= levels && k <= chartsetup::kAlarmStyleLevels; ++k) {
                // The index i counts from 0 like the axis, the alarm table from 1. With f 100, i
                // 104 reads record 105 and marks window point 5.
                if (a.at(j, int32_t(i + 1), k) == 0)
                    continue;
                // Channels beyond kPens share the style of the last pen.
                const chartsetup::AlarmPointStyleEntry& st = d_.ChartSetup.AlarmPointStyle.at(k, std::min(j, chartsetup::kPens));
                chart::PointStyle ps;
                ps.symbol = {st.Symbol, ColorOfCode(st.Color), st.Size};
                trend_.series(j).setPointStyle(int(i - f + 1), ps);
                break; // the lowest active level wins
            }
}

// Fills bar series s with each channel's value at record r, counted from 1. StripTick uses series
// 1 for the start of the window and series 2 for its end.
void ReplayEngine::ShowBarValues(int s, int32_t r)
{
    chart::ChartBatch hold(bars_);
    const int channels = d_.ChannelCount;
    if (bars_.seriesCount() < s)
        bars_.setSeriesCount(s);
    // Points are added when channels outnumber them but are not taken away here.
    for (int b = 1; b <= bars_.seriesCount(); ++b)
        if (bars_.series(b).pointCount() < channels)
            bars_.series(b).setPointCount(channels);
    for (int a = 1; a <= channels; ++a) {
        bars_.setX(1, a, a);
        const double y = source_ ? source_->y(a, r) : kHole;
        // Without a source y is kHole, so the first branch is taken and source_ is not
        // dereferenced.
        bars_.setY(s, a, y == kHole ? kHole : etc::PenPointValue(d_, *source_, a, r, y, int16_t(a), int16_t(GroupNo)));
        if (source_ && a <= source_->seriesCount()) {
            chart::PointStyle ps;
            // Starting from the point's present style changes nothing but the fill colour, which
            // follows the channel's trace.
            if (const chart::PointStyle* old = bars_.series(s).pointStyle(a))
                ps = *old;
            ps.fillColor = source_->series(a).line().color;
            bars_.series(s).setPointStyle(a, ps);
        }
    }
}

void ReplayEngine::ShowPolarBarValues(int s, int32_t t, int step)
{
    chart::ChartBatch hold(bars_);
    const ScrollTM::PolarDataTable& pd = d_.PolarData;
    const int channels = d_.ChannelCount;
    if (bars_.seriesCount() < s)
        bars_.setSeriesCount(s);
    for (int b = 1; b <= bars_.seriesCount(); ++b)
        if (bars_.series(b).pointCount() < channels)
            bars_.series(b).setPointCount(channels);
    // A turn or step outside the table gives holes, so the bars go empty instead of keeping old
    // values.
    const bool inTable = t >= 1 && t <= pd.Turns && step >= 1 && step <= kTurnSteps;
    for (int i = 1; i <= channels; ++i) {
        bars_.setX(1, i, i);
        bars_.setY(s, i, inTable && i <= pd.Channels ? pd.At(i, t, step) : kHole);
    }
}

void ReplayEngine::MarkTurnAlarms(int32_t t)
{
    for (int s = 1; s <= trend_.seriesCount(); ++s)
        trend_.series(s).removeAllPointStyles();
    if (d_.ShowAlarmPoints == 0)
        return;
    const recorder::AlarmStates& a = d_.AlarmStates;
    const int levels = alarmLevels();
    const int channels = std::min<int>(d_.ChannelCount, a.Channels());
    for (int i = 1; i <= channels; ++i)
        for (int j = 1; j <= kTurnSteps; ++j) {
            // Turn 2, step 1 is record 361. The step is also the point number, so no offset is
            // needed when the style is set below.
            const int64_t rec = int64_t(t - 1) * kTurnSteps + j;
            // Record numbers grow with the step, so the rest of an unfinished turn can be skipped.
            if (rec > d_.RecordCount || rec > a.Records())
                break;
            for (int k = 1; k <= levels && k <= chartsetup::kAlarmStyleLevels; ++k) {
                if (a.at(i, int32_t(rec), k) == 0)
                    continue;
                const chartsetup::AlarmPointStyleEntry& st = d_.ChartSetup.AlarmPointStyle.at(k, std::min(i, chartsetup::kPens));
                chart::PointStyle ps;
                ps.symbol = {st.Symbol, ColorOfCode(st.Color), st.Size};
                trend_.series(i).setPointStyle(j, ps);
                break;
            }
        }
}

void ReplayEngine::SetTurnTimeLabels(int32_t t)
{
    chart::ChartAxis& ax = trend_.axis(chart::AxisId::X);
    const int32_t a = labelStep(d_.XLabelSpacing == 0, TurnLabelSpacing);
    // Turn 2 covers indexes 360 to 719, cut short when the data end within the turn.
    const int64_t lo = int64_t(t - 1) * kTurnSteps, hi = std::min<int64_t>(int64_t(t) * kTurnSteps - 1, int64_t(d_.RecordCount) - 1);
    std::vector<chart::ValueLabel> labels;
    for (int64_t f = firstMultiple(lo, a); f <= hi; f += a) {
        chart::ValueLabel v;
        // The text comes from the index in the whole recording, the position from its place in the
        // turn: index 390 is labelled at 30.
        if (timeLabel(d_, int32_t(f), double(f % kTurnSteps), v))
            labels.push_back(std::move(v));
    }
    ax.setValueLabels(std::move(labels));
}

void ReplayEngine::PlaceTurnLabels(int32_t t)
{
    // The turn's last record number, counted from 1; with b - 359 as the first, turn 2 spans 361
    // to 720.
    const int64_t b = int64_t(t) * kTurnSteps;
    const int64_t last = b < int64_t(d_.RecordCount) - 1 ? b : int64_t(d_.RecordCount) - 1;
    const int n = std::min<int>(trend_.labelCount(), int(LabelRecords.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        chart::ChartLabel& l = trend_.label(i);
        const bool dropped = l.name() == kDropped;
        if (!dropped && l.name() != kMessage)
            continue;
        const int64_t x = LabelRecords[size_t(i)];
        if (x < b - 359 || x > last) {
            l.setShown(false);
            continue;
        }
        l.setShown(true);
        // Record 365 in turn 2 hangs on point 5. Message labels are shown or hidden but keep their
        // attachment.
        if (dropped)
            l.attachToPoint(l.attachSeries(), int(x - int64_t(t - 1) * kTurnSteps));
    }
}

} // namespace replay
