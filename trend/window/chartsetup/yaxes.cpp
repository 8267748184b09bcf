#include "trend/window/chartsetup/yaxes.h"

#include "trend/window/chartsetup/chartdataset.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/pensource.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartaxis.h"
#include "platform/grid/recordstore.h"
#include "platform/grid/valuetext.h"
#include "platform/labelparting.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/recorderenv.h"
#include "recorder/time/utf8text.h"
#include "recorder/time/valueformat.h"

#include <algorithm>
#include <cmath>

namespace yaxes {

using namespace chartsetup;
namespace vt = platform::valuetext;

namespace {

// A label loop over a scale far from its step would run for ages; no axis shows more.
constexpr int kMaxAxisSteps = 2000;
// "<title> (span too narrow for the digits of its values)"
constexpr int kTextSpanTooNarrowTitle = 3352;

QChar sep() { return recorder::locale().decimalSep; }

etc::PenScale penScale(const ChartSetupContext& c, int ch)
{
    const PenSettingsRecord& p = c.D->PenSettings;
    const size_t i = size_t(std::clamp(ch, 0, kPens));
    return {p.ScaleLow[i], p.ScaleHigh[i], p.Decimals[i]};
}

// Feeds every pen's series as the pen pass does: its source and operation over the grid, in
// percent of its scale while the window plots percents.
void FillChannelSeries(const ChartSetupContext& c, bool setCount)
{
    chart::Chart2D& ch = *c.Trend;
    const int n = std::max<int>(0, c.D->ChannelCount);
    const int records = std::max(0, c.D->RecordCount);
    if (setCount)
        ch.setSeriesCount(n);
    chart::ChartBatch batch(ch);
    for (int s = 1; s <= n; ++s) {
        chart::ChartSeries& series = ch.series(s);
        auto source = std::make_shared<ScrollTM::PenSeriesSource>(
            c.D->vaSpread1, ScrollTM::PenFormula::Of(c.D->PenSettings, s), records, ScrollTM::PenPercent(*c.D, s));
        // A series that reads these values already keeps them and what was worked out of them
        // (its envelope, its statistics): the values are read once.
        const auto* now = dynamic_cast<const ScrollTM::PenSeriesSource*>(series.ySource());
        if (!setCount && series.implicitX() && now && now->SameValues(*source))
            continue;
        series.setImplicitX(true);
        series.setYSource(std::move(source));
    }
}

// The exponent number format of `decimals` mantissa decimals, as many as given.
QString exponentFormatOf(int decimals)
{
    return decimals <= 0 ? QStringLiteral("0E+0") : QStringLiteral("0.") + QString(decimals, u'0') + QStringLiteral("E+0");
}

// A scale label of a channel's axis: an exponent pen's value in its exponent form with `decimals`
// mantissa decimals (150 with 1: 1.5E+2); another pen's value rounded to `decimals` and written
// as the shortest text of that number.
QString labelText(bool exponent, int decimals, double v)
{
    if (exponent)
        return chart::formatNumber(v, exponentFormatOf(decimals));
    double rounded = 0;
    vt::parseNumber(vt::fixedText(v, decimals, u'.'), rounded);
    return NumberText(rounded);
}

// The most decimals an axis's labels take: those its numbers write (15 significant digits).
int mostDecimals(bool exponent, const std::vector<double>& values, int from)
{
    constexpr int kDigits = 15;
    if (exponent)
        return std::max(from, kDigits - 1);
    int most = from;
    for (const double v : values)
        if (v != 0 && std::isfinite(v))
            most = std::max(most, kDigits - 1 - int(std::floor(std::log10(std::abs(v)))));
    return std::min(most, 340);
}

} // namespace

QString ExponentFormat(int decimals)
{
    return exponentFormatOf(decimals < 0 || decimals > 4 ? 0 : decimals);
}

void SetExponentPresentation(chart::ChartAxis& y, bool on)
{
    y.setFormatKind(on ? 9 : 1);
    y.setNumberFormat(on ? QStringLiteral("0.0E+00") : QString());
}

bool ExponentLabels(const TrendWindowData& d)
{
    for (int p = 1; p <= kPens; ++p) {
        const int16_t code = d.ChannelTable[p].FormatCode;
        if (etc::ExponentFormCode(code) && PenTakesPart(d.PenSettings, p))
            return true;
    }
    return false;
}

bool ScaleNumber(const QString& text, double& out)
{
    return vt::parseNumber(text, out, sep());
}

QString NumberText(double v)
{
    return vt::generalText(v, sep());
}

void RetextScaleLabels(chart::ChartAxis& axis)
{
    if (axis.annotationMethod() != chart::AnnotateValueLabels)
        return;
    std::vector<chart::ValueLabel> labels = axis.valueLabels();
    bool changed = false;
    for (chart::ValueLabel& l : labels)
        changed = vt::putInSign(l.text, sep()) || changed;
    if (changed)
        axis.setValueLabels(std::move(labels));
}

double ValueToPercent(const ChartSetupContext& c, double v, int ch)
{
    return etc::ValueToPercent(v, penScale(c, ch), c.D->YAxisMode != 0);
}

void Y_Axis_Mode_change(const ChartSetupContext& c, int16_t mode, int16_t Maxch)
{
    auto& ych = c.D->YAxisChannel;
    if (mode != 0) {
        if (ych[1] == 0 || ych[1] > Maxch)
            ych[1] = 1;
        if (ych[2] == 0)
            ych[2] = 2;
        if (Maxch == 1)
            ych[2] = 1;
        return;
    }
    chart::ChartAxis& y = c.Trend->axis(chart::AxisId::Y);
    y.setAnnotationMethod(chart::AnnotateValues);
    y.setShown(true);
    c.Trend->axis(chart::AxisId::Y2).setShown(false);
    // Back to one scale: the axis carries every channel again, so a channel's tag no longer names it.
    if (c.D->YTitleFromScale && y.title() == c.D->ScaleYTitle)
        y.setTitle(c.D->SingleYTitle);
    c.D->YTitleFromScale = false;
}

QString ScaleTitle(const recorder::ChannelEntry& e)
{
    QString title = e.Tag.trimmed();
    const QString unit = e.Unit.trimmed();
    if (!unit.isEmpty())
        title += u'[' + unit + u']';
    return title;
}

void Y_AxisSet(const ChartSetupContext& c, int16_t No, int16_t chno, int16_t Yaxis)
{
    if (c.D->YAxisMode == 0)
        return;
    const int which = Yaxis == 1 ? 1 : 2;
    chart::ChartAxis& axis = c.Trend->axis(which == 1 ? chart::AxisId::Y : chart::AxisId::Y2);
    // The second scale reads as the plot is drawn: upside down with the Y axis.
    if (which == 2)
        axis.setReversed(c.Trend->axis(chart::AxisId::Y).isReversed());
    c.D->YAxisChannel[size_t(which)] = chno;
    // A window of marks alone draws no channel: its value axis keeps the marks' 0 to 100 in
    // plain numbers, with no channel's scale, title or second axis put on it.
    if (c.D->ChannelCount <= 0)
        return;
    if (chno < 0 || chno > kPens)
        return;
    axis.setAnnotationMethod(chart::AnnotateValueLabels);
    if (No == 0)
        axis.setNumberFormat(ExponentFormat(c.D->PenSettings.Decimals[size_t(chno)]));
    if (chno == 0) {
        axis.setShown(false);
        return;
    }
    axis.setShown(true);
    const double m = axis.min();
    // The spacings are percents of the channel's scale here. A fixed spacing set for the single
    // scale (500 on an axis of 0 to 3000) is no such percent: beyond the percents the axis shows,
    // it would leave the channel's scale with one label. It gives way to an automatic spacing
    // for these labels; the axis keeps it for the single scale.
    const double shown = 100.0 - m;
    auto fits = [shown](double s) { return s > 0 && s <= shown; };
    double L = axis.labelSpacing();
    if (!fits(L))
        L = chart::niceStep(shown / 5);
    double T = axis.tickSpacing();
    if (!fits(T))
        T = L;
    axis.removeAllValueLabels();

    double lo = 0, hi = 0;
    if (!ScaleNumber(c.D->PenSettings.ScaleLow[size_t(chno)], lo) || !ScaleNumber(c.D->PenSettings.ScaleHigh[size_t(chno)], hi)
        || std::abs(lo) >= kHole || std::abs(hi) >= kHole || hi == lo)
        return; // no usable scale: no labels
    const etc::PenScale scale = penScale(c, chno);
    const double tolerance = 1e-9;

    // The values of a spacing's steps from the scale's low end towards its high end, whichever
    // way the scale runs (a falling scale steps down: 180, 140, ... -20 from the bottom up), with
    // the percents they stand at on the axis, from its minimum m up to 100. Below the low end
    // (an axis minimum below 0 percent) the steps go on, on the scale's grid.
    auto visit = [&](double spacing, auto&& fn) {
        // The step in the scale's values, with the digits of a narrow scale's (0 .. 2E-4) too.
        const double step = etc::PercentToSpan(spacing, scale, true);
        const double percentStep = step / (hi - lo) * 100;
        if (!(percentStep > 0) || !std::isfinite(percentStep))
            return;
        // A step's percent is the value's: one a hair beside an end (1000001.0000000001 on
        // 1000000 .. 1000001) is that end.
        const double snap = std::max(tolerance, 1e-6 * percentStep);
        const int first = m < 0 ? -int(std::min(std::ceil(-m / percentStep - tolerance), double(kMaxAxisSteps))) : 0;
        for (int i = first; i <= first + kMaxAxisSteps; ++i) {
            const double v = lo + i * step;
            double p = etc::ValueToPercent(v, scale, true);
            if (std::abs(p - 100.0) < snap)
                p = 100.0;
            if (std::abs(p) < snap)
                p = 0.0;
            if (p > 100.0)
                break;
            if (p >= m - snap)
                fn(v, p);
        }
    };
    visit(T, [&](double, double p) { axis.addValueLabel(p, QString()); });

    // The labels, each at its value's percent, in the pen's form; where two would read alike, in
    // the fewest decimals more that part them, as a column of the multi-scale panel does.
    std::vector<double> values, percents;
    visit(L, [&](double v, double p) {
        values.push_back(v);
        percents.push_back(p);
    });
    const bool exponent = c.D->PenSettings.ValueKind[size_t(chno)] == 1;
    // The pen keeps its decimals: a channel of more than four (0.00001) is written with them.
    const int16_t decimals = c.D->PenSettings.Decimals[size_t(chno)];
    const int from = exponent ? (decimals >= 0 && decimals <= 4 ? decimals : 0) : vt::valueDecimals(decimals);
    auto textsAt = [&](int d) {
        std::vector<QString> texts;
        for (const double v : values)
            texts.push_back(labelText(exponent, d, v));
        return texts;
    };
    const platform::Parting parting = platform::PartingDecimals(from, mostDecimals(exponent, values, from), textsAt);
    const std::vector<QString> texts = textsAt(parting.decimals);
    // Where no digits part them, each text stands once, and the axis's title says why.
    const std::vector<bool> kept = platform::KeptLabels(texts, false);
    for (size_t k = 0; k < texts.size(); ++k) {
        if (!kept[k])
            continue;
        axis.removeValueLabel(percents[k]);
        axis.addValueLabel(percents[k], texts[k]);
    }

    QString title = ScaleTitle(c.D->ChannelTable[chno]);
    if (const QString note = Common::GetLangText(kTextSpanTooNarrowTitle); !parting.parted && note.contains(u"%1"))
        title = note.arg(title);
    if (which == 1) {
        if (!c.D->YTitleFromScale || axis.title() != c.D->ScaleYTitle)
            c.D->SingleYTitle = axis.title();
        c.D->YTitleFromScale = true;
        c.D->ScaleYTitle = title;
    }
    axis.setTitle(title);
}

void GetCellValue(const ChartSetupContext& c, int32_t r, int16_t ch, double& value)
{
    // A pen that is off has no value (as the pen dialog computes it), not a value of 0.
    value = ch < 1 || ch > kPens ? kHole : ScrollTM::PenValue(c.D->vaSpread1, ScrollTM::PenFormula::Of(c.D->PenSettings, ch), r);
}

void TrendDataSet(const ChartSetupContext& c)
{
    if (c.D->ChannelCount <= 0) {
        c.host().ResetTrendWindow();
        return;
    }
    chart::Chart2D& ch = *c.Trend;
    chart::ChartAxis& y = ch.axis(chart::AxisId::Y);
    y.setMaxAutomatic(true);
    y.setMinAutomatic(true);
    y.setAnnotationMethod(chart::AnnotateValues);
    if (c.D->YAxisMode == -1) {
        y.setLogarithmic(false);
        ch.axis(chart::AxisId::Y2).setLogarithmic(false);
        y.setMin(0);
        y.setMax(100);
    } else {
        y.setNumberFormat(QString());
    }
    Y_Axis_Mode_change(c, c.D->YAxisMode, int16_t(c.D->ChannelCount));
    FillChannelSeries(c, true);
    for (int s = 1; s <= c.D->ChannelCount; ++s)
        ch.series(s).setDisplay(chart::Show);
    // Pens that draw other channels than their own carry their sources' alarm states.
    if (ScrollTM::PensDrawOwnChannels(*c.D))
        c.host().AlarmStateSet();
    else
        ScrollTM::BuildPenAlarmStates(*c.D);
    c.host().RefreshAlarmMarks();
    Y_AxisSet(c, 0, c.D->YAxisChannel[1], 1);
    if (c.D->MultiScaleTable.ScaleType != 2)
        Y_AxisSet(c, 0, c.D->YAxisChannel[2], 2);
    c.state().StatusCaption = QStringLiteral("TAG");
    chartsetup::MakerLineSet2(ch, c.D->ChannelCount);
    c.host().MakerGraphSet();
    // Every channel is shown again above: the one chosen in the combo is shown alone again.
    chartsetup::KeepChannelChoice(c);
    c.host().Form_Resize();
    ch.axis(chart::AxisId::X).setReversed(false);
}

void TrendValueReset(const ChartSetupContext& c)
{
    if (c.D->ChannelCount <= 0)
        return;
    // Only the channel series: the cursor and calculated-line series after them stay.
    FillChannelSeries(c, false);
    {
        chart::ChartBatch batch(*c.Trend);
        Y_AxisSet(c, 1, c.D->YAxisChannel[1], 1);
    }
    {
        chart::ChartBatch batch(*c.Trend);
        if (c.D->MultiScaleTable.ScaleType != 2)
            Y_AxisSet(c, 1, c.D->YAxisChannel[2], 2);
    }
}

void FillEmptyBackupRanges(const ChartSetupContext& c, ::MultiScaleBackupRecord& r)
{
    const int n = std::min<int>(c.D->ChannelCount, kScaleEntries);
    for (int i = 1; i <= n; ++i) {
        ::MultiScaleBackupEntry& e = r.Entries[size_t(i)];
        const QString& low = c.D->PenSettings.ScaleLow[size_t(i)];
        const QString& high = c.D->PenSettings.ScaleHigh[size_t(i)];
        if (e.Low == 0.0f && e.High == 0.0f) {
            double hi = 0, lo = 0;
            if (ScaleNumber(high, hi))
                e.High = float(hi);
            if (ScaleNumber(low, lo))
                e.Low = float(lo);
        }
        // A range the record keeps in its texts alone comes back from them, not from the pen.
        if (multiscale::RangeInTextsOnly(e, r.Texts[size_t(i)]))
            continue;
        // An end kept without its text (a table stored as numbers alone) that is the pen's own
        // end takes the pen's text, so that a recorder's scale comes back in its form (50.0E-3).
        auto takePens = [](QString& kept, float v, const QString& pen) {
            if (multiscale::ShownText(kept, v, sep()))
                return;
            if (const QString text = multiscale::KeptText(pen, sep()); multiscale::ShownText(text, v, sep()))
                kept = text;
        };
        takePens(r.Texts[size_t(i)].Low, e.Low, low);
        takePens(r.Texts[size_t(i)].High, e.High, high);
        // An end still without its text is written by the entry's decimals, which the file
        // counts as the low text's whole length when that had no separator ("-50" counts 3):
        // such a count gives way to the pen's decimals, in which the table showed the scale.
        const bool plain = c.D->PenSettings.ValueKind[size_t(i)] != 1;
        e.Decimals = int16_t(multiscale::RecordDecimals(e, plain ? multiscale::PenLabelDecimals(c.D->PenSettings.Decimals[size_t(i)]) : 0));
    }
}

namespace {

// The pens among the entries of the multi-scale table whose values lie beyond their scale, by
// the names the legend gives them: the plot shows 0 to 100 percent of each scale and cuts the
// rest.
QStringList PensBeyondScales(const ChartSetupContext& c)
{
    // A value at its scale's end may come out a hair beyond 100 percent in the arithmetic.
    constexpr double kSlack = 1e-7;
    QStringList beyond;
    const int n = std::min<int>({c.D->ChannelCount, kScaleEntries, c.Trend->seriesCount()});
    for (int s = 1; s <= n; ++s) {
        if (!PenTakesPart(c.D->PenSettings, s))
            continue;
        const chart::ChartSeries::Extents& e = c.Trend->series(s).extents(nullptr);
        if (!e.any || (e.ymin >= -kSlack && e.ymax <= 100.0 + kSlack))
            continue;
        beyond << etc::CutAtNul(c.D->ChannelTable[s].Tag).trimmed();
    }
    return beyond;
}

} // namespace

void ScaleSetAfterLoad(const ChartSetupContext& c)
{
    // One redraw at the end, and the batch ends on every path.
    chart::ChartBatch batch(*c.Trend);
    MultiScaleTableRecord& table = c.D->MultiScaleTable;
    ::MultiScaleBackupRecord rec;
    const bool stored = c.host().ReadMultiScale(rec);
    const bool restored = stored && rec.SelectShown == -1;
    if (restored) {
        // Asked before the pens fill in texts of their own.
        const bool keptTexts = multiscale::KeepsTexts(rec);
        FillEmptyBackupRanges(c, rec);
        multiscale::MultiScaleRestore(table, rec, sep());
        // A pen without a channel keeps its unset scale: its column shows no labels, as it did.
        if (keptTexts)
            multiscale::UnsetEntriesFromPens(table, rec, c.D->PenSettings, sep());
        table.ScaleType = 2;
        c.host().DisplayModeSet();
        c.host().MultiScaleDisp(0);
        // Each pen takes its entry's range in the texts the table shows (0.0E+0 and 100.0E-7, not
        // 0 and 1E-05): the pen dialog shows what the column shows.
        for (int i = 1; i <= kScaleEntries; ++i) {
            c.D->PenSettings.ScaleHigh[size_t(i)] = table.Entries[size_t(i)].High;
            c.D->PenSettings.ScaleLow[size_t(i)] = table.Entries[size_t(i)].Low;
        }
    } else if (c.D->MarkTable.HasMarks != -1) {
        c.D->YAxisMode = 0;
        TrendDataSet(c);
        TrendValueReset(c);
        return;
    } else {
        table.ScaleType = 2;
        c.host().DisplayModeSet();
        c.host().MultiScaleDisp(0);
        for (int i = 1; i <= kScaleEntries; ++i) {
            MultiScaleEntry& e = table.Entries[size_t(i)];
            e.Low = c.D->PenSettings.ScaleLow[size_t(i)];
            e.High = c.D->PenSettings.ScaleHigh[size_t(i)];
            e.Divisions = 4;
            e.SubDivisions = 5;
        }
        for (int i = 1; i <= 4; ++i)
            table.Entries[size_t(i)].Shown = -1;
    }
    c.D->YAxisMode = -1;
    TrendDataSet(c);
    TrendValueReset(c);
    c.host().DisplayModeSet();
    // The stored table's scales were set for the files shown when it was stored: the file
    // loaded now is drawn on them, and a value beyond one is not lost without a word.
    if (restored)
        if (const QStringList beyond = PensBeyondScales(c); !beyond.isEmpty())
            c.host().TellValuesBeyondScales(beyond);
}

void ApplySavedScales(const ChartSetupContext& c)
{
    ::MultiScaleBackupRecord rec;
    const bool restore = c.host().ReadMultiScale(rec) && rec.SelectShown == -1;
    if (restore || c.D->MarkTable.HasMarks == -1)
        ScaleSetAfterLoad(c);
}

void ApplyViewScales(const ChartSetupContext& c)
{
    chart::ChartBatch batch(*c.Trend);
    if (c.D->YAxisMode == 0) {
        TrendDataSet(c);
        TrendValueReset(c);
        return;
    }
    c.D->YAxisMode = -1;
    if (c.D->MultiScaleTable.ScaleType == 2) {
        c.host().DisplayModeSet();
        c.host().MultiScaleDisp(c.Trend->isSwapped() ? -1 : 0);
    }
    TrendDataSet(c);
    TrendValueReset(c);
    c.host().DisplayModeSet();
}

void AutoScaleRange(const ChartSetupContext& c)
{
    auto fromSeries = [&](int i) {
        const chart::SeriesStats& st = c.Trend->stats(i);
        c.D->PenSettings.ScaleHigh[size_t(i)] = chart::isHole(st.max) ? QStringLiteral("1000") : NumberText(st.max);
        c.D->PenSettings.ScaleLow[size_t(i)] = chart::isHole(st.min) ? QStringLiteral("0") : NumberText(st.min);
    };
    const int n = std::min<int>(c.D->ChannelCount, kPens);
    for (int i = 1; i <= n; ++i) {
        QString& low = c.D->PenSettings.ScaleLow[size_t(i)];
        QString& high = c.D->PenSettings.ScaleHigh[size_t(i)];
        double lo = 0, hi = 0;
        const bool loOk = ScaleNumber(low, lo), hiOk = ScaleNumber(high, hi);
        if (loOk && hiOk && lo >= kHole && hi <= -kHole)
            fromSeries(i);
        if (low == high)
            fromSeries(i);
        // A constant channel would leave an empty span, which no axis or percent can use.
        if (low == high && ScaleNumber(low, lo)) {
            low = NumberText(lo - 1);
            high = NumberText(lo + 1);
        }
    }
}

} // namespace yaxes
