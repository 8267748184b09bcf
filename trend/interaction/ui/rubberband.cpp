// The rubber band of the trend chart: a left drag selects records (time band), a right drag
// selects values (value band); the release makes the band a new zoom level. Also the press
// gate with the context menus and bar patterns, the move dispatch, and the end of the chart's
// own zoom drag. The band is the chart's overlay, so drawing and erasing never redraw series.
#include "trend/interaction/ui/chartmouse.h"

#include "platform/chart/chart2d.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QLabel>
#include <QCursor>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <exception>

namespace ScrollTM {

namespace {

// Run in place of a new level when the chart's view starts at its first record (X axis minimum not
// above 0).
constexpr int kZoomResetCommand = 2;
constexpr int kBandLevelLimit = 99; // a band never makes level 100
// In this scale type a right press starts no value band, and its moves and release are ignored
// too.
constexpr int kMultiScale = 2;

// Zoom fields edited here: the time axis's state (its window made first).
class ZoomEdit {
public:
    // TimeAxisOf is called for its effect alone: it creates the window's time axis on first use.
    // The reference is bound to the same TimeAxis field that the time axis's TimeRange is built
    // on, so levels written here are the ones SetZoom is asked to show.
    explicit ZoomEdit(frmScrollTime& f) : st_(f.Data().TimeAxis) { trend::TimeAxisOf(f); }
    trend::TimeAxisState* operator->() { return &st_; }
    trend::TimeAxisState& operator*() { return st_; }

private:
    trend::TimeAxisState& st_;
};

// Rounds to the nearest whole record, with halves going to the even one in the default rounding
// mode: 41.6 gives 42 and 2.5 gives 2.
int32_t toRecord(double v) { return int32_t(std::nearbyint(v)); }

void runChartCommand(frmScrollTime& f, int command)
{
    if (const auto& h = frmScrollTime::Hooks().ExecChartCommand)
        h(f, command);
}

void drawMarkLines(frmScrollTime& f)
{
    if (const auto& h = frmScrollTime::Hooks().MarkLineDraw)
        h(f);
}

// The stretching and ending of a band read this stored copy and do not measure again, so the area
// has to be taken at the press.
void measurePlotArea(frmScrollTime& f) { f.Data().PlotArea = f.GetPlotAreaPixels(); }

// The edges count as inside here, while stretching and releasing accept only points strictly
// between them. A press on the edge pixel can therefore start a band, but a drag onto it does not
// move the band's end.
bool inPlot(const PlotAreaBounds& p, int x, int y)
{
    return x >= p.PlotLeft && x <= p.PlotRight && y >= p.PlotTop && y <= p.PlotBottom;
}

bool cursorMode(const TrendWindowData& d) { return d.CursorModeA == -1 || d.CursorModeB == -1; }

void setMarkerShown(chart::Chart2D& c, const char* name, bool shown)
{
    if (chart::ChartMarker* m = c.marker(QString::fromLatin1(name)))
        m->setShown(shown);
}

// Nearest record of the shown channels (never a cursor or calculated line) into Hit*.
void findHit(frmScrollTime& f, int x, int y, int focus)
{
    TrendWindowData& d = f.Data();
    const chart::NearestPoint np = f.TrendChart().nearestPoint(x, y, focus, 1, std::max<int>(1, d.ChannelCount));
    d.HitSeries = np.series;
    d.HitPoint = np.point;
    d.HitDistance = np.distance;
}

// ZoomLimitReached makes later moves show the readout instead of stretching a band, and makes the
// release return early, so the level that was never opened is not taken back.
void refuseAtLimit(frmScrollTime& f, ZoomEdit& z)
{
    z->ZoomLimitReached = -1;
    QApplication::beep();
    f.Data().BandMode = 0;
}

// Sets the corners and their copy together. DrawBand reads only BandInvertRect, so code that moves
// BandRight or BandBottom alone must also copy them to elements 2 and 3.
void bandRect(TrendWindowData& d, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    d.BandLeft = left;
    d.BandTop = top;
    d.BandRight = right;
    d.BandBottom = bottom;
    d.BandInvertRect = {left, top, right, bottom};
}

// Opens the next zoom level at the press already: the level is counted up and its first record
// stored. endTimeBand later fills in the second record and the value range, or counts the level
// down again when the band is too narrow.
void startTimeBand(frmScrollTime& f, int x, int y)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    measurePlotArea(f);
    d.BandMode = 1;
    d.PressX = x;
    d.PressY = y;
    const chart::HitResult hit = t.hitTest(x, y);
    if (hit.region == chart::Elsewhere) {
        // With tracking off, moves are ignored, and the release only turns tracking on again and
        // ends no band.
        d.MouseTrackingOn = 0;
        d.BandMode = 0;
        return;
    }
    if (hit.region == chart::InChartArea)
        d.MouseTrackingOn = -1;
    const PlotAreaBounds& p = d.PlotArea;
    if (!inPlot(p, x, y)) {
        // A left edge of -1 means that there is no band: the move and release handlers act on one
        // only while BandLeft is 0 or more.
        SetBandRect(f, -1, -1, -1, -1);
        d.BandMode = 0;
        return;
    }
    ZoomEdit z(f);
    // A press at level 98 still opens level 99; a press at level 99 is refused.
    if (z->ZoomLevel >= kBandLevelLimit) {
        refuseAtLimit(f, z);
        return;
    }
    // The band starts without extent at the press and spans the plot in the other direction. With
    // swapped axes records run vertically, so it is a horizontal line at the press's y; otherwise
    // it is a vertical one at its x.
    if (t.isSwapped())
        bandRect(d, p.PlotLeft, d.PressY, p.PlotRight, d.PressY);
    else
        bandRect(d, d.PressX, p.PlotTop + 1, d.PressX, p.PlotBottom - 1);
    // The level must be raised before Range is written, or the start would overwrite the first
    // record of the level now shown.
    z->ZoomLevel = int16_t(z->ZoomLevel + 1);
    findHit(f, d.BandLeft, d.BandTop, 1);
    // A point index becomes a record number through RecordXScale: with a scale of 10, point 30 is
    // record 300.
    z->Range(z->ZoomLevel, 1) = z->RecordXScale * d.HitPoint;
    setMarkerShown(t, "x", false);
    DrawBand(f);
    d.ChartSetup.ViewUntouched = 0;
}

// The counterpart of startTimeBand for values: it opens the next level and stores the value under
// the press as its first axis end. endValueBand adds the other end and the records shown, or gives
// the level back.
void startValueBand(frmScrollTime& f, int x, int y)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    d.BandMode = 2;
    d.PressX = x;
    d.PressY = y;
    if (!inPlot(d.PlotArea, x, y)) {
        SetBandRect(f, -1, -1, -1, -1);
        d.BandMode = 0;
        return;
    }
    ZoomEdit z(f);
    if (z->ZoomLevel >= kBandLevelLimit) {
        refuseAtLimit(f, z);
        return;
    }
    measurePlotArea(f);
    const PlotAreaBounds& p = d.PlotArea;
    if (t.isSwapped())
        bandRect(d, d.PressX, p.PlotTop + 1, d.PressX, p.PlotBottom - 1);
    else
        bandRect(d, p.PlotLeft, d.PressY, p.PlotRight, d.PressY);
    z->ZoomLevel = int16_t(z->ZoomLevel + 1);
    findHit(f, d.BandLeft, d.BandTop, 2);
    // Without a series near the press the end is a Hole, which makes endValueBand drop the level.
    z->Axis(z->ZoomLevel, 1) = d.HitSeries > 0 ? t.y(d.HitSeries, d.HitPoint) : chart::Hole;
    setMarkerShown(t, "x", false);
    DrawBand(f);
    d.ChartSetup.ViewUntouched = 0;
}

