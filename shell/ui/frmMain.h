#pragma once
// The main window: a narrow strip with the toolbar, a one-line hint bar and a status bar with
// the logo. Closing it stores its placement and settings and ends the program.
#include "ftp/FTPFile.h"
#include "common/placement.h"

#include <QAbstractNativeEventFilter>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include <QLoggingCategory>

// What the hand-offs and the start-up give the trend windows (QT_LOGGING_RULES="tervo.handoff.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcHandOff)

namespace MainSUB {
struct HandOff;
}

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QTimer;

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up's last step: builds the one main window and shows it. Returns it.
    static frmMain* ShowMain();
    // The running main window (nullptr before ShowMain or after it closed).
    static frmMain* Instance();

    struct Button {
        int index;      // 1-based
        QString key;
        int hintText;   // language text of the hint (0 = none)
        QAction* action = nullptr;
        QString Tag;    // the hint shown in the hint bar
    };
    static constexpr int kButtonCount = 11;

    // Public members used by other windows.
    std::unique_ptr<FTPFile> objFtp;
    void setTopWindow(QWidget* w);

    // Runs toolbar command `index` (also the first activation's command).
    void ExecToolbarCommand(int index);
    // Handlers of the commands whose windows other parts provide: 2 the parameter list, 8 and 9
    // the FTP windows (11, the manual, may be replaced). Without one, 2, 8 and 9 tell the user
    // that the window is not available.
    using Command = std::function<void(frmMain&)>;
    static void SetCommandHandler(int index, Command handler);
    // The body of the automatic FTP collection (RunFtpCollection), run at the first activation
    // when AutoReadFlg is 1 and at the daily collection time.
    static void SetFtpCollection(Command handler);
    // Run when the main window closes, before the recorder list is written: ends a collection
    // under way and leaves in FtpSettings what it has read.
    static void SetFtpEnd(Command handler);

    // The trend command: group 1 when no trend window is loaded, else the group chooser.
    void OpenTrendWindow();

    // ---- Audit groups (the audit group windows and their choosers are provided by the audit
    // trail; without the choosers the command says that it is not available, and without
    // OpenGroup it says so once the files are chosen).
    struct AuditHooks {
        // dlgAuditFileSelect: fills the audit-file list, or leaves it empty on Cancel.
        std::function<void(frmMain&)> ChooseFiles;
        // dlgAuditGroup: calls SetAuditGroupNo with the chosen group, or 0 on Cancel.
        std::function<void(frmMain&)> ChooseGroup;
        // Loads the audit-file list into group g and returns its shown window (throws on failure).
        std::function<QWidget*(frmMain&, int g, const QStringList& files)> OpenGroup;
    };
    static void SetAuditHooks(AuditHooks hooks);
    // 0 from the toolbar, 1 from a hand-off (takes the first free group without asking). One
    // open runs at a time: one asked for while another loads or fills its window waits for it.
    void OpenAuditGroup(int16_t handOff);
    // True while an audit open runs (its files load, its window fills; both let events run), or
    // while an audit group window prints or exports its table (events run then too): a second
    // open waits for either.
    bool AuditOpenRunning() const { return auditOpening_ || AuditGroupWorks(); }
    // True while work of any window lets events run (a load, an audit open, a print, an export,
    // a view being saved): the hand-offs wait for its end, so that no load, and none of its
    // boxes, runs inside that work's pumps.
    bool WindowWorkRuns() const;
    // Group slots: a group whose files are being opened is taken from the start of its load,
    // though its window comes into the table only at the end.
    static int LastUsedAuditSlot();
    static int FirstFreeAuditSlot();
    // Called by an audit group window as it closes: empties its slot and the audit-file list.
    void ReleaseAuditInstace(QWidget* window);
    void SetAuditGroupNo(int32_t number);

    // Tiles the trend windows, marker lists, data lists and replay windows: 4 side by side,
    // 5 one above the other.
    void ArrangeWindows(int index);

    // What a drop on the toolbar or the status bars does: fits the message labels of trend
    // window `group` (the current one). Dropped data is not opened here.
    using DropHook = std::function<void(int16_t group)>;
    static void SetDropHook(DropHook hook);

    // ---- Timers.
    QTimer* timDoubleClick = nullptr; // 100 ms: the second start's hand-off files
    QTimer* Timer2 = nullptr;         // one shot, 500 ms after a hand-off opened a window
    QTimer* timFTP = nullptr;         // 1 s: the daily collection time
    int16_t Timer2Group = 0;          // the group the last hand-off opened
    void timDoubleClick_Timer();
    // The start-up's own files were given to trend window 1: hand-offs wait until it took them.
    void StartUpFilesGiven();
    // What a trend window takes at its first activation: the pending kind (emptied), with the
    // files given with it back in the open-file list. Empty when nothing waits.
    QString TakePendingKind();
    void OpenHandOffFiles(int16_t group);
    void Timer2_Timer();
    void timFTP_Timer();
    void RunFtpCollection();
    QDateTime LastFtpTick;
    QDate LastFtpRun;

    // The layout pass: button pictures, the FTP buttons (hidden unless WK/Tools.ini
    // ShowHiddenTools=1) and the window height.
    void FitHeight();
    // What the hint bar says while an FTP collection runs (empty: nothing); button hints still
    // show while the mouse is over a button.
    void ShowCollectionHint(const QString& text);
    // True once the window has closed (the program is ending).
    bool Unloaded() const { return unloaded_; }
    QString CollectionHint;
    // What the hint bar says where no button is under the pointer: what the command that waits
    // waits for, by its name, or how many wait (for another window's print or export, or for the
    // waiting command that runs now), and that the audit command waits for the open that runs;
    // else the collection's hint.
    QString RestingHint() const;
    // What a command given now is told at the pointer, and what the hint bar says over its button
    // while it waits: what it waits for, by its own name.
    QString WaitText(int index) const;
    // Whether command `index` waits (for an output, or the audit command for the open that runs).
    bool Waits(int index) const;
    // Puts `text` into the hint bar whole: the bar is one line, so a text wider than it (a long
    // translation, a long recorder tag) is shown in a font just small enough to fit; one too wide
    // even at the smallest ends in "…" with the whole of it in the bar's tip (uikit::ShowHintLine).
    void ShowHint(const QString& text);
    void ShowButtonHint(int x, int y);
    void Form_Activate();

    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar2 = nullptr; // hint bar
    QStatusBar* StatusBar1 = nullptr; // logo bar
    QLabel* LogoPanel = nullptr;      // panel 1 of StatusBar1
    QLabel* Label2 = nullptr;         // pending kind for the next trend window
    QLabel* HintText = nullptr;       // the hint bar's one text
    std::array<Button, kButtonCount + 1> Buttons; // index 1..11

    short FirstActivation = -1;
    WindowPlacementRecord Placement;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Form_Load();
    void Form_Unload();
    // The stored client position (none: the top left corner), brought inside the screen.
    void PlaceFromBackup(bool empty);
    // Fits the window into the screen once the desktop's frame around it is known.
    void KeepOnScreenOnceFramed();
    int keepOnScreenTries_ = 0;
    int toolbarImagesSize_ = 0; // the size the toolbar's pictures were drawn at
    void SetCaptions();
    void SetToolbarImages();
    void ShowLogo();
    int StatusBarHeight() const;
    void BuildToolbar();
    void BuildTimers();
    void ShowNotAvailable();
    // Take a hand-off file into the queue (and remove it); the Open members open one from it.
    void TakeTrendHandOff();
    // True while the trend window given the last files stands and has not had its first
    // activation (no clock: a busy machine may take long to get there).
    bool PendingFilesWait();
    // One message naming the files that the last command-line check left out (none: nothing).
    void ShowNotOpenedFiles();
    // A notice about the files of a start or a hand-off, shown once the files given to a trend
    // window are loaded and every box of that load is answered: the boxes come one after the
    // other, each in front.
    void ShowNoticeAfterLoads(const QString& text);
    // The first shown trend window that holds no data and loads nothing; 0 when none.
    static int16_t EmptyTrendWindow();
    void TakeAuditHandOff();
    // At a close: the hand-offs taken and not opened are written back for the next copy after
    // `given`, the files of the loads the close abandons (a hand-off file that could not be
    // written is added to `failed`, as the close names it, and the files it was to keep are
    // named after it).
    void KeepUnopenedHandOffs(QStringList& failed, const std::vector<MainSUB::HandOff>& given);
    // The files given to loads that have not ended: a trend window's load under way or asked
    // for, the files handed to a trend window that has not taken them yet, the audit files of
    // the group this window loads.
    std::vector<MainSUB::HandOff> FilesGivenToLoads();
    // The audit files of the group window being loaded.
    QStringList auditGiven_;
    // An audit open runs, the group it loads (0 until it is known), and whether the audit
    // command was given meanwhile: it runs once that open has ended.
    bool auditOpening_ = false;
    int auditOpeningGroup_ = 0;
    bool auditCommandWaiting_ = false;
    // The commands given while another window's print or export let events run, whose dialogs
    // would have stood over that output and held it still: once no output runs they run one
    // after the other in the order given, each from the program's own event loop once the one
    // before has returned (its dialog closed), each once however often it was given. A command
    // given while they wait joins them; the program's close drops them.
    std::vector<int> waitingCommands_;
    bool waitingArmed_ = false; // the next waiting command is asked for once no output runs
    bool waitingRuns_ = false;  // a waiting command runs now
    bool WaitsForOutputs(int index);
    void RunWaitingWhenFree();
    void RunNextWaiting();
    // The commands that ask in a modal dialog (the trend group chooser, the audit command's
    // choosers, Options, the version box): these wait for another window's output.
    static bool AsksInADialog(int index);
    // Runs toolbar command `index` now, whatever runs.
    void RunCommand(int index);
    // What a waiting command says, at once: at the pointer and in the hint bar.
    void TellWaiting(int index);
    static bool AuditGroupTaken(int group);
    static bool AuditGroupWorks();
    void OpenQueuedTrendHandOff(const MainSUB::HandOff& h);
    void OpenQueuedAuditHandOff(const QStringList& names, int32_t count);
    bool HandleDrop(QObject* target, QEvent* e);
    bool unloaded_ = false;
    // The window manager's close while a dialog blocks this window, taken all the same (X11).
    std::unique_ptr<QAbstractNativeEventFilter> blockedCloses_;
    // A command of this window that lets events run (an audit group loading its files, the FTP
    // collection) has the window on its stack: a deletion asked for meanwhile (its close box)
    // waits for its end.
    int work_ = 0;
    bool deletionHeld_ = false;
    void EndWork();
    class WorkScope {
    public:
        explicit WorkScope(frmMain& m) : m_(m) { ++m_.work_; }
        ~WorkScope() { m_.EndWork(); }
        WorkScope(const WorkScope&) = delete;
        WorkScope& operator=(const WorkScope&) = delete;

    private:
        frmMain& m_;
    };
};
