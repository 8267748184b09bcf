// The main window's commands that act on other windows: audit groups, tiling and drops.
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "common/globals.h"
#include "common/language.h"
#include "shell/commandline.h"
#include "shell/mainlogic.h"
#include "trend/window/loadturn.h"
#include "trend/window/ui/trendcontrols.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmMain_hooks.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "common/ui/windows.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/ftpDataForm.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Text shown by a command whose window is not part of this build yet.
constexpr int kNotAvailableText = 1991;
// An audit command given while an audit open runs: it runs once that open has ended.
constexpr int kAuditWaitsText = 3340;
// An audit command given while an audit group window prints or exports: it runs once that ends.
constexpr int kAuditWaitsForGroupText = 3331;
// A command given while another window prints or exports, named: it runs once that ends; how
// many wait, when several do.
constexpr int kCommandWaitsText = 3371;
constexpr int kCommandsWaitText = 3372;
// A command's name as these texts quote it (the hint of its button).
constexpr int kCommandNameText = 3373;
// The same once the output has ended, while the waiting commands run one after the other.
constexpr int kCommandNextText = 3374;
constexpr int kCommandsNextText = 3375;
// How often a notice that waits for the loads looks again while a box is up, and how long it
// waits for a trend window to take the files it was given.
constexpr int kNoticeRetryMs = 50;
constexpr qint64 kPendingKindWaitMs = 3000;

// The notice once no trend window has files given and not taken, no load runs or is asked for
// and no modal box is up; at once (the next turn of the event loop) while a load polls events.
void showWhenLoadsEnd(QPointer<frmMain> m, const QString& text, QDeadlineTimer kindTaken)
{
    if (!m)
        return;
    const bool kindWaiting = m->Label2 && !m->Label2->text().isEmpty() && !kindTaken.hasExpired();
    const bool boxUp = QApplication::activeModalWidget() != nullptr;
    if (kindWaiting || boxUp || ScrollTM::LoadsUnderway()) {
        QTimer::singleShot(boxUp || kindWaiting ? kNoticeRetryMs : 0, m,
                           [m, text, kindTaken] { showWhenLoadsEnd(m, text, kindTaken); });
        return;
    }
    ScrollTM::ShowNotice(text);
}
} // namespace

namespace frmMainHooks {
frmMain::AuditHooks& audit()
{
    static frmMain::AuditHooks h;
    return h;
}
frmMain::DropHook& drop()
{
    static frmMain::DropHook h;
    return h;
}
} // namespace frmMainHooks

void frmMain::SetAuditHooks(AuditHooks hooks) { frmMainHooks::audit() = std::move(hooks); }
void frmMain::SetDropHook(DropHook hook) { frmMainHooks::drop() = std::move(hook); }

void frmMain::ShowNotOpenedFiles()
{
    // Nothing waits for the answer: hand-offs and loads go on while the notice is up.
    const QString text = MainSUB::NotOpenedFilesText(MainSUB::TakeNotOpenedFiles());
    if (!text.isEmpty())
        ShowNoticeAfterLoads(text);
}

void frmMain::ShowNoticeAfterLoads(const QString& text)
{
    showWhenLoadsEnd(this, text, QDeadlineTimer(kPendingKindWaitMs));
}

QString frmMain::RestingHint() const
{
    QStringList said;
    if (waitingCommands_.size() == 1)
        said << WaitText(waitingCommands_.front());
    else if (!waitingCommands_.empty())
        said << Common::GetLangText(uikit::WindowWork::AnyRuns() ? kCommandsWaitText : kCommandsNextText)
                    .arg(waitingCommands_.size());
    if (auditCommandWaiting_)
        said << Common::GetLangText(kAuditWaitsText);
    return said.isEmpty() ? CollectionHint : said.join(QLatin1Char(' '));
}

bool frmMain::Waits(int index) const
{
    return std::find(waitingCommands_.begin(), waitingCommands_.end(), index) != waitingCommands_.end() ||
           (index == 3 && auditCommandWaiting_);
}

QString frmMain::WaitText(int index) const
{
    const bool queued = std::find(waitingCommands_.begin(), waitingCommands_.end(), index) != waitingCommands_.end();
    if (index == 3 && auditOpening_ && !queued)
        return Common::GetLangText(kAuditWaitsText);
    if (index == 3 && AuditGroupWorks())
        return Common::GetLangText(kAuditWaitsForGroupText);
    const QString name = Common::GetLangText(kCommandNameText).arg(Buttons[size_t(index)].Tag);
    return Common::GetLangText(uikit::WindowWork::AnyRuns() ? kCommandWaitsText : kCommandNextText).arg(name);
}

void frmMain::TellWaiting(int index)
{
    // Drawn now: the click came through a work's pump, and the work goes on as this returns.
    // The hint bar says what the tip says, as for the button under the pointer.
    const QString text = WaitText(index);
    ShowHint(text);
    HintText->repaint();
    uikit::ShowTipNow(QCursor::pos(), text, this);
}

