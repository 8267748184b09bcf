#include "platform/chart/chart2d.h"
#include "recorder/loaders/channeltables.h"
#include "common/language.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/chartsetup/chartdataset.h"

#include <algorithm>
#include <utility>

namespace chartsetup {

void ChannelComboSet(const ChartSetupContext& c, int listIndex)
{
    ChannelCombo& combo = c.state().Combo;
    combo.Clear();
    combo.Add(QStringLiteral("---"), 0);
    const int n = std::clamp<int>(c.D->ChannelCount, 0, kPens);
    for (int ch = 1; ch <= n; ++ch)
        if (PenTakesPart(c.D->PenSettings, ch))
            combo.Add(c.D->ChannelTable[ch].Tag, int16_t(ch)); // as stored, blanks included
    combo.ListIndex = listIndex >= 0 && listIndex < combo.Count() ? listIndex : 0;
    c.host().ComboChanged();
}

void SeriesLabelSet(const ChartSetupContext& c)
{
    chart::Chart2D& trend = *c.Trend;
    chart::ChartBatch batch(trend);
    for (int s = 1; s <= trend.seriesCount(); ++s)
        trend.series(s).setLabel(QString());
    const int n = std::clamp<int>(c.D->ChannelCount, 0, std::min(kPens, trend.seriesCount()));
    for (int ch = 1; ch <= n; ++ch) {
        const QString tag = c.D->ChannelTable[ch].Tag.trimmed();
        c.D->ChannelTable.SetTag(ch, tag); // left-aligned, blank-padded to its field
        trend.series(ch).setLabel(PenTakesPart(c.D->PenSettings, ch) ? tag : QString());
    }
    chart::ChartLegend& legend = trend.legend();
    legend.setAnchor(chart::LegendEast);
    legend.setBorderWidth(2);
    legend.setOrientation(1);
    legend.setShown(false); // the style the loaders apply next decides
}

void SetLegendTexts(const ChartSetupContext& c)
{
    chart::Chart2D& trend = *c.Trend;
    chart::ChartBatch batch(trend);
    for (int s = 1; s <= trend.seriesCount(); ++s)
        trend.series(s).setLabel(QString());
    const int n = std::clamp<int>(c.D->ChannelCount, 0, std::min(kPens, trend.seriesCount()));
    for (int ch = 1; ch <= n; ++ch)
        trend.series(ch).setLabel(PenTakesPart(c.D->PenSettings, ch) ? c.D->ChannelTable[ch].Tag : QString());
}

void TitleLabelSet(const ChartSetupContext& c)
{
    chart::ChartLabel& label = c.Trend->addLabel(QStringLiteral("Title"));
    label.setBatch(true);
    chart::ChartFont font = label.font();
    font.name = UIFontName;
    label.setFont(font);
    label.setText(QString());
    label.setAttachMethod(chart::AttachPixel);
    label.setBorderType(7);
    label.setBorderWidth(2);
    label.setBackground(QColor(240, 255, 255));
    label.setShown(false); // placed and filled by the title placement
    label.setBatch(false);
}

void AlarmPointStyleDefault(AlarmPointStyleTable& table)
{
    for (int level = 1; level <= kAlarmStyleLevels; ++level)
        for (int ch = 1; ch <= kPens; ++ch) {
            AlarmPointStyleEntry& e = table.at(level, ch);
            e.Color = 255; // red
            e.Size = 4;
            e.Symbol = int16_t(level <= 5 ? level + 1 : 10);
        }
}

namespace {

// In the single-scale type the Y axis runs over channel ch's values (its scale texts where it
// has none); in the other types it keeps its range.
void fitToChannel(const ChartSetupContext& c, int ch)
{
    if (c.D->YAxisMode != 0)
        return;
    chart::Chart2D& trend = *c.Trend;
    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    double mx = trend.stats(ch).max;
    double mn = trend.stats(ch).min;
    // A scale text that reads as an unset end (+-1e308) is no range either.
    auto fromText = [](const QString& t, double& v) {
        double x = 0;
        if (yaxes::ScaleNumber(t, x) && std::abs(x) < kHole)
            v = x;
    };
    if (chart::isHole(mx))
        fromText(c.D->PenSettings.ScaleHigh[size_t(ch)], mx);
    if (chart::isHole(mn))
        fromText(c.D->PenSettings.ScaleLow[size_t(ch)], mn);
    // A falling scale's texts (180 .. -20) span the axis from the least up, as a rising one's.
    if (!chart::isHole(mx) && !chart::isHole(mn) && mx < mn)
        std::swap(mx, mn);
    y.setMax(mx);
    y.setMin(mn);
    if (chart::isHole(mx))
        y.setMaxAutomatic(true);
    if (chart::isHole(mn))
        y.setMinAutomatic(true);
}

// The chart shows channel ch alone, fitted to it, with its scale on the Y axis.
void showChannel(const ChartSetupContext& c, int ch)
{
    chart::Chart2D& trend = *c.Trend;
    fitToChannel(c, ch);
    const int n = std::clamp<int>(c.D->ChannelCount, 0, std::min(kPens, trend.seriesCount()));
    for (int s = 1; s <= n; ++s)
        trend.series(s).setDisplay(s == ch ? chart::Show : chart::Exclude);
    yaxes::Y_AxisSet(c, 1, int16_t(ch), 1);
}

} // namespace

void Combo1_Click(const ChartSetupContext& c)
{
    if (c.D->InUpdate == -1)
        return;
    chart::Chart2D& trend = *c.Trend;
    {
        chart::ChartBatch batch(trend);
        if (const int ch = ChosenChannel(*c.D)) {
            showChannel(c, ch);
        } else {
            const int n = std::clamp<int>(c.D->ChannelCount, 0, std::min(kPens, trend.seriesCount()));
            for (int s = 1; s <= n; ++s)
                trend.series(s).setDisplay(chart::Show);
            if (c.D->YAxisMode == 0) {
                chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
                y.setMaxAutomatic(true);
                y.setMinAutomatic(true);
            }
            yaxes::Y_AxisSet(c, 1, 1, 1);
        }
        c.host().StretchMarkerLines();
        c.host().Form_Resize();
    }
}

void KeepChannelChoice(const ChartSetupContext& c)
{
    const int ch = ChosenChannel(*c.D);
    if (!ch)
        return; // every channel is shown, as the rebuild left them
    chart::ChartBatch batch(*c.Trend);
    showChannel(c, ch);
    c.host().StretchMarkerLines();
}

void ApplyZoomYRange(const ChartSetupContext& c, double a, double b, int16_t level)
{
    const double high = std::max(a, b);
    const double low = std::min(a, b);
    chart::ChartAxis& y = c.Trend->axis(chart::AxisId::Y);
    y.setMax(high); // setting a value fixes it
    y.setMin(low);
    if (level == 0 && c.D->YAxisMode == 0) {
        // The whole-data view fits the axis to the data: to the chosen channel's, as the
        // choice itself fits it, when one is chosen.
        y.setMaxAutomatic(true);
        y.setMinAutomatic(true);
        if (const int ch = ChosenChannel(*c.D))
            fitToChannel(c, ch);
    }
    yaxes::Y_AxisSet(c, level, c.D->YAxisChannel[1], 1);
    yaxes::Y_AxisSet(c, level, c.D->YAxisChannel[2], 2);
    c.host().StretchMarkerLines();
}

} // namespace chartsetup
