#include "trend/window/marklines.h"

#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"

#include <cmath>

namespace ScrollTM {

namespace {

QString twoDigits(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

bool numberOf(const QString& text, double& v) { return platform::valuetext::parseNumber(text, v); }

// Record index (0-based) of a stroke's first point: its date-time text and milliseconds.
std::optional<int32_t> indexOf(const recorder::MarkPointRecord& p, const etc::SampleTimeBase& tb)
{
    // The text was written in the recorder locale's date order (GeneralDateText).
    const std::optional<etc::RecorderSeconds> parsed = etc::ParseDateTime(p.XText);
    if (!parsed)
        return std::nullopt;
    const etc::RecorderSeconds s = *parsed;
    const int64_t sod = ((s % 86400) + 86400) % 86400;
    const recorder::RecorderLocale& loc = recorder::locale();
    const QString date = etc::FormatDatePattern(s - sod, loc.longDateFormat);
    const QString time = twoDigits(sod / 3600) + loc.timeSep + twoDigits(sod / 60 % 60) + loc.timeSep + twoDigits(sod % 60);
    bool ok = false;
    const int msec = p.SubSecondText.toInt(&ok);
    const int32_t r = etc::GetSampleIndex(date, time, int16_t(ok ? std::clamp(msec, -32768, 32767) : 0), tb);
    if (r < 0)
        return std::nullopt;
    return r;
}

} // namespace

std::optional<QColor> MarkColor(int index)
{
    static const QColor table[16] = {{0, 0, 0},       {255, 0, 0},     {0, 128, 0},     {128, 64, 0},
                                     {0, 0, 255},     {192, 0, 255},   {0, 128, 255},   {192, 192, 192},
                                     {255, 168, 128}, {255, 0, 255},   {0, 255, 0},     {255, 255, 0},
                                     {128, 128, 128}, {255, 192, 0},   {0, 255, 255},   {255, 255, 255}};
    if (index < 0 || index > 15)
        return std::nullopt;
    return table[index];
}

std::vector<chart::OverlayStroke> MarkStrokeLines(const TrendWindowData& d, const chart::Chart2D& trend)
{
    std::vector<chart::OverlayStroke> out;
    const recorder::MarkStrokeTable& marks = d.BinaryLoad.MarkStrokes;
    if (d.MarkTable.MarkCount == 0 || marks.MarkCount == 0 || trend.chartType() == chart::Polar)
        return out;

    // The marks stand in thousandths of channel 1's scale at load, measured from the value
    // span's start edge: the top in the horizontal direction, the left in the vertical one. An
    // axis in percent of each pen's scale (double or multi scales, and a window of marks alone,
    // whose set-up leaves that mode with no channel to draw) carries that scale as 0 to 100.
    // They are placed on the Y axis as it stands, so they keep their values when the axis is
    // zoomed or set; with the axis on their own scale that is thousandths of the plot's span.
    double markLow = d.MarkTable.ScaleLow1, markHigh = d.MarkTable.ScaleHigh1;
    if (d.MultiScaleTable.ScaleType != 0) {
        double penLow = 0, penHigh = 0;
        if (!numberOf(d.PenSettings.ScaleLow[1], penLow) || !numberOf(d.PenSettings.ScaleHigh[1], penHigh) ||
            !(penHigh != penLow))
            return out;
    }
    if (d.MultiScaleTable.ScaleType != 0 || d.YAxisMode != 0) {
        markLow = 0;
        markHigh = 100;
    }
    const double axisLow = trend.axis(chart::AxisId::Y).min(), axisHigh = trend.axis(chart::AxisId::Y).max();
    const double xMin = trend.axis(chart::AxisId::X).min();
    if (!(markHigh != markLow) || !(axisHigh != axisLow))
        return out; // no value span: nothing can be placed
    const bool vertical = trend.isSwapped();
    const QRect plot = trend.plotRect();
    const double T = vertical ? plot.height() : plot.width();
    const double V = vertical ? plot.width() : plot.height();
    const double tStart = vertical ? plot.top() : plot.left();
    const double vStart = vertical ? plot.left() : plot.top();
    // Pixels from vStart: where the mark scale's start edge lies on the axis, and per thousandth.
    const double off = (vertical ? markLow - axisLow : axisHigh - markHigh) * V / (axisHigh - axisLow);
    const int level = std::clamp<int>(d.TimeAxis.ZoomLevel, 0, kZoomLevels);
    const double span = double(d.TimeAxis.Range(level, 2)) - d.TimeAxis.Range(level, 1);
    if (span == 0)
        return out;
    const double pxRec = T / span;
    const double k = (markHigh - markLow) / (axisHigh - axisLow) * V / 1000.0;
    const etc::SampleTimeBase tb{d.SampleInterval, d.StartTime, d.StartMsec};

    double t = tStart + T;
    const size_t files = std::min<size_t>(size_t(std::max(marks.FileCount, 0)), marks.Files.size() - 1);
    for (size_t i = 1; i <= files && i < marks.Files.size(); ++i) {
        const std::vector<recorder::MarkStroke>& strokes = marks.Files[i];
        // The last stroke is the empty slot of the next one.
        for (size_t g = 0; g + 1 < strokes.size(); ++g) {
            const recorder::MarkStroke& pts = strokes[g];
            if (pts.empty())
                continue;
            chart::OverlayStroke line;
            line.color = MarkColor(pts[0].ColorIndex).value_or(QColor(0, 0, 0));
            line.width = pts[0].PenWidth;
            bool down = false;
            auto flush = [&] {
                if (line.points.size() >= 2)
                    out.push_back(line);
                line.points.clear();
            };
            for (size_t p = 0; p < pts.size(); ++p) {
                double back = 0;
                if (p > 0 && numberOf(pts[p].XText, back)) {
                    t += vertical ? back * pxRec : -back * pxRec;
                } else if (const std::optional<int32_t> r = indexOf(pts[p], tb)) {
                    t = vertical ? t - *r * pxRec + xMin * pxRec : tStart + *r * pxRec - xMin * pxRec;
                }
                double y = 0;
                if (!numberOf(pts[p].YText, y))
                    continue; // a point that cannot be placed is skipped
                const double v = y * k + vStart + off;
                const long tp = std::lround(std::nearbyint(t)), vp = std::lround(std::nearbyint(v));
                const bool inside = tp >= tStart && tp <= tStart + T && vp >= vStart && vp <= vStart + V;
                if (!inside) {
                    down = false;
                    flush();
                    continue;
                }
                if (!down)
                    flush();
                line.points << (vertical ? QPoint(int(vp), int(tp)) : QPoint(int(tp), int(vp)));
                down = true;
            }
            flush();
            if (vertical)
                t = tStart + T;
        }
    }
    return out;
}

void MarkLineDraw(const TrendWindowData& d, chart::Chart2D& trend) { trend.setMarkLines(MarkStrokeLines(d, trend)); }

} // namespace ScrollTM
