#pragma once
// The trend window: up to ten at once, numbered 1..10. The window holds only its controls; its
// data lives in TrendData(WindowNo) and outlives the window, so a closed number opens again
// with what it kept. Controls are placed by Form_Resize in twips as the layout rules say.
#include "platform/ui/chart/chartwidget.h"
#include "trend/window/loadturn.h"
#include "trend/window/pending.h"
#include "trend/window/trendwindowdata.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QTimer;
class QToolBar;
class TrendCommandBars;
class frmScrollTime;
struct TrendStyleRecord;

namespace platform {
class GridView;
}

// Steps of the window that other parts of the program provide; each is optional.
struct TrendWindowHooks {
    using Step = std::function<void(frmScrollTime&)>;
    Step SetMenuCaptions;      // menu captions
    Step SetMenuPictures;      // pictures on the menu-bar items
    Step UpdateChartToolbar;   // visibility of the chart toolbar's buttons for chart type and panel
    Step PlaceTitleLabel;      // the trend chart's title label
    Step MarkLineDraw;         // cursor mark lines
    Step RedrawMultiScale;     // multi-scale panel (scale type 2)
    Step FitMessageLabels;     // comment labels fitted to the plot area
    Step CheckZipLibraries;    // saved-view archive support
    // The two command dispatchers (file commands 1..16, chart commands 1..22).
    std::function<void(frmScrollTime&, int command)> ExecFileCommand;
    std::function<void(frmScrollTime&, int command)> ExecChartCommand;
    // Dropped files: returns true when it took files (and sets DropHandedToOpen).
    std::function<bool(frmScrollTime&, const QStringList& files)> FileDragDropVDP;
    // Called when the window has been built (after Form_Load), e.g. to connect chart handlers.
    Step WindowCreated;
    // Finishing steps of a load: the stored trend style applied, the cursor mark lines set up,
    // the alarm-point marks refreshed.
    std::function<void(frmScrollTime&, const TrendStyleRecord&)> ApplyTrendStyle;
    Step MakerGraphSet;
    Step RefreshAlarmMarks;
    // The display switch of formChange_Click (mode 0 horizontal, 1 swapped axes, 2 circular).
    std::function<void(frmScrollTime&, int mode)> SwitchDisplayMode;
    // Steps the display switch runs after it rebuilt the chart: the cursor lines placed at
    // their records, the calculated lines drawn again.
    Step PlaceMarkerLines;
    Step DrawCalcLines;
    // The kind of files the main window handed to this window ("ZTF", "CSV", a view's path,
    // ...), taken once: the main window forgets it.
    std::function<QString()> TakePendingKind;
    // The version window of the help menu, owned by `parent`.
    std::function<void(QWidget* parent)> ShowVersion;
};

class frmScrollTime : public QWidget {
    Q_OBJECT
public:
    // Creates the window of number w (1..10) and runs its Form_Load.
    explicit frmScrollTime(int w, QWidget* parent = nullptr);
    ~frmScrollTime() override;

    static TrendWindowHooks& Hooks();

    int16_t WindowNo() const { return windowNo_; }
    TrendWindowData& Data() const { return TrendData(windowNo_); }

    // ---- controls ----
    QMenuBar* MenuBar = nullptr;
    QMenu* mnuFile = nullptr;  // file
    QMenu* menuzoom = nullptr; // display
    QMenu* Form1 = nullptr;    // window
    QMenu* Help1 = nullptr;    // help
    QWidget* Client = nullptr; // the area below the menu bar that the layout arranges
    QToolBar* Toolbar1 = nullptr; // file commands: button n runs file command n
    QToolBar* Toolbar2 = nullptr; // chart commands: button n runs chart command n
    static constexpr int kToolbar1Buttons = 17;
    static constexpr int kToolbar2Buttons = 23;
    QAction* Toolbar1Button(int n) const; // 1-based; nullptr outside
    QAction* Toolbar2Button(int n) const;
    QComboBox* Combo1 = nullptr;     // Y-axis channel
    QLabel* Commentset = nullptr;    // status line
    QLabel* lblDateTemp = nullptr;   // date-time under the pointer
    QLabel* Text1 = nullptr;         // hover readout over the charts (hidden until the pointer rests)
    QTimer* Timer1 = nullptr;        // one-shot hover timer, 200 ms
    std::array<chart::ChartWidget*, 2> Chart2D1{}; // 0 trend chart, 1 bar chart
    platform::GridView* vaSpread2 = nullptr;       // A/B readout grid
    QScrollBar* scrGraph = nullptr;      // horizontal time scroll bar
    QScrollBar* VScroll1 = nullptr;      // vertical time scroll bar (swapped axes)
    QScrollBar* BarGrpHscroll = nullptr; // bar chart's scroll bars
    QScrollBar* BarGrpVscroll = nullptr;
    std::array<QWidget*, 4> Picture1{};  // columns of the multi-scale panel
    QLabel* Label1 = nullptr;            // hidden answer label of the pen dialog
    QImage picClipBoard;                 // the window's picture for the print command
    // The print command's picture leaves out the window's lowest 300 twips.
    static constexpr int kCaptureCutTwips = 300;
    // The audit trail and alarm summary of this window while they live (file commands 14, 15).
    QPointer<QWidget> AuditTrailWindow;
    QPointer<QWidget> AlarmSummaryWindow;

