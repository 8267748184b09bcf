// The main window's timers: the second start's hand-off poll, bringing the window it opened to
// the front, and the daily FTP collection time.
#include "ftp/FTPFile.h"
#include "platform/seams.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "shell/mainlogic.h"
#include "shell/commandline.h"
#include "common/settings.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmMain_hooks.h"
#include "trend/window/loadturn.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "common/ui/windows.h"
#include "common/ui/writefailures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>
#include <QFileInfo>
#include <QPointer>
#include <deque>
#include <optional>
#include <iterator>
#include <utility>
#include <vector>
#include <exception>

// Off unless enabled (QT_LOGGING_RULES="tervo.handoff.info=true"): what each hand-off opened.
Q_LOGGING_CATEGORY(lcHandOff, "tervo.handoff", QtWarningMsg)

namespace {

// Text heading the files of hand-offs that found all ten trend windows in use.
constexpr int kNoFreeWindowText = 3276;
// Text heading the files a close could not keep for the next start.
constexpr int kNotKeptText = 3302;

// Runs one step of the poll; a failing step is skipped so that the poll goes on.
template <class F>
void step(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qCWarning(lcHandOff, "%s failed: %s", what, e.what());
    } catch (...) {
        qCWarning(lcHandOff, "%s failed", what);
    }
}

// Hand-offs taken from the data folder and not opened yet: while a message box or dialog waits
// for the user the files are taken (so that the next second start may write its own) and opened
// once it has closed, in the order they came. Those still here at a close are written back for
// the next copy.
std::deque<MainSUB::HandOff>& handOffQueue()
{
    static std::deque<MainSUB::HandOff> q;
    return q;
}

// True while a queued hand-off is being opened (its messages run their own event loop).
bool& openingHandOff()
{
    static bool b = false;
    return b;
}

void refuseForWantOfAWindow(const MainSUB::HandOff& first)
{
    // No trend window frees while the box is up, nor before the trend hand-offs waiting behind
    // this one would open: they find none either, and one box names the files of them all, so
    // that the user knows which to open again. Audit hand-offs keep their turn.
    std::vector<MainSUB::HandOff> refused{first};
    std::deque<MainSUB::HandOff>& q = handOffQueue();
    for (auto it = q.begin(); it != q.end();) {
        if (it->audit) {
            ++it;
            continue;
        }
        refused.push_back(std::move(*it));
        it = q.erase(it);
    }
    QStringList files;
    for (const MainSUB::HandOff& r : refused) {
        const QStringList names = r.names.mid(0, r.count);
        qCInfo(lcHandOff, "hand-off refused: no free trend window: %s", qUtf8Printable(names.join(QLatin1String(" | "))));
        for (const QString& n : names)
            if (!n.trimmed().isEmpty())
                files << QDir::toNativeSeparators(n);
    }
    Message::ShowMessage(Message::MsgWarning,
                         Common::GetLangText(kNoFreeWindowText) + QLatin1Char('\n') + files.join(QLatin1Char('\n')));
}

// The files given to a trend window and not taken by it yet (the start's own, or a hand-off's):
// the window takes them with its pending kind at its first activation, however long the
// machine takes to get there, and no later hand-off is given before.
struct PendingFiles {
    int16_t group = 0;
    std::optional<MainSUB::HandOff> files;
};
PendingFiles& pendingFiles()
{
    static PendingFiles p;
    return p;
}

} // namespace

void frmMain::BuildTimers()
{
    if (timDoubleClick)
        return;
    timDoubleClick = new QTimer(this);
    timDoubleClick->setInterval(100);
    connect(timDoubleClick, &QTimer::timeout, this, &frmMain::timDoubleClick_Timer);
    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);
    timFTP = new QTimer(this);
    timFTP->setInterval(1000);
    connect(timFTP, &QTimer::timeout, this, &frmMain::timFTP_Timer);
    LastFtpTick = platform::now();
    handOffQueue().clear();
    // What a copy that died or was ending left: the files this start opens itself are left out
    // of it, so that none opens twice.
    QStringList own = G.OpenFileNames.mid(0, G.OpenFileCount);
    own += G.AuditFileNames.mid(0, G.AuditFileCount);
    QString notTaken;
    for (MainSUB::HandOff& h : MainSUB::TakeKeptHandOffs(own, &notTaken)) {
        qCInfo(lcHandOff, "kept hand-off taken: %d file(s)", int(h.count));
        handOffQueue().push_back(std::move(h));
    }
    if (!notTaken.isEmpty())
        ShowNoticeAfterLoads(notTaken);
    openingHandOff() = false;
    pendingFiles() = {};
    timDoubleClick->start();
    timFTP->start();
}

