// The frame of every load: the pending files of the first activation, the load-time lock and
// the cancel poll.
#include "trend/window/ui/frmScrollTime.h"

#include "platform/seams.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/openfiles.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "recorder/loaders/preread.h"
#include "trend/window/busypointer.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/loadturn.h"
#include "trend/window/ui/trendcontrols.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <memory>
#include <optional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcTrendWindow)

namespace {
// The time of the last pump of each window's cancel poll: the event loop runs about every
// 30 ms of work, not at every call.
platform::EventPump& pumpOf(int w)
{
    static std::array<std::unique_ptr<platform::EventPump>, kWindowCount + 1> pumps;
    auto& p = pumps[size_t(w)];
    if (!p)
        p = std::make_unique<platform::EventPump>();
    return *p;
}
} // namespace

void frmScrollTime::TakeOpenFileList()
{
    TrendWindowData& d = Data();
    OpenFiles::TakeOpenFileList(d, d.SampleInterval);
}

void frmScrollTime::OfferFileList() { OpenFiles::GiveOpenFileList(Data()); }

ScrollTM::GivenFiles frmScrollTime::givenFiles() const
{
    const TrendWindowData& d = Data();
    return {{d.FileListNames, d.FileListStarts, d.FileListStartMsecs, d.FileListCount, d.FileListType}, d.SampleInterval};
}

void frmScrollTime::OpenPendingFiles()
{
    TrendWindowData& d = Data();
    d.ActivatedOnce = -1;
    const bool shownForHandOff = std::exchange(d.ShownForHandOff, false);
    const QString kind = Hooks().TakePendingKind ? Hooks().TakePendingKind() : QString();
    if (kind.isEmpty())
        return;
    // The kind and the list are taken now; the loader runs once the activation (and the
    // hand-off poll that may have caused it) has returned, so its dialogs block neither.
    if (kind == QLatin1String("ZTA"))
        return; // audit files open in an audit group window
    TakeOpenFileList();
    auto asked = std::make_shared<ScrollTM::LoadAsked>(windowNo_, givenFiles());
    QTimer::singleShot(0, this, [this, kind, asked, shownForHandOff] { OpenPendingKind(kind, asked, shownForHandOff); });
}

void frmScrollTime::OpenPendingKind(const QString& kind, const std::shared_ptr<ScrollTM::LoadAsked>& asked,
                                    bool shownForHandOff)
{
    // Another window's load runs (this window was shown from inside one of its polls): this one
    // waits until it has ended.
    if (ScrollTM::LoadRunning()) {
        QTimer::singleShot(ScrollTM::kLoadTurnRetryMs, this,
                           [this, kind, asked, shownForHandOff] { OpenPendingKind(kind, asked, shownForHandOff); });
        return;
    }
    TrendWindowData& d = Data();
    QPointer<frmScrollTime> self(this);
    const QString title = Common::GetLangText(217);
    const QString noFile = Common::GetLangText(561);
    const bool isView = kind != QLatin1String("ZTF") && kind != QLatin1String("CSV") && kind != QLatin1String("DND");
    const ScrollTM::PendingRoute route = ScrollTM::DecidePendingRoute(kind, d.FileListNames, d.FileListCount);
    switch (route) {
    case ScrollTM::PendingRoute::None:
        return;
    case ScrollTM::PendingRoute::OpenDialog:
        if (Hooks().ExecFileCommand)
            Hooks().ExecFileCommand(*this, 2);
        if (!self || Going())
            return;
        if (G.OpenFileCount == 0) {
            d.FileListCount = 0;
            d.FileListNames.clear();
            d.FileListStarts.clear();
            d.FileListStartMsecs.clear();
            Message::ShowMessage(Message::MsgWarning, noFile, title);
        }
        return;
    default:
        break;
    }
    const int w = windowNo_;
    RunLoader(route, isView ? kind : d.FileListNames.value(0));
    // A view handed over that did not open (refused, damaged, cancelled) leaves no window that
    // the hand-off made for it; a window that was there before stays as it was.
    if (shownForHandOff && route == ScrollTM::PendingRoute::SavedView && self && !self->Going() &&
        TrendData(w).RecordCount == 0 && TrendData(w).LoadIdle == -1)
        self->close();
}