// A press on a bar within 5 pixels changes its fill: left a random pattern, right the cursor's.
void barPress(frmScrollTime& f, int button, int x, int y)
{
    chart::Chart2D& c = f.BarChart();
    c.setBatch(false);
    const chart::NearestPoint np = c.nearestPoint(x, y, 3);
    const bool near = np.region == chart::InChartArea && np.series >= 1 && np.distance <= 5;
    // The left button needs a real point (index 1 or more); the right button also takes a hit on
    // the series without one.
    if (near && (button == 1 ? np.point >= 1 : button == 2)) {
        chart::ChartSeries& s = c.series(np.series);
        // Starts from the point's own style where it has one, so that only the fill pattern
        // changes.
        chart::PointStyle ps = s.pointStyle(np.point) ? *s.pointStyle(np.point) : chart::PointStyle{};
        // The upper bound is exclusive, so the random pattern is 1 to 17. The right button gives
        // pattern 2 to series 1 and pattern 8 to the others.
        ps.fillPattern = button == 1 ? QRandomGenerator::global()->bounded(1, 18) : np.series == 1 ? 2 : 8;
        s.setPointStyle(np.point, ps);
    }
    c.setBatch(false);
}

// Release of a time band: the records between its ends become the new level, values as shown.
void endTimeBand(frmScrollTime& f, int x, int y)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    const PlotAreaBounds& p = d.PlotArea;
    EraseBand(f);
    if (t.isSwapped()) {
        // A release on or beyond the plot's edge keeps the end from the last move inside it: in a
        // plot from 100 to 500, a drag to 480 released at 520 ends at 480.
        if (p.PlotTop < y && y < p.PlotBottom)
            d.BandBottom = y;
    } else if (p.PlotLeft < x && x < p.PlotRight) {
        d.BandRight = x;
        d.BandBottom = p.PlotBottom - 1;
    }
    d.BandInvertRect[2] = d.BandRight;
    d.BandInvertRect[3] = d.BandBottom;
    DrawBand(f);
    chart::ChartBatch batch(t);
    ZoomEdit z(f);
    // Stays 0 while the level is completed and applied, and goes back to -1 once the chart shows
    // the result.
    z->ZoomIdle = 0;
    const int level = z->ZoomLevel;
    findHit(f, d.BandRight, d.BandBottom, 1);
    z->Range(level, 2) = z->RecordXScale * d.HitPoint;
    // The value axis is stored as it stands, so the new level narrows the records and leaves the
    // values alone.
    z->Axis(level, 1) = t.axis(chart::AxisId::Y).min();
    z->Axis(level, 2) = t.axis(chart::AxisId::Y).max();
    // A drag towards earlier records stores its ends in reverse: 300 then 120 becomes 120 to 300.
    // The width test below relies on this order.
    if (z->Range(level, 1) > z->Range(level, 2))
        std::swap(z->Range(level, 1), z->Range(level, 2));
    // The ends must lie at least 2 records apart: 120 to 122 zooms, 120 to 121 does not. A plain
    // click ends here too, and the level opened at the press is taken back, for instance from 4 to
    // 3.
    if (z->Range(level, 2) - z->Range(level, 1) < 2) {
        z->ZoomLevel = int16_t(level - 1);
        EraseBand(f);
    } else {
        setMarkerShown(t, "x", false);
        EraseBand(f); // the zoomed chart is drawn without it
        f.SetZoom(level); // which enables zoom back and reset
    }
    setMarkerShown(t, "x", true);
    d.BandMode = 0;
    z->ZoomIdle = -1;
}

