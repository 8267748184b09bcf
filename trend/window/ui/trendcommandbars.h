#pragma once
// The command surfaces of a trend window: its menu bar, the chart context menu and the two
// toolbars, built from the tables of trend/window/menus. Every entry runs its command through
// the window's hooks (the two command dispatchers, the display switch, the layout); the states
// of the context menu are derived from the toolbars each time it opens.
#include "trend/window/menus/menudefs.h"
#include "trend/window/menus/menustate.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class QAction;
#include <QLabel>
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// What the window lends to its menus and toolbars.
struct TrendCommandHooks {
    std::function<void(int)> FileCommand;   // frmScrollTime.ExecFileCommand
    std::function<void(int)> ChartCommand;  // frmScrollTime.ExecChartCommand
    std::function<void(int)> DisplayMode;   // frmScrollTime.formChange_Click
    std::function<int()> CurrentDisplayMode; // 0 horizontal, 1 swapped axes, 2 circular
    std::function<void()> LayOut;           // frmScrollTime.Form_Resize
    std::function<void()> Exit;             // closes the trend window
};

// Controls the window has built already and lends to the menus: the bar with its four empty
// menus and the two toolbars with their buttons (whose clicks the window runs itself).
struct TrendCommandWidgets {
    QMenuBar* bar = nullptr;
    std::array<QMenu*, 4> menus{}; // mnuFile, menuzoom, Form1, Help1
    QToolBar* toolbar1 = nullptr;
    QToolBar* toolbar2 = nullptr;
    std::array<QAction*, TrendMenus::kToolbar1Count + 1> buttons1{}; // 1-based
    std::array<QAction*, TrendMenus::kToolbar2Count + 1> buttons2{};
};

class TrendCommandBars : public QObject {
    Q_OBJECT
public:
    // Builds the bar, the menus and the toolbars of the window.
    TrendCommandBars(QWidget* window, TrendCommandHooks hooks);
    // Fills the window's own bar, menus and toolbar buttons instead; toolbar clicks stay with
    // the window.
    TrendCommandBars(QWidget* window, TrendCommandHooks hooks, const TrendCommandWidgets& own);
    ~TrendCommandBars() override;

    QMenuBar* MenuBar = nullptr;
    QMenu* Rmenu = nullptr; // the chart context menu
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;

    // The action of a menu entry by control name and array index (-1 for a single control);
    // a top menu gives its menu action. nullptr for an unknown entry.
    QAction* Item(const char* name, int index = -1) const;
    QMenu* Menu(const char* name) const; // mnuFile, menuzoom, Form1, Help1
    // Button n (1-based) of toolbar 1 (Toolbar1) or 2 (Toolbar2); nullptr outside the toolbar.
    QAction* Button(int toolbar, int n) const;

    // frmScrollTime.SetMenuCaptions: every caption from the language table.
    void SetMenuCaptions();
    // frmScrollTime.SetMenuPictures(which): -1 the menu bar, 0 / 1 the context menu as prepared
    // for the trend or the bar chart.
    void SetMenuPictures(int which);
    // frmScrollTime.ShowChartMenu(chart): prepares the context menu from the display mode and
    // the toolbars and pops it up at the pointer (at `at`, global, when one is given: opened by a
    // key); a chosen entry runs its command.
    void ShowChartMenu(int chart, std::optional<QPoint> at = std::nullopt);
    // frmScrollTime.menuzoom_Click: the display items enabled but the current mode's.
    void menuzoom_Click();

    // Toolbar states as data, and back.
    TrendMenus::ToolbarState ReadToolbar(int toolbar) const;
    void WriteToolbar(int toolbar, const TrendMenus::ToolbarState& state);
    // The context menu's entries as they stand.
    const TrendMenus::ContextMenuState& ContextState() const { return context_; }

    // frmScrollTime.SetChartToolbarButtons / SetCursorButtonStates / SetCursorButtonImages.
    void SetChartToolbarButtons(bool circular, int barPanelKind, int barPanelPosition);
    void SetCursorButtonStates(int16_t cursorModeA, int16_t cursorModeB);
    void SetCursorButtonImages();
    // frmScrollTime.LockCommentButton: Toolbar1 button 10 is disabled while the text-label tool
    // (a top-level window named "labelform") is open.
    void LockCommentButton();
    // The scale type's share of the toolbar and the context menu (Toolbar2 11 and 17,
    // B_Menu1(2) and (8)).
    void ApplyScaleTypeControls(const TrendMenus::ScaleTypeControls& c);

    // frmScrollTime.ShowToolbarHelp: the help text of the button under (x, y) of the toolbar
    // into `Commentset`, which is moved below the lower visible toolbar.
    void SetHelpLabel(QLabel* commentset) { Commentset = commentset; }
    void ShowToolbarHelp(int toolbar, int button, double x, double y);
    // The help text of the button under (x, y) of the toolbar (empty off every usable button).
    QString ToolbarHelpText(int toolbar, double x, double y) const;
    QPointer<QLabel> Commentset;

    // The pop-up of the context menu: returns the chosen entry or nullptr. Tests answer it.
    using PopupHandler = std::function<QAction*(QMenu&, const QPoint&)>;
    static void SetPopupHandler(PopupHandler handler); // empty restores QMenu::exec

    // Runs after the pop-up has closed (the window resets its rubber-band button there).
    std::function<void()> AfterPopup;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildMenus(const TrendCommandWidgets* own);
    void BuildToolbars(const TrendCommandWidgets* own);
    QAction* AddEntry(QMenu* menu, const TrendMenus::Entry& e);
    void Run(const TrendMenus::Entry& e);
    void SyncContextMenu();
    QWidget* window_;
    TrendCommandHooks hooks_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    std::array<QAction*, TrendMenus::kToolbar1Count + 1> buttons1_{};
    std::array<QAction*, TrendMenus::kToolbar2Count + 1> buttons2_{};
    TrendMenus::ContextMenuState context_;
};

namespace TrendWindowCommands {
// frmScrollTime.Form1_1_Click: tiles the visible trend windows, marker lists, data lists and
// replay windows over the primary screen (maximised ones made normal first); 0 side by side,
// 1 one above the other.
void Form1_1_Click(int index);
// frmScrollTime.Help1_1_Click: 0 the manual, 1 the version window (modal, over `parent`).
void Help1_1_Click(int index, QWidget* parent);
} // namespace TrendWindowCommands
