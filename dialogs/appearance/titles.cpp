/*
 * Records and restores the titles and legend of a chart, records its time-axis label settings, and
 * converts list items and typed numbers for the dialogs. Each save function narrows the chart's
 * values to the small types of its record, and the matching restore widens them again, so font
 * sizes come back as whole points. The time-axis record has no restore here; RecolourValueLabels
 * and the start-angle conversions work on single parts of it. WholePoints is shared by titles,
 * legend and time axis, for label angles as well as font sizes.
 */
#include "dialogs/appearance/titles.h"

#include "platform/chart/chart2d.h"
#include "platform/typednumber.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace titles {

using chart::AxisId;

namespace {

chart::ChartAxis& axisOf(chart::Chart2D& c, int index)
{
    // Every index other than TitleX and TitleY lands on the Y2 axis, the header and footer
    // included, so callers must sort those out first.
    return c.axis(index == TitleX ? AxisId::X : index == TitleY ? AxisId::Y : AxisId::Y2);
}

const chart::ChartAxis& axisOf(const chart::Chart2D& c, int index)
{
    return c.axis(index == TitleX ? AxisId::X : index == TitleY ? AxisId::Y : AxisId::Y2);
}

bool isAxisTitle(int index) { return index == TitleX || index == TitleY || index == TitleY2; }

// Works on a copy of the record and replaces only the font fields, so text, rotation or border
// values filled in beforehand are kept.
SavedTitle readFont(const chart::ChartFont& f, SavedTitle t)
{
    t.fontName = f.name;
    t.bold = f.bold;
    t.fontSize = WholePoints(f.size);
    t.italic = f.italic;
    return t;
}

chart::ChartFont fontOf(const SavedTitle& t)
{
    return chart::ChartFont{t.fontName, double(t.fontSize), t.bold, t.italic};
}

} // namespace

int16_t WholePoints(double size)
{
    if (!std::isfinite(size))
        return 0;
    // The clamp comes before the cast because converting a double outside the range of int16_t is
    // undefined: 40000 becomes 32767.
    return int16_t(std::clamp(std::nearbyint(size), -32768.0, 32767.0));
}

int16_t BorderTypeOfItem(int item) { return item == 1 ? 4 : item == 2 ? 1 : 0; }

int BorderTypeToIndex(int code) { return code == 1 ? 2 : code == 4 ? 1 : 0; }

TitleState SaveTitleState(const chart::Chart2D& c)
{
    TitleState s;
    for (int i : {int(TitleX), int(TitleY), int(TitleY2)}) {
        const chart::ChartAxis& a = axisOf(c, i);
        SavedTitle t;
        t.text = a.title();
        t.rotation = int16_t(a.titleRotation());
        s[size_t(i)] = readFont(a.titleFont(), t);
    }
    // Whether the header or footer is shown is not recorded; RestoreTitles derives it from the
    // text.
    for (int i : {int(TitleHeader), int(TitleFooter)}) {
        const chart::ChartTitle& h = i == TitleHeader ? c.header() : c.footer();
        SavedTitle t;
        t.text = h.text();
        t.borderType = int16_t(std::clamp(h.borderType(), -32768, 32767));
        t.borderWidth = int16_t(std::clamp(h.borderWidth(), -32768, 32767));
        t.background = h.background();
        t.foreground = h.foreground();
        s[size_t(i)] = readFont(h.font(), t);
    }
    return s;
}

void RestoreTitles(chart::Chart2D& c, const TitleState& s)
{
    // The batch lives until the function returns, so it covers the changes to all five titles.
    chart::ChartBatch batch(c);
    for (int i = 0; i < 5; ++i) {
        const SavedTitle& t = s[size_t(i)];
        if (isAxisTitle(i)) {
            chart::ChartAxis& a = axisOf(c, i);
            a.setTitle(t.text);
            a.setTitleFont(fontOf(t));
            a.setTitleRotation(t.rotation);
            // Axis titles end here; the border, colour and visibility settings below exist only
            // for header and footer.
            continue;
        }
        chart::ChartTitle& h = i == TitleHeader ? c.header() : c.footer();
        h.setShown(!t.text.isEmpty());
        h.setText(t.text);
        h.setFont(fontOf(t));
        h.setBorderType(t.borderType);
        h.setBorderWidth(t.borderWidth);
        h.setBackground(t.background);
        h.setForeground(t.foreground);
    }
}

// ---- legend ----------------------------------------------------------------------------------

int16_t AnchorOfItem(int item)
{
    switch (item) {
    case 0: return chart::LegendNorth;
    case 1: return chart::LegendSouth;
    case 3: return chart::LegendWest;
    // The two directions fall back differently: an unknown item becomes east, while an unknown
    // code in ItemOfAnchor becomes item 0, which is north.
    default: return chart::LegendEast;
    }
}

int ItemOfAnchor(int code)
{
    switch (code) {
    case chart::LegendSouth: return 1;
    case chart::LegendEast: return 2;
    case chart::LegendWest: return 3;
    default: return 0;
    }
}

// Only an invalid or fully transparent colour counts; one with alpha 128 is treated as a plain
// colour.
bool IsSystemColor(const QColor& c) { return !c.isValid() || c.alpha() == 0; }