    chart::Chart2D& TrendChart() { return Chart2D1[0]->chart(); }
    chart::Chart2D& BarChart() { return Chart2D1[1]->chart(); }

    // ---- life ----
    void Form_Activate();
    void Form_Resize();
    void ShowHourGlass();
    void ReleaseHourGlass();
    void ShowBarPanelContent();
    // Pixels the bar chart keeps free at its foot: the room of its horizontal scroll bar when
    // that shows, and whatever of the chart lies in the strip the print command's picture leaves
    // out, so that the printed bar chart keeps its axis and the labels that name its bars.
    int BarChartFoot() const;
    // Paints the readout grid's header, area and cell colours from the window's Readout*Color.
    void PaintReadoutGrid();
    void CloseToolWindows();
    // The trend chart's plot area in chart pixels (also kept in Data().PlotArea).
    PlotAreaBounds GetPlotAreaPixels() const;
    // Caption of the window (also kept in Data().Caption).
    void SetCaption(const QString& caption);

    // ---- time axis (trend/interaction/ui/timeaxiswindow.cpp) ----
    // Shows records first..last (1-based).
    void SetDataRange(int32_t first, int32_t last);
    // Shows zoom level 0..100 of the zoom history.
    void SetZoom(int32_t level);
    // Rebuilds the time labels; 0 also switches the time axis to value labels (after a load).
    void X_AxisSet(int16_t flag);
    void ZoomBack();
    void ZoomReset();
    // Pushes DisplayRange (first and last record) as a new zoom level and shows it.
    void ZoomToDisplayRange();

    // ---- load frame ----
    // True once the window was asked to go (closed, or its deletion held back while work of
    // its own ran): work that let events run stops at once and leaves the window to go.
    bool Going() const { return unloaded_ || deletionHeld_; }
    // Held by work of the window that lets events run and must not have the window's data taken
    // from under it (a saved view's open or save, a pen dialog applying its pens): the window's
    // close is refused and its deletion waits until the work has let go, as during a load. As
    // for any work of the window, its buttons, menu entries and chart are refused meanwhile with
    // the busy tip (ChartHeld) and drops wait. The toolbars and menus look as at rest, unless the
    // work keeps the commands out (a view being saved, a search or an alarm-mark pass reads the
    // window's store while events run): they are then off as during a load, and a command that
    // still arrives is refused.
    class WorkHold {
    public:
        // CommandsRefused: the commands are refused as with CommandsKeptOut, but the toolbars
        // and menus are left to the work, which locks them and gives them back as it ends (a
        // load, whose end leaves an empty window's file menu off).
        enum Commands { CommandsAtRest, CommandsKeptOut, CommandsRefused };
        explicit WorkHold(frmScrollTime& f, Commands commands = CommandsAtRest);
        ~WorkHold();
        WorkHold(const WorkHold&) = delete;
        WorkHold& operator=(const WorkHold&) = delete;

