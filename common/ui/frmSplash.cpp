#include "common/ui/frmSplash.h"

#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "common/ui/windowwork.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <utility>

using uikit::tw;

namespace {
// How often the box goes back up in front while it stands: the window manager lifts the window
// whose work it shows a moment after the dialogs over that window close, later than that window's
// activation reaches this program, and the box is back in front before a click could find it.
constexpr int kFrontMs = 50;
// The longest the box waits for the window manager to put it up as it is shown.
constexpr int kUpWaitMs = 300;
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Shown over the window that works without taking its focus: a question or file dialog
    // of that work opens over the window that asked, not over this box.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // A title that says whose box it is (a bare box reads as a hung program).
    setWindowTitle(uikit::ProgramCaption());
    Label1 = new QLabel(this);
    Label1->setGeometry(uikit::twRect(240, 120, 3735, 855));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(uikit::twRect(120, 1320, 3975, 375));
    ProgressBar1->setTextVisible(false);
    Command1 = new QPushButton(this);
    Command1->setGeometry(uikit::twRect(1200, 1920, 1935, 375));
    connect(Command1, &QPushButton::clicked, this, &frmSplash::Command1_Click);

    // Load: font, captions, topmost, group number, button colour.
    Common::SetFormFont(this);
    SetCaptions();
    groupNo_ = G.CurrentGroupNo;
    QPalette p = Command1->palette();
    p.setColor(QPalette::Button, uikit::bgr(uikit::kPaleYellow));
    Command1->setPalette(p);
    SetMode(true, true);
    uikit::CentreOnScreen(this);
}

void frmSplash::SetCaptions()
{
    Label1->setText(Common::GetLangText(96));
    Command1->setText(Common::GetLangText(47));
}

void frmSplash::SetMode(bool withProgress, bool withCancel)
{
    heightTwips_ = !withProgress ? kHeightText : withCancel ? kHeightCancel : kHeightBar;
    ProgressBar1->setVisible(withProgress);
    Command1->setVisible(withProgress && withCancel);
    setFixedSize(tw(kWidthTwips), tw(heightTwips_ - kFrameTwips));
}

void frmSplash::TellCloseWaits()
{
    Label1->setText(Common::GetLangText(Command1->isVisibleTo(this) ? 3343 : 3344));
}

bool frmSplash::StandsOn(const QWidget* w) const
{
    for (const QWidget* owner = parentWidget(); owner; owner = owner->parentWidget()) {
        owner = owner->window();
        if (owner == w)
            return true;
    }
    return false;
}

void frmSplash::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A transient window of the window whose work it shows, named before the window manager
    // takes it: it stands above that window and goes up with it.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        if (QWindow* own = windowHandle(); own && owner->windowHandle() && own->transientParent() != owner->windowHandle())
            own->setTransientParent(owner->windowHandle());
    qApp->installEventFilter(this);
    // The window manager may lift that window over the box without the window's activation
    // reaching this program (a window raised as a file question over it closes, just as the
    // box maps): the box goes back up in front while it stands.
    if (!front_) {
        front_ = new QTimer(this);
        front_->setInterval(kFrontMs);
        connect(front_, &QTimer::timeout, this, &frmSplash::RaiseInFront);
    }
    front_->start();
}

void frmSplash::ComeUp()
{
    show();
    // Shown without taking the focus, the box is stacked by the window manager beneath the window
    // that has it (the window whose work it shows, or a file dialog just closing over it), until
    // it is lifted: lifted once it is up, before the work's first block, no click can land on the
    // window behind it meanwhile. Only the window system's events run while it waits.
    const QPointer<frmSplash> self(this);
    const QDeadlineTimer wait(kUpWaitMs);
    while (self && self->isVisible() && self->windowHandle() && !self->windowHandle()->isExposed() &&
           !wait.hasExpired()) {
        platform::LetEventsRun(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    if (self)
        RaiseInFront();
}

void frmSplash::RaiseInFront()
{
    raiseDue_ = false;
    if (!isVisible())
        return;
    // A question or file dialog of the work stands in front of the box and keeps its place.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this && !StandsOn(modal))
        return;
    raise();
}

void frmSplash::hideEvent(QHideEvent* e)
{
    qApp->removeEventFilter(this);
    if (front_)
        front_->stop();
    QWidget::hideEvent(e);
}

bool frmSplash::eventFilter(QObject* o, QEvent* e)
{
    if (!o->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(o);
    switch (e->type()) {
    case QEvent::Close:
        // The close of the window whose work this shows waits for the work's end: said here,
        // where the Cancel that stops the work stands (the program's end stops it at once).
        if (parentWidget() && w == parentWidget()->window() && uikit::WindowWork::Runs(w) &&
            !uikit::WindowWork::Going(w))
            TellCloseWaits();
        return false;
    case QEvent::WindowActivate:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        break;
    default:
        return false;
    }
    // The window manager lifts a window that is activated or clicked, and may leave this box
    // beneath it (a window that comes back as a file question closes over a box just shown):
    // it goes back up in front, once, as the events settle.
    if (!StandsOn(w->window()) || std::exchange(raiseDue_, true))
        return false;
    QTimer::singleShot(0, this, &frmSplash::RaiseInFront);
    return false;
}

void frmSplash::Command1_Click()
{
    // The flag of the group this window was shown for, whatever CurrentGroupNo holds now.
    if (groupNo_ >= 1 && groupNo_ <= kWindowCount)
        G.Windows[groupNo_].LoadCancel = -1;
}

namespace etc {

void ShowBusyWindow(short show, short group, short withProgress, short withCancel)
{
    if (group < 1 || group > kWindowCount)
        return;
    auto& slot = MainSUB::ProgressWindows[group];
    if (show == -1) {
        auto* w = qobject_cast<frmSplash*>(slot.data());
        if (!w) {
            MainSUB::UnloadWindow(slot);
            // Over the window whose work it shows: the window manager keeps it in front of that
            // window, also while that window has the focus and it has none.
            w = new frmSplash(platform::dialogParent());
            slot = w;
        }
        w->SetGroupNo(group);
        w->SetMode(withProgress == -1, withCancel == 1);
        uikit::CentreOnScreen(w);
        w->ProgressBar1->setValue(0);
        w->ComeUp();
        platform::EventPump().pump();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        platform::EventPump().pump();
        MainSUB::UnloadWindow(slot);
        MainSUB::ResetMousePointer();
    }
}

void UnloadGroupForms(short group, short keepBusyWindow)
{
    if (group < 1 || group > kWindowCount)
        return;
    using namespace MainSUB;
    for (WindowTable* t : {&SearchWindows, &CommentWindows, &MarkerViews, &ActionWindows, &DataListWindows,
                           &ReplayWindows})
        UnloadWindow((*t)[group]);
    if (keepBusyWindow == 0)
        UnloadWindow(ProgressWindows[group]);
}

} // namespace etc