SavedLegend ReadChartLegend(const chart::Chart2D& c)
{
    const chart::ChartLegend& lg = c.legend();
    SavedLegend s;
    // The legend's codes are clamped before being cut to 16 bits, so an oversized value stops at
    // the limit instead of wrapping to another code.
    s.Anchor = int16_t(std::clamp(lg.anchor(), -32768, 32767));
    s.BackgroundColor = lg.background();
    s.BorderType = int16_t(std::clamp(lg.borderType(), -32768, 32767));
    s.FontBold = lg.font().bold ? -1 : 0;
    s.FontItalic = lg.font().italic ? -1 : 0;
    s.FontName = lg.font().name;
    s.FontSize = WholePoints(lg.font().size);
    s.ForegroundColor = lg.foreground();
    s.IsShowing = lg.isShown() ? -1 : 0;
    s.Orientation = int16_t(std::clamp(lg.orientation(), -32768, 32767));
    s.Text = lg.text();
    s.BorderWidth = int16_t(std::clamp(lg.borderWidth(), -32768, 32767));
    return s;
}

void RestoreLegend(chart::Chart2D& c, const SavedLegend& s)
{
    chart::ChartLegend& lg = c.legend();
    lg.setShown(s.IsShowing == -1);
    lg.setAnchor(s.Anchor);
    lg.setOrientation(s.Orientation);
    lg.setBorderType(s.BorderType);
    lg.setBackground(s.BackgroundColor);
    lg.setForeground(s.ForegroundColor);
    lg.setText(s.Text);
    // Starts from the legend's present font and replaces the four recorded properties, so anything
    // else the font holds is left alone.
    chart::ChartFont f = lg.font();
    f.bold = s.FontBold == -1;
    f.italic = s.FontItalic == -1;
    f.size = s.FontSize;
    f.name = s.FontName;
    lg.setFont(f);
    lg.setBorderWidth(s.BorderWidth);
}

// ---- time-axis labels ------------------------------------------------------------------------

void RecolourValueLabels(chart::Chart2D& c, const QColor& color)
{
    chart::ChartAxis& x = c.axis(AxisId::X);
    // The colours are changed in a separate list, which reaches the chart only through
    // setValueLabels below.
    std::vector<chart::ValueLabel> labels = x.valueLabels();
    for (chart::ValueLabel& l : labels)
        l.color = color;
    x.setValueLabels(std::move(labels));
}

SavedTimeAxis SaveTimeAxisState(const chart::Chart2D& c, int32_t labelSpacing, int32_t tickSpacing)
{
    const chart::ChartAxis& x = c.axis(AxisId::X);
    SavedTimeAxis s;
    s.SavedFontBold = x.font().bold ? -1 : 0;
    s.SavedFontItalic = x.font().italic ? -1 : 0;
    s.SavedFontName = x.font().name;
    // Through four decimals first, so 9.75 and 9.74999999 both come to 10.
    const double size = std::isfinite(x.font().size) ? std::nearbyint(x.font().size * 10000.0) / 10000.0 : 0.0;
    // Settling the decimals first can change the outcome: 9.49999999 becomes 9.5 and then 10,
    // where rounding it directly would give 9.
    s.SavedFontSize = WholePoints(size);
    // The first label speaks for all of them, so differing colours on later labels are not
    // recorded. The count test keeps front() off an empty list.
    s.SavedLabelColor = x.valueLabelCount() > 0 ? x.valueLabels().front().color : QColor(0, 0, 0);
    s.SavedIntervalAuto = x.labelSpacingAutomatic() ? -1 : 0;
    s.SavedLabelAngle = WholePoints(x.labelRotation());
    s.SavedIntervalValue = x.labelSpacing();
    s.SavedLabelSpacing = labelSpacing;
    s.SavedTickSpacing = tickSpacing;
    s.SavedStartAngle = x.polarStart();
    s.SavedReversed = x.isReversed() ? -1 : 0;
    // Kept beside SavedIntervalValue because the two can differ: that one is the interval in
    // effect, this one the stored number.
    s.SavedIntervalStored = x.storedLabelSpacing().value;
    s.SavedClockwise = x.polarClockwise();
    return s;
}

double IndexToStartAngle(int item)
{
    switch (item) {
    case 1: return 90;
    case 2: return 180;
    case 3: return 270;
    default: return 0;
    }
}

int16_t StartAngleToIndex(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    // 89.6 rounds to 90 and gives item 1. Angles are not wrapped round the circle, so -90 gives
    // item 0, not the item for 270.
    const double a = std::nearbyint(angle);
    return a == 90 ? 1 : a == 180 ? 2 : a == 270 ? 3 : 0;
}

double LeadingNumber(const QString& text)
{
    // The longest leading part that reads as a number, read as every number box reads it.
    const QString t = text.trimmed();
    // Tries the whole text first and drops one character at a time from the end: "12ab" and "12a"
    // fail, then "12" gives 12. An empty text skips the loop.
    for (qsizetype n = t.size(); n > 0; --n)
        if (const std::optional<double> v = platform::ReadTypedNumber(QStringView(t).left(n)))
            return *v;
    // This 0 looks the same as a typed 0; a caller that must tell them apart needs WholeNumber,
    // which returns an empty value instead.
    return 0;
}

std::optional<double> WholeNumber(const QString& text) { return platform::ReadTypedNumber(text); }

std::optional<int32_t> WholeInt32(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Rounding comes before the range test, so 2147483647.4 is accepted as 2147483647, while
    // 2147483647.5 rounds up to 2147483648 and is refused.
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return int32_t(r);
}

} // namespace titles
