#include "trend/interaction/cursorvalues.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/polardata.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <cmath>

namespace cursors {

namespace {

constexpr int kRevolution = 360;
constexpr int kMissingText = 179;

QString two(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The decimals the number a text reads as takes written without an exponent (1.5E-05 six, 2.125
// three), counted from the number, not from the characters of its text; 0 for a text that is no
// number.
int decimalsOfNumber(const QString& t)
{
    double v = 0;
    return IsNumber(t, &v) ? platform::valuetext::plainDecimals(v, 15) : 0;
}

} // namespace

QString SpanText(int64_t records, int32_t intervalMs, const QString& dayText)
{
    const QChar ts = recorder::locale().timeSep;
    records = records < 0 ? -records : records;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, ms = 0;
    if (intervalMs < 1000) {
        const int64_t total = records * int64_t(std::max(0, intervalMs));
        days = total / 86400000;
        hours = total % 86400000 / 3600000;
        minutes = total % 3600000 / 60000;
        seconds = total % 60000 / 1000;
        ms = total % 1000;
    } else {
        const int64_t perRecord = int64_t(std::nearbyint(intervalMs / 1000.0));
        const int64_t total = records * perRecord;
        days = total / 86400;
        hours = total % 86400 / 3600;
        minutes = total % 3600 / 60;
        seconds = total % 60;
    }
    QString fraction;
    if (ms > 0) {
        // The locale's text of ms / 1000 from its separator on (0.25 -> ".25").
        const QString t = platform::valuetext::generalText(ms / 1000.0, recorder::locale().decimalSep);
        const qsizetype i = t.lastIndexOf(recorder::locale().decimalSep);
        if (i >= 0)
            fraction = t.mid(i);
    }
    QString text = two(hours) + ts + two(minutes) + ts + two(seconds) + fraction;
    if (days > 0)
        text = QString::number(days) + dayText + u' ' + text;
    return text;
}

int DiffDecimals(const QString& a, const QString& b)
{
    return platform::valuetext::valueDecimals(std::max(decimalsOfNumber(a), decimalsOfNumber(b)));
}

QString GetDiffFormat(const QString& a, const QString& b)
{
    static const char* patterns[] = {"#######0", "#####0.0", "####0.00", "###0.000", "##0.0000"};
    const int d = DiffDecimals(a, b);
    return d <= 4 ? QString::fromLatin1(patterns[d]) : QStringLiteral("##0.") + QString(d, u'0');
}

int32_t SampleIndex(const chart::Chart2D& trend, int32_t index)
{
    if (trend.chartType() == chart::Polar)
        return index - 1;
    const double x = trend.x(1, index);
    if (chart::isHole(x))
        return index - 1; // beyond the series: the record it would be
    return int32_t(std::nearbyint(x));
}

int32_t SeriesPoint(const chart::Chart2D& trend, int32_t index)
{
    if (trend.chartType() == chart::Polar)
        return index <= 0 ? 0 : (index - 1) % kRevolution + 1;
    return index;
}

bool InAlarm(const TrendWindowData& d, int ch, int32_t record, int levels)
{
    const recorder::AlarmStates& a = d.AlarmStates;
    if (ch < 1 || ch > a.Channels() || record < 1 || record > a.Records())
        return false;
    return a.any(ch, record, std::min(levels, a.Levels()));
}

bool IsNumber(const QString& text, double* value)
{
    double v = 0;
    const bool ok = platform::valuetext::parseNumber(text.trimmed(), v, recorder::locale().decimalSep);
    if (ok && value)
        *value = v;
    return ok;
}

double PlottedValue(const TrendWindowData& d, const chart::Chart2D& trend, int ch, int32_t index)
{
    // In circular display the window's own channel series hold its shown revolution; a record
    // of another revolution (a cursor placed before the display turned to this one) is read
    // from the folded values of its own revolution.
    const ScrollTM::PolarDataTable& pd = d.PolarData;
    const int32_t turn = index >= 1 ? (index - 1) / kRevolution + 1 : 0;
    if (trend.chartType() != chart::Polar || turn == d.CurrentTurn)
        return trend.y(ch, SeriesPoint(trend, index));
    if (ch >= 1 && ch <= pd.Channels && turn >= 1 && turn <= pd.Turns)
        return pd.At(ch, turn, SeriesPoint(trend, index));
    return chart::Hole;
}

double CursorValue(const TrendWindowData& d, const chart::Chart2D& trend, int16_t w, int ch, int32_t index)
{
    const double v = PlottedValue(d, trend, ch, index);
    if (chart::isHole(v))
        return v;
    // A record of a revolution not shown has only its plotted point.
    const bool shownTurn = trend.chartType() != chart::Polar || (index >= 1 && (index - 1) / kRevolution + 1 == d.CurrentTurn);
    return shownTurn ? etc::PenPointValue(d, trend, ch, SeriesPoint(trend, index), v, int16_t(ch), w)
                     : etc::PercentToValue(v, int16_t(ch), w);
}

CursorCell ValueAt(const TrendWindowData& d, const chart::Chart2D& trend, int16_t w, int ch, int32_t index, int levels)
{
    CursorCell cell;
    cell.inAlarm = InAlarm(d, ch, index, levels);
    const double value = CursorValue(d, trend, w, ch, index);
    if (!chart::isHole(value)) {
        const int16_t code = d.ChannelTable[std::clamp(ch, 1, 372)].FormatCode;
        cell.text = etc::FormatValueText(value, code);
        cell.number = true;
        return cell;
    }
    // A position beyond the records (a reload with fewer) has no status word either.
    if (index >= 1 && index <= d.RecordCount)
        cell.text = etc::GetValueStatusText(w, index, int16_t(ch));
    if (cell.text.isEmpty())
        cell.text = Common::GetLangText(kMissingText).trimmed();
    return cell;
}

QString DiffText(const QString& a, const QString& b, int16_t formatCode, bool& negative)
{
    negative = false;
    double x = 0, y = 0;
    if (!IsNumber(a, &x) || !IsNumber(b, &y))
        return QString();
    const double diff = x - y;
    QString text;
    if (formatCode != 0)
        text = etc::FormatValueText(diff, formatCode);
    else {
        // The decimals of the numbers read back from the cells: trailing zeros of a cell do not
        // count.
        namespace vt = platform::valuetext;
        const int decimals = vt::valueDecimals(std::max(vt::plainDecimals(x, 15), vt::plainDecimals(y, 15)));
        text = vt::fixedText(diff, decimals, recorder::locale().decimalSep);
    }
    double shown = 0;
    negative = IsNumber(text, &shown) ? shown < 0 : diff < 0;
    return text;
}

} // namespace cursors