    private:
        QPointer<frmScrollTime> f_;
        bool keptOut_ = false;
        bool locked_ = false; // it took the load's lock of the controls
    };
    // True while work of the window that lets events run is under way (a load, a view's open
    // or save, a data list reading the records for a print or an export, a command of the
    // window, a busy step): what the chart shows is what that work fills or reads, so every way
    // into the chart (its context menu by mouse or key, the menu commands and toolbar buttons,
    // its mouse and keys) asks here and is refused meanwhile. `tell`: a tip at `at` (the pointer when none) says why.
    bool ChartHeld(bool tell = true, std::optional<QPoint> at = std::nullopt);
    // The bars a command comes from: the file commands (toolbar 1, the file menu) and the chart
    // commands (toolbar 2, the chart menus).
    enum class CommandBar { File, Chart };
    // ChartHeld for command `n` of `bar`, and for a command that asks in a modal dialog or box
    // (the pens, the print window, the file dialogs, the chart's settings) also while another
    // window prints or exports: its dialog would stand over that output and hold it still. The
    // busy tip says which.
    bool CommandHeld(CommandBar bar, int n);
    void OpenPendingFiles();
    void EnableLoadControls(int16_t enable);
    // -1 when the user abandoned the load (the caller leaves at once), 0 to go on. Lets the
    // event loop run about every 30 ms of work; `force` pumps now whatever the time.
    int16_t PollLoadCancel(bool force = false);
    void TakeOpenFileList();
    void OfferFileList();
    // Runs the loader of a route on the window's file list (path: the CSV file or saved view).
    // A loader that is not available says so; the window stays empty.
    void RunLoader(ScrollTM::PendingRoute route, const QString& path = QString());
    // Files dropped on the window's background, handed to the drop handler.
    void DropFiles(const QStringList& files);

    // ---- file commands (frmScrollTime_files.cpp, frmScrollTime_drop.cpp) ----
    // File commands 1..16 (toolbar 1, the file menu, the context menu, pending files, drops).
    void ExecFileCommand(int16_t cmd);
    // A saved view dropped alone opens into the window; the masked ZTF files of a drop become
    // the window's file list; accepted is -1 when the window now holds dropped files to load (or
    // the open command has loaded them).
    bool FileDragDropVDP(const QStringList& files, int16_t& accepted);
    QStringList GetFileNames() const;
    // Called by the audit trail and the alarm summary when they unload.
    void ReleaseAuditInstace();
    void ReleaseAlarmSummaryInstance();

    // ---- chart commands (frmScrollTime_chart.cpp) ----
    // Chart commands 1..22 (toolbar 2, the chart menus, the chart mouse handlers).
    void ExecChartCommand(int16_t cmd);
    // File command 12: the replay window modally, then the span or revolution it hands back.
    void RunReplay();
    // The calculated lines drawn again in the shape of the chart (the DrawCalcLines hook).
    void DrawCalcLines();
    // Circular display: shows revolution `turn` (clamped to the revolutions held) with its time
    // labels, alarm marks, cursor lines, calculated lines and the labels of `fromTurn` moved.
    void TurnTo(int32_t turn, int32_t fromTurn);

    // ---- backups ----
    void SaveTrendStyle();
    void SaveMultiScale();
    void WriteChartHeader(int n);
    void ReadChartHeader(int n);

    // ---- saved views (frmScrollTime_view.cpp) ----
    // mode 0 saves the window's view, 1 opens one (an empty path asks for it). -1 when the
    // command ended (also by Cancel), 0 when it failed (and said so).
    // An open runs `accepted` once the view is read and checked, before anything of the window
    // changes; a refused view leaves the window as it was and runs nothing.
    int16_t SaveOrLoadView(int16_t mode, const QString& path, const std::function<void()>& accepted = {});
    // Sets ZipLibrariesFound: the archive library is part of the program.
    void CheckZipLibraries();
    int16_t ZipLibrariesFound = 0;

    // ---- menus, context menu and toolbars (frmScrollTime_menus.cpp) ----
    // The window's menu entries and toolbar buttons with their states and commands.
    TrendCommandBars* CommandBars();
    // 0 horizontal, 1 swapped axes, 2 circular, as the trend chart shows it.
    int16_t DisplayMode();
    void SetMenuCaptions();
    void SetMenuPictures(int16_t which); // -1 the menu bar, 0 / 1 the context menu of that chart
    void ShowChartMenu(int16_t chart);   // 0 the trend chart, 1 the bar chart
    // The Menu key and Shift+F10: the context menu of the chart that has the focus (the trend
    // chart when neither has), at that chart.
    void ShowChartMenuByKey();
    void SetChartToolbarButtons();
    void ShowChartToolbarButtons(int16_t b1, int16_t b2, int16_t b3, int16_t b4, int16_t b12);
    void SetCursorButtonStates();
    void SetCursorButtonImages();
    void ShowToolbarHelp(int16_t toolbar, int16_t button, float x, float y);
    void LockCommentButton();
    // The axes, withheld commands and scale columns of the window's scale type.
    void ApplyScaleType();
    void formChange_Click(int16_t index);

