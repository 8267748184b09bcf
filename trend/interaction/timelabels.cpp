/*
 * Chooses the records at which the time axis carries labels and ticks, and words each label.
 * ApplyTimeLabels gathers the axis state, BuildTimeLabels turns it into positions and texts, and
 * the result goes back to the axis as value labels. RetextTimeLabels leaves the positions alone
 * and rewrites only the texts. An empty text marks a tick and a line break marks a dated label,
 * and both passes rely on this.
 */
#include "trend/interaction/timelabels.h"

#include "platform/chart/chart2d.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace trend {

namespace {

struct SampleTexts {
    QString date, label;
};

SampleTexts textsOf(int32_t index, const etc::SampleTimeBase& time)
{
    SampleTexts t;
    QString timeText, plain, hour;
    etc::FormatSampleTime(index, time, t.date, timeText, t.label, plain, hour);
    return t;
}

QString dateOf(int32_t index, const etc::SampleTimeBase& time) { return textsOf(index, time).date; }

// The month and day of the record, then its time on a second line.
QString datedText(const SampleTexts& here)
{
    const std::optional<etc::RecorderSeconds> t = etc::ParseDateTime(here.date);
    // "/" in the pattern is the locale's date separator.
    const QString md = t ? etc::FormatDatePattern(*t, QStringLiteral("MM/DD")) : QString();
    // The line break stays even when the date can't be parsed, so RetextTimeLabels still
    // recognises the label as dated.
    return md + QStringLiteral("\r\n ") + here.label;
}

int32_t roundToInt32(double v)
{
    // NaN fails to equal itself and gives 0. Other values are clamped before the cast, because
    // converting an out-of-range double to an integer is undefined.
    if (!(v == v))
        return 0;
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// Multiples of `step` within lo..hi, in ascending order, thinned to at most `cap` by taking
// every k-th multiple.
void addMultiples(std::vector<int64_t>& out, int64_t step, int64_t lo, int64_t hi)
{
    lo = std::max<int64_t>(lo, 0);
    if (step <= 0 || hi < lo)
        return;
    const int64_t first = (lo + step - 1) / step * step;
    // Step 10 over 5..95 starts at 10 and counts (95 - 10) / 10 + 1 = 9 multiples; with a cap of 4
    // every third would stay: 30, 60, 90.
    const int64_t count = first > hi ? 0 : (hi - first) / step + 1;
    // Thinned multiples stay multiples of step x k, counted from record 0.
    const int64_t big = count > kMaxTimeLabels ? step * ((count + kMaxTimeLabels - 1) / kMaxTimeLabels) : step;
    for (int64_t x = (lo + big - 1) / big * big; x <= hi; x += big)
        out.push_back(x);
}

// Smallest common multiple, 12 for 4 and 6. A spacing of zero or less gives 0, which addMultiples
// takes as nothing to add. The cap of 2^40 lies beyond any 32-bit record number.
int64_t lcm64(int64_t a, int64_t b)
{
    if (a <= 0 || b <= 0)
        return 0;
    const int64_t g = std::gcd(a, b);
    const int64_t r = a / g * b;
    return r > (int64_t(1) << 40) ? (int64_t(1) << 40) : r;
}

} // namespace

// The date is added where it differs from that of the record n ahead or n behind, so the labels on
// both sides of a midnight can carry it.
QString TimeLabelText(int32_t x, int32_t n, int32_t s, int32_t recordCount, const etc::SampleTimeBase& time)
{
    const SampleTexts here = textsOf(x, time);
    bool dated = false;
    if (int64_t(x) + s < int64_t(recordCount) - 1)
        dated = dateOf(int32_t(int64_t(x) + n), time) != here.date;
    if (!dated && int64_t(x) - s >= 0)
        dated = dateOf(int32_t(int64_t(x) - n), time) != here.date;
    return dated ? datedText(here) : here.label;
}

void RetextTimeLabels(chart::Chart2D& chart, const etc::SampleTimeBase& time, int32_t currentTurn)
{
    chart::ChartAxis& ax = chart.axis(chart::AxisId::X);
    // Polar labels hold the place within a turn, so the records of earlier turns are added back:
    // value 15 in turn 3 is record 735.
    const int64_t first = chart.chartType() == chart::Polar ? (int64_t(std::max(currentTurn, 1)) - 1) * 360 : 0;
    std::vector<chart::ValueLabel> labels = ax.valueLabels();
    for (chart::ValueLabel& l : labels) {
        if (l.text.isEmpty())
            continue; // a tick
        const SampleTexts here = textsOf(roundToInt32(double(first) + l.value), time);
        l.text = l.text.contains(QLatin1Char('\n')) ? datedText(here) : here.label;
    }
    ax.setValueLabels(std::move(labels));
}

TimeLabels BuildTimeLabels(const TimeLabelInput& in)
{
    TimeLabels out;
    const TimeAxisSettings& st = in.Settings;
    int32_t s = 1;
    if (st.XLabelSpacing == 0)
        s = in.ChartLabelSpacing >= 1e308 ? 1 : roundToInt32(in.ChartLabelSpacing);
    else
        s = roundToInt32(in.ChartLabelSpacing);
    // The step must be at least 1 for the multiples below; with ten records or fewer each one is a
    // candidate.
    if (s < 2 || in.RecordCount <= 10)
        s = 1;
    out.Step = s;

    int64_t lo = 0, hi = 0;
    if (in.Circular) {
        // Turn 2 covers records 360..719.
        lo = (int64_t(in.CurrentTurn) - 1) * 360;
        hi = lo + 359;
    } else {
        lo = roundToInt32(in.AxisMin);
        hi = roundToInt32(in.AxisMax);
    }
    lo = std::max<int64_t>(lo, 0);
    // Without records hi becomes -1, below lo, and no labels result.
    hi = std::min<int64_t>(hi, int64_t(in.RecordCount) - 1);

    auto position = [&](int64_t x) { return in.Circular ? double(x % 360) : double(x); };
    if (st.XLabelSpacing == 0) {
        std::vector<int64_t> xs;
        addMultiples(xs, s, lo, hi);
        for (int64_t x : xs)
            out.Labels.push_back({position(x), TimeLabelText(int32_t(x), s, s, in.RecordCount, in.Time)});
    } else {
        // Labels at the multiples of s that the label spacing divides, ticks at those that the
        // tick spacing divides.
        std::vector<int64_t> labels, ticks;
        // With s = 4, label spacing 6 and tick spacing 2, labels fall on 0, 12, 24 and ticks on 0,
        // 4, 8, 12.
        addMultiples(labels, lcm64(s, st.XLabelSpacing), lo, hi);
        if (st.XTickSpacing > 0)
            addMultiples(ticks, lcm64(s, st.XTickSpacing), lo, hi);
        size_t i = 0, j = 0;
        // Merges the two ascending lists in record order; where both hold a record, the label wins
        // and the tick is skipped.
        while (i < labels.size() || j < ticks.size()) {
            if (j >= ticks.size() || (i < labels.size() && labels[i] <= ticks[j])) {
                const int64_t x = labels[i++];
                if (j < ticks.size() && ticks[j] == x)
                    ++j;
                out.Labels.push_back(
                    {position(x), TimeLabelText(int32_t(x), st.XLabelSpacing, s, in.RecordCount, in.Time)});
            } else {
                const int64_t x = ticks[j++];
                // A tick on a multiple of the label spacing is left out, even if thinning removed
                // the label there.
                if (x % st.XLabelSpacing != 0)
                    out.Labels.push_back({position(x), QString()});
            }
        }
    }
    if (st.XGridVisible == -1)
        out.GridSpacing = st.XLabelSpacing != 0 ? st.XLabelSpacing : s;
    return out;
}

void ApplyTimeLabels(chart::Chart2D& chart, int16_t flag, int32_t recordCount, const etc::SampleTimeBase& time,
                     const TimeAxisSettings& settings, int32_t currentTurn)
{
    chart::ChartAxis& ax = chart.axis(chart::AxisId::X);
    if (flag == 0)
        ax.setAnnotationMethod(chart::AnnotateValueLabels);
    // One record is one sample interval: the chart's automatic label step is a round time.
    ax.setTimeUnit(time.SampleInterval > 0 ? double(time.SampleInterval) : 0.0);
    TimeLabelInput in;
    in.RecordCount = recordCount;
    in.Time = time;
    in.Settings = settings;
    in.Circular = chart.chartType() == chart::Polar;
    in.CurrentTurn = currentTurn;
    // Read after setTimeUnit, since the chart's automatic label step depends on the unit.
    in.ChartLabelSpacing = ax.labelSpacing();
    in.AxisMin = ax.min();
    in.AxisMax = ax.max();
    TimeLabels labels = BuildTimeLabels(in);
    if (flag != 0) {
        // This refers to the axis's own list, so the colour of the first label with text must be
        // taken before setValueLabels replaces it. Ticks get that colour too.
        const std::vector<chart::ValueLabel>& old = ax.valueLabels();
        const auto named = std::find_if(old.begin(), old.end(), [](const chart::ValueLabel& l) { return !l.text.isEmpty(); });
        if (named != old.end())
            for (chart::ValueLabel& l : labels.Labels)
                l.color = named->color;
    }
    ax.setValueLabels(std::move(labels.Labels));
    if (settings.XGridVisible == -1)
        ax.setGridSpacing(labels.GridSpacing);
}

} // namespace trend