// Release of a value band: the values between its ends become the new level, records as shown.
void endValueBand(frmScrollTime& f, int x, int y)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    const PlotAreaBounds& p = d.PlotArea;
    EraseBand(f);
    if (t.isSwapped()) {
        if (p.PlotLeft < x && x < p.PlotRight) {
            d.BandRight = x;
            d.BandBottom = p.PlotBottom - 1;
        }
    } else if (p.PlotTop < y && y < p.PlotBottom) {
        d.BandBottom = y;
    }
    // The copy must follow the corners before DrawBand, which would otherwise paint the end of the
    // last move.
    d.BandInvertRect[2] = d.BandRight;
    d.BandInvertRect[3] = d.BandBottom;
    DrawBand(f);
    {
        chart::ChartBatch batch(t);
        ZoomEdit z(f);
        const int level = z->ZoomLevel;
        findHit(f, d.BandRight, d.BandBottom, 2);
        z->Axis(level, 2) = d.HitSeries > 0 ? t.y(d.HitSeries, d.HitPoint) : chart::Hole;
        const chart::ChartAxis& ax = t.axis(chart::AxisId::X);
        // The X axis counts from one less than the record number, so an axis from 99 to 199 is
        // stored as records 100 to 200.
        z->Range(level, 1) = toRecord(ax.min() + 1);
        z->Range(level, 2) = toRecord(ax.max() + 1);
        // Ends on equal values, or an end without a point, give no value range.
        const double a = z->Axis(level, 1), b = z->Axis(level, 2);
        if (a == b || chart::isHole(a) || chart::isHole(b)) {
            z->ZoomLevel = int16_t(level - 1);
            EraseBand(f);
        } else {
            EraseBand(f);
            f.SetZoom(level);
        }
        setMarkerShown(t, "Y", false);
        setMarkerShown(t, "x", true);
        d.BandMode = 0;
        f.Form_Resize();
    }
}

} // namespace

