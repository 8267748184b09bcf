// The trend window's menus, context menu and toolbars: its members that reach them, and the
// scale type's controls.
#include "trend/window/ui/frmScrollTime.h"

#include "common/ui/windowwork.h"
#include "platform/chart/chart2d.h"
#include "trend/window/menus/scaletype.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QLabel>
#include <QPointer>
#include <QToolBar>

// Builds the window's command bars at the first need and passes the window's menu, context menu
// and toolbar calls on to them. CommandBars() keeps the object it made, so the other members call
// it without asking whether it exists. Picks travel the other way: the bars call back into the
// window, which hands most work to the handlers set in Hooks(), and a command whose handler is not
// set does nothing. The chart itself tells which display mode is on.
TrendCommandBars* frmScrollTime::CommandBars()
{
    if (commandBars_)
        return commandBars_;
    TrendCommandWidgets own;
    own.bar = MenuBar;
    own.menus = {mnuFile, menuzoom, Form1, Help1};
    own.toolbar1 = Toolbar1;
    own.toolbar2 = Toolbar2;
    // Buttons count from 1, so index n here is the n of Toolbar1Button, and slot 0 stays as it was
    // constructed.
    for (int n = 1; n <= kToolbar1Buttons; ++n)
        own.buttons1[size_t(n)] = Toolbar1Button(n);
    for (int n = 1; n <= kToolbar2Buttons; ++n)
        own.buttons2[size_t(n)] = Toolbar2Button(n);
    QPointer<frmScrollTime> self(this);
    // Every entry runs through RunCommand, so a failing command reports instead of leaving the
    // event handler. An entry runs once its menu has closed: work of the window that began
    // while the menu stood open keeps it out.
    TrendCommandHooks h;
    // The inner lambda takes self and n by reference, so RunCommand has to run it before it
    // returns. CommandHeld is asked last: a command without a handler never gets that far.
    h.FileCommand = [self](int n) {
        if (self && Hooks().ExecFileCommand && !self->CommandHeld(frmScrollTime::CommandBar::File, n))
            self->RunCommand([&] { Hooks().ExecFileCommand(*self, n); });
    };
    h.ChartCommand = [self](int n) {
        if (self && Hooks().ExecChartCommand && !self->CommandHeld(frmScrollTime::CommandBar::Chart, n))
            self->RunCommand([&] { Hooks().ExecChartCommand(*self, n); });
    };
    h.DisplayMode = [self](int mode) {
        if (self && !self->ChartHeld())
            self->RunCommand([&] { self->formChange_Click(int16_t(mode)); });
    };
    // A window that is gone answers 0, the same number as the display with unswapped axes.
    h.CurrentDisplayMode = [self] { return self ? int(self->DisplayMode()) : 0; };
    h.LayOut = [self] {
        if (self)
            self->RunCommand([&] { self->Form_Resize(); });
    };
    h.Exit = [self] {
        if (self)
            self->mnuExit_Click();
    };
    // commandBars_ is set only after the constructor has returned. A callback run from inside the
    // constructor must not come back to CommandBars(), which would then start a second set.
    commandBars_ = new TrendCommandBars(this, h, own);
    commandBars_->SetHelpLabel(Commentset);
    // A refused command is told on the help line too, where the toolbar's hints show.
    uikit::SetHintLine(*this, *Commentset);
    commandBars_->AfterPopup = [self] {
        if (self)
            self->Data().BandMode = 0; // the release of the opening button starts no rubber band
    };
    return commandBars_;
}

// Read from the chart at each call, so there is no stored mode to keep in step. The chart type is
// asked first: type 9 gives 2 even with swapped axes; otherwise swapped axes give 1 and the rest
// 0.
int16_t frmScrollTime::DisplayMode()
{
    const chart::Chart2D& c = TrendChart();
    if (c.chartType() == 9)
        return 2;
    return c.isSwapped() ? 1 : 0;
}

void frmScrollTime::SetMenuCaptions() { CommandBars()->SetMenuCaptions(); }

void frmScrollTime::SetMenuPictures(int16_t which) { CommandBars()->SetMenuPictures(which); }

void frmScrollTime::ShowChartMenu(int16_t chart)
{
    if (!ChartHeld())
        CommandBars()->ShowChartMenu(chart);
}