bool frmMain::WaitsForOutputs(int index)
{
    // Behind the commands that wait, too: they run in the order given.
    if (!uikit::WindowWork::AnyRuns() && waitingCommands_.empty())
        return false;
    if (std::find(waitingCommands_.begin(), waitingCommands_.end(), index) == waitingCommands_.end())
        waitingCommands_.push_back(index);
    if (!waitingRuns_)
        RunWaitingWhenFree();
    TellWaiting(index);
    return true;
}

void frmMain::RunWaitingWhenFree()
{
    if (std::exchange(waitingArmed_, true))
        return;
    // From the program's own event loop once no output runs and no dialog's loop stands above it
    // (the box an output ends with, the dialog of the waiting command that ran before).
    uikit::WindowWork::WhenNoneRuns(this, [this] {
        waitingArmed_ = false;
        RunNextWaiting();
    });
}

void frmMain::RunNextWaiting()
{
    if (unloaded_ || platform::ProgramEnding())
        waitingCommands_.clear();
    if (waitingCommands_.empty()) {
        ShowHint(RestingHint());
        return;
    }
    const int next = waitingCommands_.front();
    waitingCommands_.erase(waitingCommands_.begin());
    ShowHint(RestingHint());
    const QPointer<frmMain> self(this);
    {
        const WorkScope work(*this);
        waitingRuns_ = true;
        RunCommand(next);
        waitingRuns_ = false;
    }
    // Its dialog has closed (or the program's end closed it: then nothing more runs).
    if (self && !waitingCommands_.empty())
        RunWaitingWhenFree();
}

void frmMain::ShowNotAvailable()
{
    Message::ShowMessage(Message::MsgInformation, Common::GetLangText(kNotAvailableText));
}

bool frmMain::AuditGroupTaken(int group)
{
    const frmMain* m = Instance();
    return MainSUB::AuditWindows[size_t(group)] || (m && m->auditOpening_ && group == m->auditOpeningGroup_);
}

bool frmMain::AuditGroupWorks()
{
    for (int n = 1; n <= kWindowCount; ++n)
        if (uikit::WindowWork::Runs(MainSUB::AuditWindows[size_t(n)]))
            return true;
    return false;
}

int frmMain::LastUsedAuditSlot()
{
    for (int n = kWindowCount; n >= 1; --n)
        if (AuditGroupTaken(n))
            return n;
    return 0;
}

int frmMain::FirstFreeAuditSlot()
{
    for (int n = 1; n <= kWindowCount; ++n)
        if (!AuditGroupTaken(n))
            return n;
    return -1;
}

void frmMain::SetAuditGroupNo(int32_t number) { G.AuditGroupNo = number; }

void frmMain::ReleaseAuditInstace(QWidget* window)
{
    for (int n = 1; n <= kWindowCount; ++n) {
        if (window && MainSUB::AuditWindows[n] == window) {
            G.AuditFileNames.clear();
            G.AuditFileCount = 0;
            G.AuditGroupRecords[n] = {};
            MainSUB::AuditWindows[n].clear();
            return;
        }
    }
}

void frmMain::EndWork()
{
    if (--work_ > 0 || !deletionHeld_)
        return;
    deletionHeld_ = false;
    // From the event loop, once the command has left the stack.
    QTimer::singleShot(0, qApp, [m = QPointer<frmMain>(this)] {
        if (m && m->work_ == 0 && FtpRunActive == 0 && !uikit::WindowWork::AnyRuns())
            delete m.data();
        else if (m)
            m->deleteLater(); // held again until what runs has ended
    });
}

bool frmMain::event(QEvent* e)
{
    if (e->type() == QEvent::DeferredDelete && (work_ > 0 || FtpRunActive > 0 || uikit::WindowWork::AnyRuns())) {
        // A window of this one that prints (the parameter list) reads its own grid while events
        // run: it was asked to go at the close, and this window, which would take it along,
        // goes once its work has stopped.
        if (uikit::WindowWork::AnyRuns()) {
            ++work_;
            uikit::WindowWork::WhenNoneRuns(this, [this] { EndWork(); });
        }
        // A collection started in the list (Read all, a read click) runs on this window's FTP
        // object inside the list, a window of this one: both stay until it has stopped.
        if (work_ == 0 && ftpDataForm::IsLoaded()) {
            ++work_;
            connect(&ftpDataForm::Instance(), &ftpDataForm::runEnded, this, [this] { EndWork(); },
                    Qt::SingleShotConnection);
        }
        deletionHeld_ = true;
        return true;
    }
    return QWidget::event(e);
}