void frmMain::timDoubleClick_Timer()
{
    if (unloaded_)
        return;
    // The files are taken whatever the program is doing: a second start waits for its file to
    // be taken before it writes the next.
    step("trend hand-off", [this] { TakeTrendHandOff(); });
    step("audit hand-off", [this] { TakeAuditHandOff(); });
    // Opened only after the first activation has given the start-up's own files to their
    // window (a second start racing this one's start must not take their place), while no
    // dialog waits for the user (the message box does not mark ModalDialogOpen), no queued
    // hand-off is being opened and no window's work runs (its pumps run this timer: the
    // hand-off's load, and the boxes it ends with, wait until that work has ended).
    if (FirstActivation == -1 || openingHandOff() || G.ModalDialogOpen == -1 || QApplication::activeModalWidget() ||
        WindowWorkRuns())
        return;
    // The trend window given the last files takes them when it is first activated; the next
    // hand-off must not replace them before.
    if (PendingFilesWait())
        return;
    if (handOffQueue().empty())
        return;
    MainSUB::HandOff h = std::move(handOffQueue().front());
    handOffQueue().pop_front();
    openingHandOff() = true;
    const auto done = qScopeGuard([] { openingHandOff() = false; });
    if (h.audit)
        step("opening the audit hand-off", [&] { OpenQueuedAuditHandOff(h.names, h.count); });
    else
        step("opening the trend hand-off", [&] { OpenQueuedTrendHandOff(h); });
}

bool frmMain::WindowWorkRuns() const
{
    // A trend window's load, an audit open, a print or export of a window that holds its work
    // (uikit::WindowWork), and any other work of a trend window that lets events run: a view
    // being saved, a list reading its records, its alarm marks being sought.
    if (ScrollTM::LoadRunning() || AuditOpenRunning() || uikit::WindowWork::AnyRuns())
        return true;
    for (int w = 1; w <= kWindowCount; ++w)
        if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w); f && f->ChartHeld(false))
            return true;
    return false;
}

void frmMain::TakeTrendHandOff()
{
    if (MainSUB::IsFileExist(G.AppFolders[4] + QLatin1String("D_Click.ini")) != -1)
        return;
    for (MainSUB::HandOff& h : MainSUB::TakeHandOffFile(false)) {
        const int32_t n = h.count;
        handOffQueue().push_back(std::move(h));
        qCInfo(lcHandOff, "hand-off taken: %d file(s), %d waiting", int(n), int(handOffQueue().size()));
    }
}

bool frmMain::PendingFilesWait()
{
    PendingFiles& p = pendingFiles();
    if (p.group == 0)
        return false;
    const bool given = Label2 && !Label2->text().isEmpty();
    const QWidget* w = MainSUB::TrendWindows[size_t(p.group)];
    const auto* f = qobject_cast<const frmScrollTime*>(w);
    if (given && w && w->isVisible() && (!f || f->Data().ActivatedOnce == 0))
        return true;
    // Closed or hidden before its first activation: the files went with the window, and no
    // later window takes them in their place.
    if (given) {
        qCInfo(lcHandOff, "trend window %d closed before it took its files", int(p.group));
        Label2->clear();
    }
    p = {};
    return false;
}

QString frmMain::TakePendingKind()
{
    const QString kind = Label2 ? Label2->text() : QString();
    if (Label2)
        Label2->clear();
    // The files given with the kind, whatever was put into the open-file list since.
    if (PendingFiles& p = pendingFiles(); p.files && !kind.isEmpty())
        MainSUB::GiveTrendHandOffToOpenFiles(*p.files);
    pendingFiles() = {};
    return kind;
}

