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
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>
#include <exception>

// Off unless enabled (QT_LOGGING_RULES="tervo.handoff.info=true"): what each hand-off opened.
Q_LOGGING_CATEGORY(lcHandOff, "tervo.handoff", QtWarningMsg)

namespace {

// Text shown when a hand-off finds all ten trend windows in use.
constexpr int kNoFreeWindowText = 1990;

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
    timDoubleClick->start();
    timFTP->start();
}

void frmMain::timDoubleClick_Timer()
{
    // Not while a dialog waits for the user (the message box does not mark ModalDialogOpen).
    if (G.ModalDialogOpen == -1 || QApplication::activeModalWidget())
        return;
    timDoubleClick->stop();
    QPointer<frmMain> self(this);
    const auto restart = qScopeGuard([self] {
        if (self && !self->unloaded_)
            self->timDoubleClick->start();
    });
    step("trend hand-off", [this] { TakeTrendHandOff(); });
    if (self)
        step("audit hand-off", [this] { TakeAuditHandOff(); });
}

void frmMain::TakeTrendHandOff()
{
    const QString path = G.AppFolders[4] + QLatin1String("D_Click.ini");
    if (MainSUB::IsFileExist(path) != -1)
        return;
    const int16_t g = MainSUB::GetFreeGroupNo();
    // The file goes whatever happens: a file that cannot be read would come back every 100 ms.
    const auto remove = qScopeGuard([path] { QFile::remove(path); });
    if (g == 0) {
        QFile::remove(path); // before the message, which waits for the user
        qCInfo(lcHandOff, "hand-off refused: no free trend window");
        Message::ShowMessage(Message::MsgWarning, Common::GetLangText(kNoFreeWindowText));
        return;
    }
    if (MainSUB::ReadTrendHandOff() != -1) {
        qCInfo(lcHandOff, "hand-off file could not be read; nothing opened");
        return;
    }
    // Any process of this user can write the file: its files are checked as a command line's.
    MainSUB::RecheckOpenFileList();
    if (G.OpenFileCount <= 0) {
        qCInfo(lcHandOff, "hand-off named no file that can be opened");
        return;
    }
    OpenHandOffFiles(g);
}

void frmMain::TakeAuditHandOff()
{
    const QString path = G.AppFolders[4] + QLatin1String("AuditDoubleClick.ini");
    if (MainSUB::IsFileExist(path) != -1)
        return;
    bool read = false;
    step("reading the audit hand-off", [&] {
        MainSUB::ReadAuditHandOff();
        read = true;
    });
    QFile::remove(path);
    if (read)
        OpenAuditGroup(1);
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
    if (QWidget* w = MainSUB::TrendWindow(group))
        w->show();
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
    // A run still inside a file after Stop also counts as busy.
    if (FtpBusyRow != 0 || FtpRunActive > 0)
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
    const auto done = qScopeGuard([] { FtpBusyRow = 0; });
    auto& collect = frmMainHooks::ftpCollection();
    if (!collect)
        return;
    step("FTP collection", [&] { collect(*this); });
}
