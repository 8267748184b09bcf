/*
 * Carries pen settings from dialog rows into the window's pen table, and works out from the
 * channel table, the pens or the data grid how scales and channel values are written. The
 * functions share the window data and keep no state of their own. Both format derivations from the
 * channel table read FormatCode, so it must be set before they run. ChannelFormatsFromPens and
 * ChannelFormsFromValues both write ChannelFormatCode, so the later call wins for a channel both
 * can tell. The cursor-line stretch stands apart and touches only the chart.
 */
#include "trend/window/penstore.h"

#include "common/language.h"
#include "platform/grid/recordstore.h"
#include "platform/grid/valuetext.h"
#include "recorder/time/valueformat.h"

#include <algorithm>
#include <array>

namespace {

// A cell's number: the user's decimal separator or a point.
bool cellNumber(const QString& text, double& out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // With a comma as separator, "1,5" becomes "1.5" before the conversion, which takes only a
    // point; a typed "1.5" passes unchanged.
    if (DecimalSepCode != '.')
        t.replace(QChar(DecimalSepCode), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

} // namespace

namespace ScrollTM {

void StorePenRows(TrendWindowData& d, const std::vector<PenGridRow>& rows)
{
    PenSettingsRecord& p = d.PenSettings;
    const int n = std::min<int>(int(rows.size()), kPenCount);
    for (int i = 1; i <= n; ++i) {
        const PenGridRow& r = rows[size_t(i - 1)];
        const auto k = size_t(i);
        p.PenOn[k] = r.On;
        p.SourceA[k] = r.SourceA;
        p.Operator[k] = r.Operator;
        p.SourceB[k] = r.SourceB;
        double c = 0;
        // The constant is overwritten even when its cell is empty, unlike the scale and decimals
        // below.
        p.Constant[k] = cellNumber(r.Constant, c) ? c : 0;
        if (!r.ScaleLow.isEmpty())
            p.ScaleLow[k] = r.ScaleLow;
        if (!r.ScaleHigh.isEmpty())
            p.ScaleHigh[k] = r.ScaleHigh;
        double dec = 0;
        // Clamped before the cast, since converting a double outside int16_t's range is undefined:
        // 40000 is stored as 32767.
        if (!r.Decimals.isEmpty() && cellNumber(r.Decimals, dec))
            p.Decimals[k] = int16_t(std::clamp(std::nearbyint(dec), -32768.0, 32767.0));
    }
}

bool ExponentScale(int32_t valueKind, const QString& low, const QString& high)
{
    const QChar sep(char16_t(DecimalSepCode > 0 ? DecimalSepCode : '.'));
    auto exponentEnd = [&sep](const QString& text) {
        double v = 0;
        return text.contains(u'E', Qt::CaseInsensitive) && platform::valuetext::parseNumber(text, v, sep)
               && v >= -kExponentScaleLimit && v <= kExponentScaleLimit;
    };
    return valueKind == 1 || exponentEnd(low) || exponentEnd(high);
}

void ValueKindsFromFormats(TrendWindowData& d)
{
    for (int p = 1; p <= kPenCount; ++p) {
        const int16_t code = d.ChannelTable[p].FormatCode;
        d.PenSettings.ValueKind[size_t(p)] = etc::ExponentFormCode(code) ? 1 : 0;
    }
}

void ChannelFormatsFromPens(TrendWindowData& d)
{
    const PenSettingsRecord& p = d.PenSettings;
    std::array<int, kPenCount + 1> from{}; // by channel: the pen whose format it takes
    for (int q = 1; q <= kPenCount; ++q) {
        const auto k = size_t(q);
        const int a = p.SourceA[k];
        // Only an unaltered channel counts: a source B or a nonzero constant makes the pen's
        // format that of a computed value. Whether the pen is on plays no part.
        if (a < 1 || a > kPenCount || p.SourceB[k] >= 1 || p.Constant[k] != 0)
            continue;
        // If pens 2, 5 and 7 all show channel 5, pen 2 enters first, pen 5 replaces it and pen 7
        // changes nothing.
        if (from[size_t(a)] == 0 || q == a)
            from[size_t(a)] = q;
    }
    for (int c = 1; c <= kPenCount; ++c)
        if (from[size_t(c)] > 0)
            d.ChannelTable[c].ChannelFormatCode = d.ChannelTable[from[size_t(c)]].FormatCode;
}

void ChannelFormsFromValues(TrendWindowData& d)
{
    using platform::RecordCell;
    const platform::RecordStore& grid = d.vaSpread1;
    const int channels = std::min<int>(d.SourceChannelCount, kPenCount);
    const int rows = grid.MaxRows();
    for (int c = 1; c <= channels; ++c) {
        recorder::ChannelEntry& e = d.ChannelTable[c];
        for (int r = 1; r <= rows; ++r) {
            // Channel c's values stand in column 2c, so channel 3 is read from column 6.
            const RecordCell cell = grid.ValueCell(2 * c, r);
            if (cell.kind() == RecordCell::Empty || cell.kind() == RecordCell::Status)
                continue;
            // A sample word with 2 decimals gives code 3; 0 stands for a form that is not
            // exponent.
            e.ChannelFormatCode = cell.kind() == RecordCell::SampleWord ? int16_t(cell.decimals() + 1) : int16_t(0);
            e.ValueDecimals = cell.kind() == RecordCell::Float ? etc::kSingleDigits : etc::kPenDecimals;
            break;
        }
    }
}

} // namespace ScrollTM

namespace etc {

void StretchMarkerLines(chart::Chart2D& trend, int channelCount)
{
    using chart::AxisId;
    chart::ChartBatch batch(trend);
    trend.layout();
    // Taken once, after the layout and before any point moves, so both lines get the same ends.
    const double ymin = trend.axis(AxisId::Y).min(), ymax = trend.axis(AxisId::Y).max();
    const bool polar = trend.chartType() == chart::Polar;
    for (int c = 1; c <= 2; ++c) {
        const int s = channelCount + c;
        if (s > trend.seriesCount())
            continue;
        chart::ChartSeries& line = trend.series(s);
        if (line.pointCount() < 2)
            line.setPointCount(2);
        // Only the first point's X moves, to the centre; the second keeps its X and with it the
        // cursor's angle.
        if (polar) {
            line.setX(1, trend.axis(AxisId::X).min());
            line.setY(1, ymin);
        } else {
            line.setY(1, ymin);
        }
        line.setY(2, ymax);
    }
}

} // namespace etc