void frmMain::OpenQueuedTrendHandOff(const MainSUB::HandOff& h)
{
    // A trend window that holds no data (its load failed, was cancelled or refused) takes the
    // files before a new window is made.
    int16_t g = EmptyTrendWindow();
    if (g == 0)
        g = MainSUB::GetFreeGroupNo();
    if (g == 0) {
        refuseForWantOfAWindow(h);
        return;
    }
    MainSUB::GiveTrendHandOffToOpenFiles(h);
    // Any process of this user can write the file: its files are checked as a command line's,
    // and those it leaves out are named with their reasons, also when none opens.
    MainSUB::TakeNotOpenedFiles(); // the start-up's files were named at the first activation
    MainSUB::RecheckOpenFileList();
    const QStringList notOpened = MainSUB::TakeNotOpenedFiles();
    for (const QString& f : notOpened)
        qCInfo(lcHandOff, "hand-off: not opened (text %d): %s", MainSUB::NotOpenedReason(f), qUtf8Printable(f));
    const auto named = qScopeGuard([this, notOpened] {
        if (!notOpened.isEmpty())
            ShowNoticeAfterLoads(MainSUB::NotOpenedFilesText(notOpened));
    });
    if (G.OpenFileCount <= 0) {
        qCInfo(lcHandOff, "hand-off named no file that can be opened");
        return;
    }
    OpenHandOffFiles(g);
}

int16_t frmMain::EmptyTrendWindow()
{
    for (int w = 1; w <= kWindowCount; ++w) {
        const frmScrollTime* f = ScrollTM::ExistingTrendWindow(w);
        if (!f || !f->isVisible())
            continue;
        // One not activated yet holds nothing either: no files were given to it (hand-offs wait
        // while a window has files given and not taken), and it takes the next at its activation.
        const TrendWindowData& d = f->Data();
        if (d.LoadIdle == -1 && d.RecordCount == 0 && d.FileListCount == 0)
            return int16_t(w);
    }
    return 0;
}

void frmMain::TakeAuditHandOff()
{
    if (MainSUB::IsFileExist(G.AppFolders[4] + QLatin1String("AuditDoubleClick.ini")) != -1)
        return;
    for (MainSUB::HandOff& h : MainSUB::TakeHandOffFile(true))
        handOffQueue().push_back(std::move(h));
}

void frmMain::KeepUnopenedHandOffs(QStringList& failed, const std::vector<MainSUB::HandOff>& given)
{
    std::vector<MainSUB::HandOff> left = given;
    left.insert(left.end(), std::make_move_iterator(handOffQueue().begin()), std::make_move_iterator(handOffQueue().end()));
    handOffQueue().clear();
    if (left.empty())
        return;
    qCInfo(lcHandOff, "closing: %d hand-off(s) taken and not opened are kept for the next start", int(left.size()));
    QStringList notKept;
    for (const MainSUB::KeepFailure& f : MainSUB::KeepHandOffs(left)) {
        failed << etc::WriteFailureLine(f.path, f.reason);
        for (const QString& n : f.files)
            notKept << QDir::toNativeSeparators(n);
    }
    // The files themselves, after the hand-off file and its reason: the user opens them again.
    if (!notKept.isEmpty()) {
        etc::ReportWriteFailures(std::exchange(failed, {}));
        etc::ReportWriteFailures(notKept, kNotKeptText);
    }
}

std::vector<MainSUB::HandOff> frmMain::FilesGivenToLoads()
{
    std::vector<MainSUB::HandOff> out;
    for (const ScrollTM::GivenFiles& g : ScrollTM::FilesGivenToLoads()) {
        // A window closed before: its load is over whatever it still holds.
        const frmScrollTime* f = ScrollTM::ExistingTrendWindow(g.window);
        if (!f || f->Going())
            continue;
        MainSUB::HandOff h;
        h.names = g.files.FileListNames;
        h.starts = g.files.FileListStarts;
        h.startMsecs = g.files.FileListStartMsecs;
        h.count = g.files.FileListCount;
        h.type = g.files.FileListType;
        h.interval = g.interval;
        out.push_back(std::move(h));
    }
    // Handed to a trend window whose first activation is still to come (the files given with
    // its kind, whatever the open-file list holds now).
    if (!TakePendingKind().isEmpty() && G.OpenFileCount > 0)
        out.push_back(MainSUB::TrendHandOffOfOpenFiles());
    if (!auditGiven_.isEmpty()) {
        MainSUB::HandOff h;
        h.audit = true;
        h.names = auditGiven_;
        h.count = int32_t(auditGiven_.size());
        out.push_back(std::move(h));
    }
    return out;
}

