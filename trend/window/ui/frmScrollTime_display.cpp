// The trend window's display modes: horizontal, swapped axes and circular, the switch between
// them, and the window's members of the circular display.
#include "trend/window/ui/frmScrollTime.h"

#include "common/ui/frmSplash.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/circular.h"
#include "trend/window/penstore.h"
#include "trend/window/trendbackup.h"

#include <QScrollBar>

namespace {

// The switch's busy window (label only) goes away on every way out.
class BusyWindowScope {
public:
    explicit BusyWindowScope(int16_t w) : w_(w) { etc::ShowBusyWindow(-1, w_, 0, 0); }
    ~BusyWindowScope() { etc::ShowBusyWindow(0, w_, 0, 0); }
    // A copy would take the busy window away a first time while the switch is still running.
    BusyWindowScope(const BusyWindowScope&) = delete;
    BusyWindowScope& operator=(const BusyWindowScope&) = delete;

private:
    int16_t w_;
};

// The steps are hooks that other modules install; one that is not set is passed over.
void runStep(const TrendWindowHooks::Step& step, frmScrollTime& f)
{
    if (step)
        step(f);
}

// The current zoom level shows less than the whole data (level 0).
bool zoomedIn(const TrendWindowData& d)
{
    // The stored level is forced into 0..kZoomLevels before it serves as an index. The ends
    // decide, not the level: 1001..2000 against 1..5000 is zoomed in, while a deeper level with
    // the same two ends is not.
    const size_t level = size_t(std::clamp<int>(d.TimeAxis.ZoomLevel, 0, kZoomLevels));
    return d.TimeAxis.Range(level, 1) != d.TimeAxis.Range(0, 1) || d.TimeAxis.Range(level, 2) != d.TimeAxis.Range(0, 2);
}

} // namespace

int32_t frmScrollTime::GetTurnCount(int32_t records) { return ScrollTM::GetTurnCount(records); }

// The circular members only pass the window's data and chart on; the work is done by functions
// that need no window.
void frmScrollTime::FoldIntoTurns() { ScrollTM::FoldIntoTurns(Data(), TrendChart()); }

void frmScrollTime::ShowTurn(int32_t turn) { ScrollTM::ShowTurn(Data(), TrendChart(), turn); }

void frmScrollTime::UnfoldTurns() { ScrollTM::UnfoldTurns(Data(), TrendChart()); }

void frmScrollTime::ShowTurnCursorLines() { ScrollTM::ShowTurnCursorLines(Data(), TrendChart()); }

// Turn 0 stands for the display that is not circular. SwitchDisplayMode goes from 0 to the current
// turn with mode 1 and back to 0 with mode 2; TurnTo moves between two turns with mode 0.
void frmScrollTime::MoveLabelsToTurn(int32_t fromTurn, int32_t toTurn, int16_t mode)
{
    ScrollTM::MoveLabelsToTurn(TrendChart(), fromTurn, toTurn, mode);
}

// Index 0 is horizontal, 1 has swapped axes and 2 is circular; other values are ignored before
// anything is touched.
void frmScrollTime::SwitchDisplayMode(int16_t index)
{
    if (index < 0 || index > 2)
        return;
    const int16_t w = windowNo_;
    TrendWindowData& d = Data();
    chart::Chart2D& trend = TrendChart();
    chart::ChartAxis& x = trend.axis(chart::AxisId::X);
    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    // The Y limits are read before folding and the change of chart type, so the circular branch
    // can put them back afterwards.
    const double savedMin = y.min(), savedMax = y.max();
    // Declared outside the batch block, the busy window stays up until Form_Resize is done, and it
    // also goes away on the early return below.
    BusyWindowScope busy(w);
    // Set only when the circular display is entered or left; a change between horizontal and
    // swapped axes does not redraw the calculated lines.
    bool redrawCalcLines = false;
    {
        chart::ChartBatch batch(trend);
        if (index == 2) {
            // The zoom goes back to the whole data even when the chart is already circular.
            d.TimeAxis.ZoomLimitReached = 0;
            d.TimeAxis.ZoomLevel = 0;
            d.TimeAxis.ZoomLimitReached = 0;
            d.TimeAxis.ZoomLevel = 0;
            if (trend.chartType() == chart::Polar)
                return; // already circular: nothing else changes
            redrawCalcLines = true;
            etc::UnloadGroupForms(w, -1);
            FoldIntoTurns();
            // The limits stay automatic only if both were. With a fixed minimum of 0 and an
            // automatic maximum standing at 80, both are set, to 0 and 80.
            const bool bothAutomatic = y.maxAutomatic() && y.minAutomatic();
            trend.setChartType(chart::Polar);
            // Position 1 at the top, positions running clockwise.
            x.setReversed(true);
            x.setPolarStart(90);
            x.setPolarClockwise(true);
            scrGraph->hide();
            VScroll1->hide();
            // The flags in TimeAxis repeat the state of the two scroll bars and must change
            // together with them, here and in the other branch.
            d.TimeAxis.scrGraph.Visible = false;
            d.TimeAxis.VScroll1.Visible = false;
            if (!bothAutomatic) {
                y.setMax(savedMax);
                y.setMin(savedMin);
            }
            X_AxisSet(1);
            runStep(Hooks().RefreshAlarmMarks, *this);
            ShowTurnCursorLines();
            MoveLabelsToTurn(0, d.CurrentTurn, 1);
            etc::StretchMarkerLines(trend, d.ChannelCount);
        } else {
            // Only a chart that was circular has folded values to undo, and this happens before
            // the chart type changes.
            if (trend.chartType() == chart::Polar) {
                UnfoldTurns();
                etc::UnloadGroupForms(w, -1);
                MoveLabelsToTurn(d.CurrentTurn, 0, 2);
                redrawCalcLines = true;
            }
            if (trend.chartType() != chart::Plot)
                trend.setChartType(chart::Plot);
            const bool partial = zoomedIn(d);
            const bool swapped = index == 1;
            trend.setSwapped(swapped);
            // At most one bar shows: zoomed in, index 0 gives scrGraph and index 1 gives VScroll1;
            // with the whole data in view both are hidden.
            scrGraph->setVisible(!swapped && partial);
            VScroll1->setVisible(swapped && partial);
            d.TimeAxis.scrGraph.Visible = !swapped && partial;
            d.TimeAxis.VScroll1.Visible = swapped && partial;
            runStep(Hooks().RefreshAlarmMarks, *this);
            X_AxisSet(1);
            runStep(Hooks().PlaceMarkerLines, *this);
            // Takes back the reversal made for the circular display. The polar start and direction
            // can stay, as they are set again on each entry.
            x.setReversed(false);
        }
        if (redrawCalcLines && (d.CalcLineSetting[1] != 0 || d.CalcLineSetting[2] != 0))
            runStep(Hooks().DrawCalcLines, *this);
        ApplyScaleType();
    }
    // The layout comes after the batch has ended, so it works on the finished chart.
    Form_Resize();
}

namespace ScrollTM {

void InstallDisplayModes()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.SwitchDisplayMode = [](frmScrollTime& f, int mode) { f.SwitchDisplayMode(int16_t(mode)); };
    // The copy keeps the stored record out of reach of whatever ApplyTrendStyle does to its
    // argument.
    h.ApplyTrendStyle = [](frmScrollTime& f, const TrendStyleRecord& stored) {
        TrendStyleRecord r = stored;
        f.ApplyTrendStyle(r);
    };
}

} // namespace ScrollTM
