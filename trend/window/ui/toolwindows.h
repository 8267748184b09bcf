#pragma once
// The one registry of the windows that a trend window's commands open but that other parts of
// the program build (they sit above the trend window): the per-window tool windows, created on
// first reference into the window tables of common/ui/windows.h like the trend windows, the
// program-wide dialogs, and whole command bodies. Each part registers its factory at start-up
// (shell/ui/programhooks.cpp); a command whose window is not registered says so (text 1991)
// and changes nothing.
#include "recorder/props/clsDataFileProperty.h"
#include "trend/window/penstore.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QDialog;
class frmScrollTime;

// What the windows that show a trend window's file properties take.
class FilePropertyReceiver {
public:
    virtual ~FilePropertyReceiver() = default;
    virtual void SetFileProperty(std::shared_ptr<FilePropertyCollection> properties) = 0;
};

namespace ScrollTM {

struct ToolWindowFactories {
    // Per-window tool windows of window w (its tables in MainSUB), made when the entry is empty.
    using PerWindow = std::function<QWidget*(int w)>;
    PerWindow SearchWindow;   // search (command 7)
    PerWindow CommentWindow;  // comment list (command 10)
    PerWindow MarkerView;     // marker list (command 6)
    PerWindow ActionWindow;   // chart action tool (chart commands)
    PerWindow DataListWindow; // data list (command 5, unless ShowDataList is set)
    PerWindow ReplayWindow;   // replay (chart command dispatcher's RunReplay)
    // The open data list of window w lists the window's pens as the pen dialog left them.
    std::function<void(int w)> DataListPensChanged;

    // Program-wide dialogs: a new instance for trend window f, owned by the caller.
    using Dialog = std::function<QDialog*(frmScrollTime& f)>;
    Dialog frmRECSUB;             // pen settings (command 4), answers through f.Label1
    Dialog frmMarkerGraph;        // bar-graph panel (command 8)
    Dialog frmAlmPointSet;        // alarm points (command 11)
    Dialog frmFilePropertyDialog; // file properties (command 16); a FilePropertyReceiver
    Dialog frmPrintSet;           // print window (command 13); a FilePropertyReceiver
    // Chart dialogs, opened by the chart commands through RunChartDialog.
    Dialog frmBackStyle; // chart background (chart commands 16 trend chart, 21 bar chart)
    Dialog frmMrkSet;       // cursor line styles (chart command 9)
    Dialog frmTrndStyleSet; // channel styles (chart command 10)
    Dialog frmYAxesStyle;   // Y-axis style (chart commands 11 trend chart, 19 bar chart)
    Dialog dlgTimeSet;      // displayed span (chart command 12), answers through DisplayRange
    Dialog frmXlblSet;      // time-axis labels (chart command 13)
    Dialog frmTitleSet;     // titles (chart commands 14 trend chart, 20 bar chart)
    Dialog frmLegendSet;    // legend (chart command 15)
    Dialog frmCalcLineSet;  // calculated lines (the marker list's command 7)
    Dialog frmMultiScaleSet; // multi-scale table (the pen dialog's Multi button)
    // The data list's row-step dialog (its skip command): belongs to no trend window; a new
    // instance owned by the caller.
    std::function<QDialog*(QWidget* owner)> frmSkipSet;
    // Program-wide windows shown modeless.
    std::function<QWidget*()> labelform;                 // label tool (command 9)
    std::function<QWidget*(frmScrollTime& f)> frmPrint_wk; // print work window, built from the capture
    // Windows of one trend window, kept in its members while they live (FilePropertyReceiver).
    std::function<QWidget*(frmScrollTime& f)> frmAuditTrail;   // command 14
    std::function<QWidget*(frmScrollTime& f)> frmAlarmSummary; // command 15

    // Rows 1.. of the pen dialog's grid (its one program-wide instance), read by the pen store
    // after the dialog's OK.
    std::function<std::vector<PenGridRow>()> PenGridRows;

    // The file-selection dialog of the open command (command 2) over the open-file list.
    std::function<int(QWidget* parent, int w)> SelectFiles;

    // Whole command bodies, when a part takes over a command.
    // Commands 3 and 2 (a view): `accepted` runs once the view is read and checked, before it
    // goes into the window.
    std::function<void(frmScrollTime& f, int mode, const QString& path, const std::function<void()>& accepted)>
        SaveOrLoadView;
    std::function<void(frmScrollTime& f)> RunReplay;      // command 12
    std::function<void(frmScrollTime& f)> BuildReadoutGrid; // after a pen change of names only
    // The data list's report command (toolbar button 11): the report sheet of CurrentGroupNo,
    // which the list makes its own window through OpenForTrendWindow.
    std::function<void(QWidget* owner)> ReportSheet;
};

ToolWindowFactories& ToolWindows();

// The tool window of a table entry of window w, made through `factory` when the entry is empty;
// nullptr when there is no factory. A window whose making lets events run (the data list reads
// the records as it loads) is made once: while it is being made, a second call for the entry (a
// second click of its command) gets nullptr, and ToolWindowInTheMaking tells it so.
QWidget* ToolWindowOf(std::array<QPointer<QWidget>, 11>& table, int w, const ToolWindowFactories::PerWindow& factory);
bool ToolWindowInTheMaking(const std::array<QPointer<QWidget>, 11>& table, int w);

// Runs a chart dialog of the registry on chart `chartIndex` (0 trend, 1 bar chart) of window f:
// CurrentGroupNo and ChartIndex are set where the dialog reads them, the dialog is shown
// modally over the window that asked (`asking`, else f) and released. Without a registered
// dialog it says so (text 1991); false then.
bool RunChartDialog(const ToolWindowFactories::Dialog& factory, frmScrollTime& f, int chartIndex,
                    QWidget* asking = nullptr);

// Makes trend window w the current one (CurrentGroupNo) and, when chartIndex is 0 or more, sets
// ChartIndex: the chart a chart dialog works on (0 trend, 1 bar chart), the list the grid preview
// shows (1 the marker list).
void MakeCurrentTrendWindow(int w, int chartIndex = -1);

// Opens, through `open`, a window that reads the current trend window as it opens, for trend
// window w: w is made the current one first (MakeCurrentTrendWindow), so that the window works
// on w whichever trend window was active last, also when that one has closed since. Every
// window opened for w by one of w's companions (its data list's report sheet, its marker list's
// preview and calculated lines, the pen dialog's multi-scale table) or as w's tool window comes
// through here. w stays the current one afterwards, as after w's own commands.
template <class Open>
decltype(auto) OpenForTrendWindow(int w, Open&& open, int chartIndex = -1)
{
    MakeCurrentTrendWindow(w, chartIndex);
    return std::forward<Open>(open)();
}

// The notice of a command whose window is not in this program yet.
void ShowNotAvailable();

// The picture of trend window CurrentGroupNo into its picClipBoard: the window's full width
// and its height less 300 twips.
void CaptureTrendWindow();

// Installs the file commands and the drop handler as the windows' hooks.
void InstallFileCommands();

} // namespace ScrollTM