void frmMain::OpenAuditGroup(int16_t handOff)
{
    // One audit open at a time: its load and the fill of its window let events run, and a
    // second open meanwhile would take the same group and refill the table the first one
    // fills. The command given meanwhile runs once this open has ended (from the event loop);
    // the hand-offs wait in their queue, which the hand-off timer leaves alone meanwhile.
    if (auditOpening_) {
        // Told at once, at the pointer and in the hint bar, however many times it is given.
        auditCommandWaiting_ = true;
        TellWaiting(3);
        return;
    }
    // A window's print or export lets events run (a group window's reads its table): an open now
    // would ask for its files and load and fill inside that work's pump, its dialogs and boxes
    // halting it. The command runs once the work has ended, in its turn among the commands that
    // wait, and says so at the pointer; a hand-off's open follows the work without a word.
    if (uikit::WindowWork::AnyRuns()) {
        if (handOff == 0)
            WaitsForOutputs(3);
        else
            uikit::WindowWork::WhenNoneRuns(this, [this, handOff] {
                if (!unloaded_)
                    OpenAuditGroup(handOff);
            });
        return;
    }
    const WorkScope work(*this);
    auditOpening_ = true;
    const auto ended = qScopeGuard([this] {
        auditOpening_ = false;
        auditOpeningGroup_ = 0;
        if (!std::exchange(auditCommandWaiting_, false) || unloaded_)
            return;
        QTimer::singleShot(0, this, [this] {
            ShowHint(RestingHint());
            if (!unloaded_)
                OpenAuditGroup(0);
        });
    });
    const AuditHooks& h = frmMainHooks::audit();
    if (!h.ChooseFiles || !h.ChooseGroup || (handOff != 0 && !h.OpenGroup)) {
        ShowNotAvailable();
        return;
    }
    int last = 0;
    try {
        last = LastUsedAuditSlot();
        if (last == 0) {
            G.CurrentGroupNo = 1;
            G.AuditGroupNo = 1;
            if (G.AuditFileNames.isEmpty())
                h.ChooseFiles(*this);
        } else if (handOff == 0) {
            h.ChooseGroup(*this);
            if (G.AuditGroupNo <= 0)
                return;
            h.ChooseFiles(*this);
        } else {
            SetAuditGroupNo(FirstFreeAuditSlot());
        }
        if (!G.AuditFileNames.isEmpty() && G.AuditGroupNo >= 1 && G.AuditGroupNo <= kWindowCount) {
            if (!h.OpenGroup) {
                // The files were chosen, but no group window can show them yet; the next
                // command asks for files again.
                G.AuditFileNames.clear();
                G.AuditFileCount = 0;
                ShowNotAvailable();
                return;
            }
            const int g = int(G.AuditGroupNo);
            auditOpeningGroup_ = g;
            // The program's end during the group's load keeps its files for the next start.
            auditGiven_ = G.AuditFileCount > 0 ? G.AuditFileNames.mid(0, G.AuditFileCount) : G.AuditFileNames;
            const auto loaded = qScopeGuard([this] { auditGiven_.clear(); });
            if (QWidget* w = h.OpenGroup(*this, g, G.AuditFileNames)) {
                MainSUB::AuditWindows[g] = w;
                // The load lets events run: when this window closed meanwhile the program is
                // ending, and the group's window goes with the others instead of showing.
                if (unloaded_)
                    MainSUB::UnloadWindow(MainSUB::AuditWindows[g]);
                else
                    w->show();
            }
        }
    } catch (...) {
        auditOpeningGroup_ = 0; // the group the open failed to fill is free again
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(),
                        QString::number(FirstFreeAuditSlot()) + QLatin1Char(' ') + QString::number(last),
                        QMessageBox::Ok, this);
        platform::execModal(box);
    }
}

void frmMain::ArrangeWindows(int index)
{
    QList<QWidget*> found;
    for (const MainSUB::WindowTable* t :
         {&MainSUB::TrendWindows, &MainSUB::MarkerViews, &MainSUB::DataListWindows, &MainSUB::ReplayWindows})
        for (int n = 1; n <= kWindowCount; ++n)
            if (QWidget* w = (*t)[n]; w && w->isVisible()) {
                if (w->isMaximized())
                    w->showNormal();
                found << w;
            }
    if (found.isEmpty())
        return;
    bool horizontal = true;
    if (found.size() > 1) {
        horizontal = index != 4;
        found.removeIf([](QWidget* w) { return !w->isEnabled(); });
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QList<QRect> rects = frmMainLogic::TileRects(int(found.size()), screen->availableGeometry(), horizontal);
    for (qsizetype i = 0; i < found.size(); ++i) {
        QWidget* w = found[i];
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
        w->setGeometry(rects[i].marginsRemoved(m));
    }
}

bool frmMain::HandleDrop(QObject* target, QEvent* e)
{
    if (target != Toolbar1 && target != StatusBar1 && target != StatusBar2)
        return false;
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
        static_cast<QDropEvent*>(e)->acceptProposedAction();
        return true;
    }
    if (e->type() != QEvent::Drop)
        return false;
    static_cast<QDropEvent*>(e)->acceptProposedAction();
    if (const DropHook& fit = frmMainHooks::drop(); fit && G.CurrentGroupNo >= 1) {
        try {
            fit(G.CurrentGroupNo);
        } catch (...) {
            // Fitting labels is cosmetic: a failure changes nothing else.
        }
    }
    return true;
}
