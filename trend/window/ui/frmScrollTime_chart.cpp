// The trend window's chart commands 1..22: zoom back and reset, the revolution steps of the
// circular display, the two cursor placement modes and the chart dialogs of the registry; the
// replay command's body (file command 12) and the calculated lines drawn again after a display
// change or a revolution step.
#include "trend/window/ui/frmScrollTime.h"

#include "common/globals.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "trend/interaction/seriesstats.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/circular.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QDialog>
#include <algorithm>

namespace {

// The command's busy window (label only) goes away on every way out.
class BusyLabel {
public:
    explicit BusyLabel(int16_t w) : w_(w) { etc::ShowBusyWindow(-1, w_, 0, 0); }
    ~BusyLabel() { etc::ShowBusyWindow(0, w_, 0, 0); }
    BusyLabel(const BusyLabel&) = delete;
    BusyLabel& operator=(const BusyLabel&) = delete;

private:
    int16_t w_;
};

void showFront(QWidget* w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

// The time axis's marker line; the chart finds markers by name whatever the case.
chart::ChartMarker* timeMarker(chart::Chart2D& trend) { return trend.marker(QStringLiteral("x")); }

} // namespace

void frmScrollTime::ExecChartCommand(int16_t cmd)
{
    const int16_t w = windowNo_;
    G.CurrentGroupNo = w;
    TrendWindowData& d = Data();
    chart::Chart2D& trend = TrendChart();
    const ScrollTM::ToolWindowFactories& T = ScrollTM::ToolWindows();
    // Commands 9, 10, 13 and 15 leave the chart choice of the dialogs as it was.
    const int keepChart = G.ChartIndex;

    switch (cmd) {
    case 1: { // zoom back one level
        chart::ChartBatch batch(trend);
        d.AllowBatchToggle = 0;
        ZoomBack();
        d.AllowBatchToggle = -1;
        break;
    }
    case 2: // zoom reset; the time axis hides its marker line meanwhile and clears the full flag
        d.AllowBatchToggle = 0;
        ZoomReset();
        d.TimeAxis.ZoomLimitReached = 0;
        d.AllowBatchToggle = -1;
        break;
    case 3:
    case 4: {
        if (trend.chartType() != chart::Polar)
            break;
        const int32_t current = d.CurrentTurn;
        int32_t next = 0;
        if (cmd == 3) {
            if (current < 2)
                break;
            next = current - 1;
        } else {
            if (current >= GetTurnCount(d.RecordCount))
                break;
            next = current + 1;
        }
        BusyLabel busy(w);
        TurnTo(next, cmd == 3 ? next + 1 : next - 1);
        break;
    }
    case 6:
    case 7: {
        QAction* a = Toolbar2Button(6);
        QAction* b = Toolbar2Button(7);
        if (!a || !b)
            break;
        // At most one of the two placement modes stays on.
        QAction* own = cmd == 6 ? a : b;
        QAction* other = cmd == 6 ? b : a;
        if (own->isChecked() && other->isChecked())
            other->setChecked(false);
        chart::ChartMarker* x = timeMarker(trend);
        if (x) {
            x->setAttachMethod(0);
            x->setShown(true);
        }
        const int n = d.ChannelCount;
        if (a->isChecked()) {
            if (x)
                x->setLine(trend.series(n + 1).line());
            d.CursorModeA = -1;
            d.CursorModeB = 0;
        } else if (b->isChecked()) {
            if (x)
                x->setLine(trend.series(n + 2).line());
            d.CursorModeA = 0;
            d.CursorModeB = -1;
        } else {
            if (x)
                x->setLine({chart::LineSolid, QColor(255, 0, 0), 1});
            d.CursorModeA = 0;
            d.CursorModeB = 0;
        }
        SetCursorButtonImages();
        break;
    }
    case 9:
        ScrollTM::RunChartDialog(T.frmMrkSet, *this, keepChart);
        break;
    case 10:
        // Channels the style dialog left without line and symbol lose their readout rows.
        if (ScrollTM::RunChartDialog(T.frmTrndStyleSet, *this, keepChart))
            ScrollTM::HideUnshownChannelRows(*this);
        break;
    case 11:
    case 19:
        G.AxisName = QStringLiteral("Y");
        if (ScrollTM::RunChartDialog(T.frmYAxesStyle, *this, cmd == 11 ? 0 : 1))
            Form_Resize();
        break;
    case 12:
        G.AxisName = QStringLiteral("X");
        d.DisplayRange = {0, 0};
        if (ScrollTM::RunChartDialog(T.dlgTimeSet, *this, 0) && (d.DisplayRange[0] != 0 || d.DisplayRange[1] != 0)) {
            d.AllowBatchToggle = -1;
            ZoomToDisplayRange();
        }
        break;
    case 13:
        ScrollTM::RunChartDialog(T.frmXlblSet, *this, keepChart);
        break;
    case 14:
    case 20:
        if (ScrollTM::RunChartDialog(T.frmTitleSet, *this, cmd == 14 ? 0 : 1))
            Form_Resize();
        break;
    case 15:
        if (ScrollTM::RunChartDialog(T.frmLegendSet, *this, keepChart) && d.MultiScaleTable.ScaleType == 2
            && Hooks().RedrawMultiScale)
            Hooks().RedrawMultiScale(*this);
        break;
    case 16:
    case 21:
        ScrollTM::RunChartDialog(T.frmBackStyle, *this, cmd == 16 ? 0 : 1);
        break;
    case 17:
    case 22:
        // The mouse-action tool runs beside the window, one per window number, without owner.
        G.ChartIndex = cmd == 17 ? 0 : 1;
        if (QWidget* tool = ScrollTM::ToolWindowOf(MainSUB::ActionWindows, w, T.ActionWindow))
            showFront(tool);
        else
            ScrollTM::ShowNotAvailable();
        break;
    default: // 5, 8, 18 and numbers outside 1..22 do nothing more
        break;
    }
}

void frmScrollTime::TurnTo(int32_t turn, int32_t fromTurn)
{
    TrendWindowData& d = Data();
    chart::Chart2D& trend = TrendChart();
    const int16_t w = windowNo_;
    // A revolution past the data (a stale answer) is the last one; nothing reads beyond the
    // folded values.
    const int32_t last = std::min(d.TurnCount, int32_t(d.PolarData.Turns));
    if (last < 1)
        return;
    turn = std::clamp(turn, int32_t(1), last);
    {
        chart::ChartBatch batch(trend);
        d.CurrentTurn = turn;
        ShowTurn(turn);
        X_AxisSet(1);
        etc::RefreshAlarmMarks(*this, 0);
        ShowTurnCursorLines();
        DrawCalcLines();
        MoveLabelsToTurn(fromTurn, turn, 0);
        if (d.MarkerViewOpen == -1) {
            if (ScrollTM::MarkerListLookup())
                if (ScrollTM::MarkerListTarget* list = ScrollTM::MarkerListLookup()(w))
                    list->All_Cal_Set();
            if (QWidget* view = MainSUB::MarkerViews[size_t(w)])
                showFront(view);
        }
        // The data list lists one revolution's records no more.
        if (d.DataListOpen == -1) {
            MainSUB::UnloadWindow(MainSUB::DataListWindows[size_t(w)]);
            d.DataListOpen = 0;
        }
    }
}

void frmScrollTime::DrawCalcLines() { etc::DrawCalcLines(Data(), TrendChart()); }

void frmScrollTime::RunReplay()
{
    const int16_t w = windowNo_;
    TrendWindowData& d = Data();
    d.DisplayRange = {0, 0};
    QPointer<QWidget>& slot = MainSUB::ReplayWindows[size_t(w)];
    QWidget* window = ScrollTM::ToolWindowOf(MainSUB::ReplayWindows, w, ScrollTM::ToolWindows().ReplayWindow);
    auto* replay = qobject_cast<QDialog*>(window);
    if (!replay) {
        if (window)
            MainSUB::UnloadWindow(slot);
        ScrollTM::ShowNotAvailable();
        return;
    }
    // Made for the window number, it is this window's: it stands on it and gives it the keys back.
    platform::setDialogOwner(*replay, this);
    platform::execModal(*replay);
    // The replay window unloads when it closes: every use loads it afresh.
    if (slot)
        MainSUB::UnloadWindow(slot);

    chart::Chart2D& trend = TrendChart();
    if (trend.chartType() == chart::Polar) {
        if (d.DisplayRange[0] != 0 && d.DisplayRange[0] != d.CurrentTurn) {
            const int32_t from = d.CurrentTurn;
            TurnTo(d.DisplayRange[0], from);
        }
        return;
    }
    if (d.DisplayRange[0] != 0 || d.DisplayRange[1] != 0) {
        chart::ChartBatch batch(trend);
        ZoomToDisplayRange();
    }
}

namespace ScrollTM {

void InstallChartCommands()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.ExecChartCommand = [](frmScrollTime& f, int n) { f.ExecChartCommand(int16_t(std::clamp(n, -32768, 32767))); };
    h.DrawCalcLines = [](frmScrollTime& f) { f.DrawCalcLines(); };
    ToolWindows().RunReplay = [](frmScrollTime& f) { f.RunReplay(); };
}

} // namespace ScrollTM