void SetBandRect(frmScrollTime& f, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    bandRect(f.Data(), left, top, right, bottom);
}

// Draws nothing while the left edge is negative. The corners are sorted because a drag may run
// left or up: {300, 51, 120, 399} is drawn from (120, 51) to (300, 399). QRect includes both
// corner points, so a band without extent still shows as a line one pixel wide.
void DrawBand(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    const auto& r = d.BandInvertRect;
    if (r[0] < 0)
        return;
    f.TrendChart().setBand(QRect(QPoint(std::min(r[0], r[2]), std::min(r[1], r[3])),
                                 QPoint(std::max(r[0], r[2]), std::max(r[1], r[3]))));
}

void EraseBand(frmScrollTime& f) { f.TrendChart().clearBand(); }

// Serves the time band in normal orientation and the value band with swapped axes. BandLeft and
// BandTop stay untouched, as the press is the fixed end. A pointer above or below the plot changes
// nothing; one beyond its left or right edge keeps the last x.
void StretchBandHorizontally(frmScrollTime& f, int32_t x, int32_t y)
{
    TrendWindowData& d = f.Data();
    const PlotAreaBounds& p = d.PlotArea;
    if (!(p.PlotTop < y && y < p.PlotBottom))
        return;
    if (p.PlotLeft < x && x < p.PlotRight)
        d.BandRight = x;
    d.BandBottom = p.PlotBottom - 1;
    d.BandInvertRect[2] = d.BandRight;
    d.BandInvertRect[3] = d.BandBottom;
}

// The same with the directions exchanged: the time band with swapped axes and the value band in
// normal orientation. Only y follows the pointer, and the right edge is held at the plot's side.
void StretchBandVertically(frmScrollTime& f, int32_t x, int32_t y)
{
    TrendWindowData& d = f.Data();
    const PlotAreaBounds& p = d.PlotArea;
    if (!(p.PlotLeft < x && x < p.PlotRight))
        return;
    if (p.PlotTop < y && y < p.PlotBottom)
        d.BandBottom = y;
    d.BandRight = p.PlotRight - 1;
    d.BandInvertRect[2] = d.BandRight;
    d.BandInvertRect[3] = d.BandBottom;
}

// Erasing alone would not be enough: with BandLeft still 0 or more, the next move with a button
// held would draw the band again.
void ClearRubberBand(frmScrollTime& f)
{
    SetBandRect(f, -1, -1, -1, -1);
    EraseBand(f);
}