void frmMain::OpenQueuedAuditHandOff(const QStringList& names, int32_t count)
{
    // A file that is not there opens no window: it is named with its reason, as the files a
    // trend hand-off leaves out.
    QStringList files, notOpened;
    for (const QString& n : names.mid(0, count))
        if (!n.trimmed().isEmpty())
            (QFileInfo(n).isFile() ? files : notOpened) << n;
    for (const QString& f : notOpened)
        qCInfo(lcHandOff, "audit hand-off: not opened (text %d): %s", MainSUB::NotOpenedReason(f), qUtf8Printable(f));
    if (!notOpened.isEmpty())
        ShowNoticeAfterLoads(MainSUB::NotOpenedFilesText(notOpened));
    if (files.isEmpty())
        return;
    G.AuditFileNames = files;
    G.AuditFileCount = int32_t(files.size());
    OpenAuditGroup(1);
}

void frmMain::StartUpFilesGiven()
{
    qCInfo(lcHandOff, "start-up: pending \"%s\", %d file(s): %s", qUtf8Printable(Label2 ? Label2->text() : QString()),
           int(G.OpenFileCount), qUtf8Printable(G.OpenFileNames.mid(0, G.OpenFileCount).join(QLatin1String(" | "))));
    // Trend window 1 takes them (an audit start's kind waits for no window).
    if (Label2 && !Label2->text().isEmpty() && Label2->text() != QLatin1String("ZTA"))
        pendingFiles() = {1, MainSUB::TrendHandOffOfOpenFiles()};
}

void frmMain::OpenHandOffFiles(int16_t group)
{
    if (group < 1 || group > kWindowCount)
        return;
    Label2->setText(frmMainLogic::PendingKindForHandOff(G.OpenFileNames, G.OpenFileCount));
    G.CurrentGroupNo = group;
    if (G.Windows[group].GroupNames.isEmpty())
        G.Windows[group].GroupNames = MainSUB::DefaultGroupName(group);
    qCInfo(lcHandOff, "hand-off: trend window %d, type %d, interval %d, %d file(s): %s", int(group),
           int(G.OpenFileType), int(G.OpenFileInterval), int(G.OpenFileCount),
           qPrintable(G.OpenFileNames.mid(0, G.OpenFileCount).join(QLatin1String(" | "))));
    pendingFiles() = {group, MainSUB::TrendHandOffOfOpenFiles()};
    const frmScrollTime* before = ScrollTM::ExistingTrendWindow(group);
    const bool existed = before != nullptr;
    const bool shown = before && before->isVisible();
    if (QWidget* w = MainSUB::TrendWindow(group)) {
        auto* f = qobject_cast<frmScrollTime*>(w);
        // A view that does not open leaves no window made for it.
        if (f && !shown)
            f->Data().ShownForHandOff = true;
        w->show();
        // A window that is open already had its first activation: it takes the files now.
        if (existed && f && f->Data().ActivatedOnce == -1)
            f->OpenPendingFiles();
    }
    Timer2Group = group;
    Timer2->start();
}

void frmMain::Timer2_Timer()
{
    Timer2->stop();
    const int16_t g = Timer2Group;
    Timer2Group = 0;
    // The window this hand-off opened, not whichever is current now; nothing when it is gone.
    if (g < 1 || g > kWindowCount)
        return;
    QWidget* w = MainSUB::TrendWindows[g];
    if (!w || !w->isVisible())
        return;
    setTopWindow(w);
    QApplication::alert(w);
}

void frmMain::timFTP_Timer()
{
    // A run still inside a file after Stop also counts as busy, and so does the recorder list
    // editor while it stands (it edits the rows, and tests and browses with the client). So does
    // any window's work that lets events run (a print, an export, a load): this tick comes through
    // its pump, and the collection, which waits for the recorders in a loop of its own, would hold
    // that work still until the last recorder had answered. It runs at the first tick after.
    if (FtpBusyRow != 0 || FtpRunActive > 0 || (objFtp && objFtp->ClientInUse()) || WindowWorkRuns())
        return; // the tick before the collection stays the previous tick: a late end still counts
    const QDateTime now = platform::now();
    const auto due = frmMainLogic::FtpCollectionDue(LastFtpTick, now, FtpSettings.RegularH, FtpSettings.RegularM,
                                                    LastFtpRun);
    LastFtpTick = now;
    if (!due)
        return;
    LastFtpRun = *due;
    FtpBusyRow = 1;
    RunFtpCollection();
}

void frmMain::RunFtpCollection()
{
    // The collection lets events run with this window's FTP object on the stack.
    const WorkScope work(*this);
    const auto done = qScopeGuard([] { FtpBusyRow = 0; });
    auto& collect = frmMainHooks::ftpCollection();
    if (!collect)
        return;
    step("FTP collection", [&] { collect(*this); });
}