void frmScrollTime::ShowChartMenuByKey()
{
    const TrendWindowData& d = Data();
    if (d.ChartActionBusy == -1 || d.ActionToolActive == -1)
        return;
    // Chart 1 is taken only when it exists, is visible and has the focus. With the focus anywhere
    // else the menu is chart 0's.
    const int chart = Chart2D1[1] && Chart2D1[1]->isVisible() && Chart2D1[1]->hasFocus() ? 1 : 0;
    chart::ChartWidget* w = Chart2D1[size_t(chart)];
    if (!w)
        return;
    // A key press brings no pointer position, so the menu opens at the middle of the chart, and
    // ChartHeld is given the same point.
    const QPoint at = w->mapToGlobal(w->rect().center());
    if (!ChartHeld(true, at))
        CommandBars()->ShowChartMenu(chart, at);
}

void frmScrollTime::SetChartToolbarButtons()
{
    const TrendWindowData& d = Data();
    CommandBars()->SetChartToolbarButtons(DisplayMode() == 2, d.BarPanelKind, d.BarPanelPosition);
}

void frmScrollTime::ShowChartToolbarButtons(int16_t b1, int16_t b2, int16_t b3, int16_t b4, int16_t b12)
{
    // Reads the toolbar's whole state, changes the copy and writes it back, so buttons the rule
    // leaves alone keep what they had.
    TrendMenus::ToolbarState s = CommandBars()->ReadToolbar(2);
    TrendMenus::ShowChartToolbarButtons(s, b1, b2, b3, b4, b12);
    CommandBars()->WriteToolbar(2, s);
}

void frmScrollTime::SetCursorButtonStates()
{
    CommandBars()->SetCursorButtonStates(Data().CursorModeA, Data().CursorModeB);
}

void frmScrollTime::SetCursorButtonImages() { CommandBars()->SetCursorButtonImages(); }

void frmScrollTime::ShowToolbarHelp(int16_t toolbar, int16_t button, float x, float y)
{
    CommandBars()->ShowToolbarHelp(toolbar, button, x, y);
}

void frmScrollTime::LockCommentButton() { CommandBars()->LockCommentButton(); }

void frmScrollTime::ApplyScaleType()
{
    TrendWindowData& d = Data();
    // The panels are hidden before the new scale type is known, so none of the previous type's
    // stays behind; the redraw below runs only when the new type asks for a panel.
    for (QWidget* p : Picture1)
        p->hide();
    const TrendMenus::ScaleTypeControls c =
        TrendMenus::ApplyScaleTypeToChart(TrendChart(), d.MultiScaleTable.ScaleType, d.YAxisColor);
    CommandBars()->ApplyScaleTypeControls(c);
    if (c.drawPanel && Hooks().RedrawMultiScale)
        Hooks().RedrawMultiScale(*this);
    if (Hooks().PlaceTitleLabel)
        Hooks().PlaceTitleLabel(*this);
}

// The qualified name matters: a plain Form1_1_Click(index) would find this member again and
// recurse without end.
void frmScrollTime::Form1_1_Click(int16_t index) { TrendWindowCommands::Form1_1_Click(index); }
void frmScrollTime::menubar2_Click(int16_t index) { Form1_1_Click(index); }
void frmScrollTime::Help1_1_Click(int16_t index) { TrendWindowCommands::Help1_1_Click(index, this); }
void frmScrollTime::menubar3_Click(int16_t index) { Help1_1_Click(index); }
void frmScrollTime::menubar1_Click(int16_t index) { formChange_Click(index); }
void frmScrollTime::menuzoom_Click() { CommandBars()->menuzoom_Click(); }
// close() sends the window a close event, so leaving by the menu takes the same path as the title
// bar's button.
void frmScrollTime::mnuExit_Click() { close(); }

void frmScrollTime::formChange_Click(int16_t index)
{
    // The index is a mode as DisplayMode() numbers them: 0, 1 or 2 for circular.
    if (Hooks().SwitchDisplayMode)
        Hooks().SwitchDisplayMode(*this, index);
}

namespace ScrollTM {

void InstallMenuHooks()
{
    // The hooks belong to the class, not to one window, so each gets the window to act on as its
    // argument and captures none.
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.SetMenuCaptions = [](frmScrollTime& f) { f.SetMenuCaptions(); };
    h.SetMenuPictures = [](frmScrollTime& f) { f.SetMenuPictures(-1); };
    h.UpdateChartToolbar = [](frmScrollTime& f) { f.SetChartToolbarButtons(); };
}

} // namespace ScrollTM