    // ---- display modes and circular display (frmScrollTime_display.cpp) ----
    // The display switch itself (the window's SwitchDisplayMode hook).
    void SwitchDisplayMode(int16_t index);
    static int32_t GetTurnCount(int32_t records);
    void FoldIntoTurns();
    void ShowTurn(int32_t turn);
    void UnfoldTurns();
    void ShowTurnCursorLines();
    void MoveLabelsToTurn(int32_t fromTurn, int32_t toTurn, int16_t mode);

    // ---- trend style (frmScrollTime_style.cpp) ----
    // Applies a stored style (display mode first, unless the display is kept); a failing step
    // falls back to the defaults once.
    void ApplyTrendStyle(TrendStyleRecord& record, bool keepDisplay = false);
    void ResetTrendStyle(TrendStyleRecord& record, bool keepDisplay = false);
    // The window's TrndBak<n>.sys applied after a saved view was opened, or the plain legend. The
    // view keeps the display it was saved in: the backup's display is for the window's next load.
    void RestoreTrendStyle();
    void menubar1_Click(int16_t index);
    void Form1_1_Click(int16_t index);
    void menubar2_Click(int16_t index);
    void Help1_1_Click(int16_t index);
    void menubar3_Click(int16_t index);
    void menuzoom_Click();
    void mnuExit_Click();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void BuildControls();
    void RunCommand(const std::function<void()>& command);
    // `asked` stands for the load until it begins (or the window goes first);
    // `shownForHandOff`: a hand-off made and showed the window for these files.
    void OpenPendingKind(const QString& kind, const std::shared_ptr<ScrollTM::LoadAsked>& asked, bool shownForHandOff);
    void Form_Load();
    bool Form_Unload(); // false: closing refused
    void PlaceFromBackup();
    void CloseFiles();
    void OpenFiles();
    // Opens the saved view the open-file list names into the window, named `name` once opened.
    void OpenListedView(const QString& name);
    // The window's file list as the files given to its next load.
    ScrollTM::GivenFiles givenFiles() const;
    void PenCommand();
    void PrintCommand();
    void waitForMaximisedSize();
    void LayoutSteps();
    // Automatic time labels spaced again for the chart's size as laid out now.
    void RespaceTimeLabels();
    void StorePlacement();
    // True while work of this window that lets events run is on the stack: a command of its
    // menus or toolbars runs, a load (or a list reading the window's records) holds the load
    // lock, a busy step the hourglass.
    bool WorkRuns() const;
    // Once that work is over, the deletion held back meanwhile is carried out.
    void ResumeHeldDeletion();

    int16_t windowNo_ = 0;
    bool unloaded_ = false;
    bool deletionHeld_ = false; // a deletion arrived while work ran
    int commandDepth_ = 0;      // commands of the window under way
    int workHolds_ = 0;         // WorkHolds held
    int commandsKeptOut_ = 0;   // WorkHolds that keep the window's commands out
    QStringList backupFailures_; // backups not written at this close: each file with its reason
    std::array<QAction*, kToolbar1Buttons + 1> toolbar1_{};
    std::array<QAction*, kToolbar2Buttons + 1> toolbar2_{};
    TrendCommandBars* commandBars_ = nullptr; // a child of the window
};

namespace ScrollTM {

// The trend window of number w, created (and loaded) on first reference; nullptr outside 1..10.
frmScrollTime* TrendWindows(int w);
// The window of number w when it exists, else nullptr (never creates one).
frmScrollTime* ExistingTrendWindow(int w);
// Installs the trend windows into the main window's window table (start-up calls it once).
void InstallTrendWindows();
// The window's steps that the menus and toolbars provide (InstallTrendWindows calls it).
void InstallMenuHooks();
// The display switch and the stored trend style as the windows' hooks (InstallTrendWindows).
void InstallDisplayModes();
// The chart command dispatcher, the replay command and the calculated lines as the windows'
// hooks (the program's hook registration calls it).
void InstallChartCommands();

} // namespace ScrollTM
