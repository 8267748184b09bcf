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
#include "common/ui/wrappedlabel.h"
#include "qtkit/windowstack.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <utility>

using uikit::tw;

namespace {
// The longest the box waits for the window manager to put it up as it is shown.
constexpr int kUpWaitMs = 300;
// The longest it waits before that for the focus to come back to this program (a window manager
// hands it over within a few milliseconds; where another program keeps it, nothing comes).
constexpr int kFocusWaitMs = 150;

std::function<std::optional<std::vector<WId>>()>& stackingSource()
{
    static std::function<std::optional<std::vector<WId>>()> source;
    return source;
}

std::optional<std::vector<WId>> ReadStacking()
{
    return stackingSource() ? stackingSource()() : qtkit::WindowStacking();
}

// The window system's name of a window that has one (never made here for the asking).
std::optional<WId> NativeId(const QWindow* w)
{
    if (!w || !w->handle())
        return std::nullopt;
    return w->winId();
}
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
    // Broken into lines as every wrapped text is: a quoted word (「キャンセル」) stays whole.
    Label1 = new uikit::WrappedLabel(this);
    Label1->setGeometry(uikit::twRect(240, 120, 3735, 855));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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
    // takes it (the show event comes before the map): the window manager puts it in front of
    // that window as it maps, and raises it with that window.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        if (QWindow* own = windowHandle(); own && owner->windowHandle() && own->transientParent() != owner->windowHandle())
            own->setTransientParent(owner->windowHandle());
    qApp->installEventFilter(this);
    if (!stackingWatch_)
        stackingWatch_ = qtkit::WatchWindowStacking([self = QPointer<frmSplash>(this)] {
            if (self)
                self->StackingChanged();
        });
}

void frmSplash::ComeUp()
{
    const QPointer<frmSplash> self(this);
    // A dialog that has just closed (the work's file question) leaves the focus to the window
    // manager, which hands it to a window of this program; Qt passes it on to the modal dialog
    // that window waits for (the report sheet over its data list), and the window manager lifts
    // that dialog's family with its modal dialogs over their other transient windows, this box
    // among them. Where a window manager stacks the windows, the box waits for the focus to come
    // back before it maps, so that it maps over the window whose work it shows and stays there.
    if (ReadStacking()) {
        const QDeadlineTimer settle(kFocusWaitMs);
        while (self && !QGuiApplication::focusWindow() && !settle.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(1);
        }
        if (!self)
            return;
    }
    show();
    // Shown without taking the focus, the box waits until the window manager has put it up, so
    // that no click can land on the window behind it once the work blocks; where it was put
    // behind the window whose work it shows, it goes in front before the work goes on. Only the
    // window system's events run while it waits.
    const QDeadlineTimer wait(kUpWaitMs);
    while (self && self->isVisible() && self->windowHandle() && !self->windowHandle()->isExposed() &&
           !wait.hasExpired()) {
        platform::LetEventsRun(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    if (self)
        StackingChanged();
}

frmSplash::Lift frmSplash::JudgeLift(const std::vector<WId>& stacking, WId box, const std::vector<WId>& standsOn,
                                     const std::vector<WId>& ours)
{
    const auto at = [&stacking](WId w) {
        const auto it = std::find(stacking.begin(), stacking.end(), w);
        return it == stacking.end() ? -1 : int(it - stacking.begin());
    };
    const int self = at(box);
    if (self < 0)
        return Lift::None;
    int highest = -1;
    for (const WId w : standsOn)
        highest = std::max(highest, at(w));
    if (highest < self)
        return Lift::None;
    for (size_t i = size_t(self) + 1; i < stacking.size(); ++i)
        if (std::find(ours.begin(), ours.end(), stacking[i]) == ours.end())
            return Lift::WouldCover;
    return Lift::Due;
}

void frmSplash::SetStackingSource(std::function<std::optional<std::vector<WId>>()> source)
{
    stackingSource() = std::move(source);
}

void frmSplash::StackingChanged()
{
    if (!isVisible())
        return;
    // A question or file dialog of the work stands in front of the box and keeps its place.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this && !StandsOn(modal))
        return;
    const std::optional<WId> box = NativeId(windowHandle());
    const std::optional<std::vector<WId>> stacking = box ? ReadStacking() : std::nullopt;
    // Where no stacking order can be read, nothing says that a raise would cover no other
    // program's window: the box stays where the window manager keeps it.
    if (!stacking)
        return;
    std::vector<WId> standsOn;
    for (const QWidget* owner = parentWidget(); owner; owner = owner->parentWidget()) {
        owner = owner->window();
        if (const std::optional<WId> id = NativeId(owner->windowHandle()))
            standsOn.push_back(*id);
    }
    std::vector<WId> ours;
    for (const QWindow* w : QGuiApplication::topLevelWindows())
        if (const std::optional<WId> id = NativeId(w))
            ours.push_back(*id);
    if (JudgeLift(*stacking, *box, standsOn, ours) == Lift::Due)
        raise();
}

void frmSplash::hideEvent(QHideEvent* e)
{
    qApp->removeEventFilter(this);
    stackingWatch_.reset();
    QWidget::hideEvent(e);
}

bool frmSplash::eventFilter(QObject* o, QEvent* e)
{
    // The close of the window whose work this shows waits for the work's end: said here, where
    // the Cancel that stops the work stands (the program's end stops it at once).
    if (e->type() == QEvent::Close && o->isWidgetType() && parentWidget() && o == parentWidget()->window() &&
        uikit::WindowWork::Runs(static_cast<const QWidget*>(o)) &&
        !uikit::WindowWork::Going(static_cast<const QWidget*>(o)))
        TellCloseWaits();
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