// A right press first passes the menu gate, which may open a context menu and end the press. What
// remains goes to barPress for chart 1 or starts a band in chart 0, unless cursor mode, a polar
// chart or the multi-scale display rules that out. Nothing starts while a chart action or an
// action tool is active.
void ChartMouseDown(frmScrollTime& f, int index, int button, int x, int y)
{
    TrendWindowData& d = f.Data();
    if (d.ChartActionBusy == -1 || d.ActionToolActive == -1)
        return;
    try {
        chart::Chart2D& c = index == 1 ? f.BarChart() : f.TrendChart();
        if (button == 2) {
            d.MouseTrackingOn = -1;
            d.PressX = x;
            d.PressY = y;
            const chart::HitResult hit = c.hitTest(x, y);
            if (index == 1 && hit.region == chart::InChartArea) {
                const QRect a = c.chartAreaRect();
                using chart::Side;
                // The bar chart's plot edges in pixels: the chart area less its insets, with the
                // border also taken off at the right and bottom. A left of 10, a width of 400, a
                // right inset of 20 and a border of 2 put the right edge at 388.
                const int l = a.left() + c.plotInset(Side::Left), t = a.top() + c.plotInset(Side::Top);
                const int r = a.left() + a.width() - c.plotInset(Side::Right) - c.borderWidth();
                const int b = a.top() + a.height() - c.plotInset(Side::Bottom) - c.borderWidth();
                if (!(x >= l && x <= r && y >= t && y <= b)) {
                    f.ShowChartMenu(1);
                    return;
                }
            } else if (index == 0 && hit.region == chart::InChartArea && d.BandMode == 0) {
                measurePlotArea(f);
                if (!inPlot(d.PlotArea, x, y)) {
                    SetBandRect(f, -1, -1, -1, -1);
                    f.ShowChartMenu(0);
                    return;
                }
            } else if (hit.region == chart::Elsewhere) {
                f.ShowChartMenu(int16_t(index));
                return;
            }
        }
        if (index == 1) {
            barPress(f, button, x, y);
            return;
        }
        chart::Chart2D& t = f.TrendChart();
        if (button == 2 && cursorMode(d)) {
            // The right button never places a cursor: the crosshair, drawn as the cursor's line,
            // is not left standing where it pressed (the next move brings it back).
            setMarkerShown(t, "X", false);
            return;
        }
        if (cursorMode(d) || t.chartType() == chart::Polar
            || (button == 2 && d.MultiScaleTable.ScaleType == kMultiScale))
            return;
        // Each button is refused while the other one's band is open, since both kinds share the
        // same corners and the same newly opened level.
        if (button == 1 && d.ChartDoubleClicked == 0 && d.BandMode != 2)
            startTimeBand(f, x, y);
        else if (button == 2 && d.ChartDoubleClicked == 0 && d.BandMode != 1)
            startValueBand(f, x, y);
    } catch (const std::exception&) {
        // A press the chart cannot serve starts nothing.
    }
}

// Without a button the move feeds the readout; with one it stretches the open band. The bar chart
// has its own readout and no bands, so it leaves early.
void ChartMouseMove(frmScrollTime& f, int index, int buttons, int x, int y)
{
    TrendWindowData& d = f.Data();
    if (d.MouseTrackingOn == 0 || d.ChartActionBusy == -1)
        return;
    try {
        if (f.Commentset)
            f.Commentset->clear();
        if (d.ActionToolActive == -1)
            return;
        chart::ChartWidget* w = f.Chart2D1[size_t(index == 1 ? 1 : 0)];
        TrackHover(f, w->mapToGlobal(QPoint(x, y)));
        if (buttons == 0)
            drawMarkLines(f);
        QString date, time;
        int32_t point = 0;
        if (index == 1) {
            BarValueBranch(f, x, y);
            HoverTimerStep(f, date, time, point, x, y);
            return;
        }
        chart::Chart2D& t = f.TrendChart();
        if (buttons == 2 && d.MultiScaleTable.ScaleType == kMultiScale)
            return;
        if (buttons == 0 || d.TimeAxis.ZoomLimitReached == -1) {
            // Once a press was refused at the level limit, a move with the button held is treated
            // as a plain hover.
            time = TrendReadoutBranch(f, x, y, date, point);
        } else if ((buttons & 1) && d.BandLeft >= 0 && d.ChartDoubleClicked == 0) {
            if (cursorMode(d) || t.chartType() == chart::Polar)
                return;
            // The old band goes first, then the corners move, then DrawBand paints from them. The
            // buttons are bits, so with both held (3) the left button's branch is taken.
            EraseBand(f);
            if (t.isSwapped())
                StretchBandVertically(f, x, y);
            else
                StretchBandHorizontally(f, x, y);
            DrawBand(f);
        } else if ((buttons & 2) && d.BandLeft >= 0 && d.ChartDoubleClicked == 0) {
            EraseBand(f);
            if (t.isSwapped())
                StretchBandHorizontally(f, x, y);
            else
                StretchBandVertically(f, x, y);
            DrawBand(f);
        }
        HoverTimerStep(f, date, time, point, x, y);
    } catch (const std::exception&) {
        // A move the chart cannot serve leaves the readout as it was.
    }
}