void frmScrollTime::RunLoader(ScrollTM::PendingRoute route, const QString& path)
{
    using ScrollTM::PendingRoute;
    const TrendLoaders::LoaderHooks& L = TrendLoaders::Loaders();
    const int w = windowNo_;
    TrendWindowData& d = Data();
    d.ActivatedOnce = -1;
    bool ran = true;
    QPointer<frmScrollTime> self(this);
    const ScrollTM::LoadTurn turn(w);
    const ScrollTM::LoadGiven given(w, givenFiles());
    // A file read ahead at the start that this load did not take (it failed before it, or read
    // other files) is taken by nobody any more: its memory goes when the load ends.
    const auto letGo = qScopeGuard([] { recorder::StopPreread(); });
    // A load that failed, was cancelled or refused leaves nothing: no file list and an empty
    // caption, so the window does not pass for the failed file's window and takes the next files.
    const auto emptyCaption = qScopeGuard([self, w] {
        TrendWindowData& data = TrendData(w);
        if (self && data.RecordCount == 0 && data.LoadIdle == -1) {
            data.FileListCount = 0;
            data.FileListNames.clear();
            data.FileListStarts.clear();
            data.FileListStartMsecs.clear();
            G.Windows[w].WindowFileName.clear();
            self->SetCaption(QString());
        }
    });
    // New data files take the window from here, whatever the load ends with: the tool windows
    // built for the files shown (the data list's rows, the marker list's statistics, the
    // search's hits) close now, and opened again they are the new files'. A view closes them
    // itself once it has gone into the window, so a refused one leaves them; the open dialog
    // comes back here with the files it registers. The window's commands are refused from now
    // on, not only once the loader has locked them after showing its progress window, which
    // lets events run first (and between two loaders that hand the files on): a tool window
    // opened then would list the records about to go.
    std::optional<WorkHold> work;
    if (route != PendingRoute::SavedView && route != PendingRoute::OpenDialog && route != PendingRoute::None) {
        etc::UnloadGroupForms(int16_t(w), -1);
        work.emplace(*this, WorkHold::CommandsRefused);
    }
    switch (route) {
    case PendingRoute::Ztf:
        if (L.LoadZtfFiles)
            L.LoadZtfFiles(w);
        else if (L.LoadBinaryFiles)
            L.LoadBinaryFiles(w);
        else
            ran = false;
        break;
    case PendingRoute::Binary:
        if (L.LoadBinaryFiles)
            L.LoadBinaryFiles(w);
        else
            ran = false;
        break;
    case PendingRoute::Csv:
        if (L.LoadFileDataCsv)
            L.LoadFileDataCsv(w, path);
        else
            ran = false;
        break;
    case PendingRoute::Dnd:
        if (L.LoadDndFiles)
            L.LoadDndFiles(w);
        else
            ran = false;
        break;
    case PendingRoute::SavedView:
        if (L.OpenSavedView)
            L.OpenSavedView(w, path);
        else
            ran = false;
        break;
    case PendingRoute::OpenDialog:
        if (Hooks().ExecFileCommand)
            Hooks().ExecFileCommand(*this, 2);
        else
            ran = false;
        break;
    case PendingRoute::None:
        return;
    }
    if (ran)
        return;
    // The loader of this type is not part of this build: say so and leave the window empty. The
    // notice waits for nobody, so hand-offs and other windows go on meanwhile.
    const QString name = path.isEmpty() ? d.FileListNames.value(0) : path;
    d.FileListCount = 0;
    d.FileListNames.clear();
    d.FileListStarts.clear();
    d.FileListStartMsecs.clear();
    qCInfo(lcTrendWindow, "trend window %d: no loader for %s", w, qPrintable(name));
    ScrollTM::ShowNotice(etc::GetMessageText(ScrollTM::kNoLoaderText) + QLatin1String("\n") + QFileInfo(name).fileName(),
                         Common::GetLangText(217));
}

void frmScrollTime::EnableLoadControls(int16_t enable)
{
    const bool on = enable != 0;
    Toolbar1->setEnabled(on);
    Toolbar2->setEnabled(on);
    Combo1->setEnabled(on);
    mnuFile->setEnabled(on);
    menuzoom->setEnabled(on);
    Form1->setEnabled(on);
    Help1->setEnabled(on);
    Data().LoadIdle = enable;
    if (on)
        ResumeHeldDeletion();
}

int16_t frmScrollTime::PollLoadCancel(bool force)
{
    const int w = windowNo_;
    platform::EventPump& pump = pumpOf(w);
    QPointer<frmScrollTime> self(this);
    // Too soon for events to run again, a poll still answers a Cancel pressed while they last
    // ran elsewhere: a load that ends before its next pump would drop it otherwise.
    if (force)
        pump.pump();
    else if (!pump.poll() && G.Windows[w].LoadCancel != -1)
        return 0;
    // The program may have ended while events ran: a window that is gone abandons its load.
    if (!self)
        return -1;
    WindowSlot& slot = G.Windows[w];
    // The window is to go (the program ends): the load is abandoned without a question.
    if (!deletionHeld_) {
        if (slot.LoadCancel != -1)
            return 0;
        slot.LoadCancel = 0;
        const int answer =
            Message::ShowMessage(Message::MsgQuestionOkCancel, etc::GetMessageText(ScrollTM::kCancelLoadText));
        if (answer == Message::IdCancel) {
            // The message box took the busy pointer away; the load goes on under it.
            if (Data().BusyCount > 0)
                ScrollTM::SetScreenPointer(ScrollTM::kPointerHourglass);
            return 0;
        }
    }
    slot.LoadCancel = 0;
    TrendWindowData& d = Data();
    slot.JoinedFiles.Clear();
    d.FileListCount = 0;
    etc::ShowBusyWindow(0, int16_t(w), 0, 0);
    ReleaseHourGlass();
    EnableLoadControls(-1);
    etc::ResetTrendWindow(*this);
    return -1;
}