// Completes the band that ChartMouseDown opened. The guards repeat those of the press, so a
// release whose press could start nothing changes no zoom level.
void ChartMouseUp(frmScrollTime& f, int index, int button, int x, int y)
{
    TrendWindowData& d = f.Data();
    if (d.MouseTrackingOn == 0) {
        d.MouseTrackingOn = -1;
        return;
    }
    chart::Chart2D& t = f.TrendChart();
    if (d.ChartActionBusy == -1 || index == 1 || d.ActionToolActive == -1 || t.chartType() == chart::Polar
        || d.TimeAxis.ZoomLimitReached == -1 || cursorMode(d)
        || (button == 2 && d.MultiScaleTable.ScaleType == kMultiScale))
        return;
    try {
        // Only one band at a time: a release of the other band's button ends nothing.
        if (button == 1 && d.BandLeft >= 0 && d.ChartDoubleClicked == 0) {
            if (d.BandMode != 2)
                endTimeBand(f, x, y);
        } else if (button == 2 && d.BandLeft >= 0 && d.ChartDoubleClicked == 0) {
            if (d.BandMode != 1)
                endValueBand(f, x, y);
        } else {
            // Reached after a double click or when no band exists. Clearing the flag here lets the
            // next press start a band again.
            d.ChartDoubleClicked = 0;
        }
        drawMarkLines(f);
        if (d.MultiScaleTable.ScaleType == kMultiScale)
            if (const auto& h = frmScrollTime::Hooks().RedrawMultiScale)
                h(f);
    } catch (const std::exception&) {
        t.refresh();
    }
}

// Makes the view left by the chart's own zoom drag into a level of the window, so that zoom back
// can leave it. This applies to chart 0 only, and only when a move with the left button is mapped
// to zooming.
void ChartActionEnd(frmScrollTime& f, int index)
{
    TrendWindowData& d = f.Data();
    try {
        chart::Chart2D& t = f.TrendChart();
        if (index == 0 && !t.actionMaps().empty()
            && t.actionFor(chart::MsgMouseMove, 1, 0) == chart::ActZoomUpdate) {
            ZoomEdit z(f);
            z->ZoomIdle = 0;
            const chart::ChartAxis& ax = t.axis(chart::AxisId::X);
            // A view starting after the first record becomes a new level; one starting at 0 or
            // below runs the reset command instead.
            if (ax.min() > 0) {
                chart::ChartBatch batch(t);
                const chart::ChartAxis& ay = t.axis(chart::AxisId::Y);
                // Chart X values are record numbers less one.
                const int level = z->PushLevel(toRecord(ax.min() + 1), toRecord(ax.max() + 1), ay.min(), ay.max());
                f.SetZoom(level);
            } else {
                runChartCommand(f, kZoomResetCommand);
            }
            z->ZoomIdle = -1;
        }
    } catch (const std::exception&) {
        // The drag's view stays as the chart left it.
    }
    // Stands after the try block so that it also runs when the chart throws. If the flag stayed at
    // -1, the press, move and release handlers would all keep returning early.
    d.ChartActionBusy = 0;
}

// Brings the zoom levels in line with the view the chart has after a reset: it returns to a level
// with the same records, pushes a new one when none matches, or runs the reset command when the
// view starts at the first record.
void ChartViewReset(frmScrollTime& f, int index)
{
    try {
        chart::Chart2D& t = f.TrendChart();
        if (index != 0 || t.chartType() == chart::Polar)
            return; // the bars and the circle keep their labels whatever their ranges
        ZoomEdit z(f);
        const chart::ChartAxis& ax = t.axis(chart::AxisId::X);
        const int32_t first = toRecord(ax.min() + 1), last = toRecord(ax.max() + 1);
        int level = -1;
        // Searches from the current level down, so the deepest match wins. Only records are
        // compared: an axis from 99 to 199 matches a level holding 100 to 200, whatever its
        // values.
        for (int L = z->ZoomLevel; L >= 0 && level < 0; --L)
            if (z->Range(L, 1) == first && z->Range(L, 2) == last)
                level = L;
        z->ZoomIdle = 0;
        if (level >= 0) {
            f.SetZoom(level);
        } else if (ax.min() > 0) {
            const chart::ChartAxis& ay = t.axis(chart::AxisId::Y);
            chart::ChartBatch batch(t);
            f.SetZoom(z->PushLevel(first, last, ay.min(), ay.max()));
        } else {
            runChartCommand(f, kZoomResetCommand);
        }
        z->ZoomIdle = -1;
    } catch (const std::exception&) {
        // The chart keeps the view the reset gave it.
    }
}

} // namespace ScrollTM
