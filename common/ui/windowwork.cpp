#include "common/ui/windowwork.h"

#include "common/language.h"
#include "common/ui/uikit.h"
#include "platform/seams.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <utility>
#include <vector>

namespace uikit {
namespace {

// A command refused because another window prints or exports: try it again once that has ended.
constexpr int kOutputElsewhereText = 3349;

void tellWaiters();

// What a window's work holds back, kept beside the window (a child of it) and seeing its events
// before the window does.
class Keeper : public QObject {
public:
    explicit Keeper(QWidget& w) : QObject(&w), window(&w)
    {
        w.installEventFilter(this);
        all().push_back(this);
    }
    ~Keeper() override
    {
        // Deleted with its window while work was held (the window deleted by its owner): that
        // work holds nothing any more.
        all().erase(std::remove(all().begin(), all().end(), this), all().end());
        if (holds > 0 && --running() == 0)
            tellWaiters();
    }
    static std::vector<Keeper*>& all()
    {
        static std::vector<Keeper*> v;
        return v;
    }
    // Windows whose work runs.
    static int& running()
    {
        static int n = 0;
        return n;
    }
    static Keeper* of(const QWidget* w)
    {
        w = w ? w->window() : nullptr;
        for (Keeper* k : all())
            if (k->window == w)
                return k;
        return nullptr;
    }

    QWidget* window;
    int holds = 0;
    // The event loop the work began in: a dialog's own loop when the work is a command of a
    // modal dialog. What the work held back is carried out once no loop stands above that one.
    int level = 1;
    // The event loops that stood when the work began: a frame above them that is a pump is the
    // work letting events run.
    size_t frames = 0;
    bool closeAsked = false;
    bool goAsked = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != window || holds == 0)
            return false;
        if (e->type() == QEvent::Close) {
            closeAsked = true;
            e->ignore();
            return true;
        }
        if (e->type() == QEvent::DeferredDelete) {
            goAsked = true;
            return true;
        }
        return false;
    }
};

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> then;
};
std::vector<Waiter>& waiters()
{
    static std::vector<Waiter> v;
    return v;
}

void tellWaiters()
{
    if (waiters().empty())
        return;
    WhenLoopIsFree(nullptr, [] {
        if (Keeper::running() > 0)
            return; // new work tells them when it ends
        std::vector<Waiter> told;
        told.swap(waiters());
        for (Waiter& w : told)
            if (w.context)
                w.then();
    });
}

void runWhenFree(QPointer<QObject> context, bool bound, std::function<void()> step, int ms, int level = 1)
{
    QTimer::singleShot(ms, qApp, [context, bound, step = std::move(step), level]() mutable {
        if (bound && !context)
            return;
        if (QThread::currentThread()->loopLevel() > level) {
            runWhenFree(context, bound, std::move(step), 100, level);
            return;
        }
        step();
    });
}

} // namespace

WindowWork::WindowWork(QWidget& window) : window_(window.window())
{
    Keeper* k = Keeper::of(window_);
    if (!k)
        k = new Keeper(*window_);
    if (k->holds++ == 0) {
        ++Keeper::running();
        k->level = std::max(1, QThread::currentThread()->loopLevel());
        k->frames = platform::EventFrameCount();
    }
    // Work begun after the program's end was asked (its file question answered as the end came)
    // stops before it writes anything.
    if (platform::ProgramEnding())
        k->goAsked = true;
}

WindowWork::~WindowWork()
{
    Keeper* k = window_ ? Keeper::of(window_) : nullptr;
    if (!k || --k->holds > 0)
        return;
    --Keeper::running();
    if (k->closeAsked || k->goAsked)
        runWhenFree(QPointer<QObject>(window_.data()), true, [w = window_] {
            Keeper* k = Keeper::of(w);
            if (!w || !k || k->holds > 0)
                return; // new work carries it out when it ends
            const bool go = k->goAsked;
            k->closeAsked = k->goAsked = false;
            w->close();
            // A modal dialog belongs to the code that runs it: closed, its loop returns and
            // that code lets it go.
            const auto* dialog = qobject_cast<const QDialog*>(w.data());
            if (go && w && !(dialog && dialog->isModal()))
                delete w.data();
        }, 0, k->level);
    if (Keeper::running() == 0)
        tellWaiters();
}

bool WindowWork::Runs(const QWidget* window)
{
    const Keeper* k = Keeper::of(window);
    return k && k->holds > 0;
}

bool WindowWork::Going(const QWidget* window)
{
    const Keeper* k = Keeper::of(window);
    return k && k->holds > 0 && k->goAsked;
}

bool WindowWork::AnyRuns() { return Keeper::running() > 0; }

bool WindowWork::RunsElsewhere(const QWidget* window)
{
    const QWidget* own = window ? window->window() : nullptr;
    return std::any_of(Keeper::all().begin(), Keeper::all().end(),
                       [own](const Keeper* k) { return k->holds > 0 && k->window != own; });
}

void WindowWork::AskAllToGo()
{
    platform::SetProgramEnding(true);
    for (Keeper* k : Keeper::all())
        if (k->holds > 0)
            k->goAsked = true;
}

void WindowWork::WhenNoneRuns(QObject* context, std::function<void()> then)
{
    waiters().push_back({context, std::move(then)});
    if (Keeper::running() == 0)
        tellWaiters();
}

bool OutputElsewhereHolds(QWidget* window, bool tell, std::optional<QPoint> at)
{
    if (!WindowWork::RunsElsewhere(window))
        return false;
    // Drawn before this returns: the click came through the work's pump, which goes on at once.
    if (tell)
        TellRefused(window, Common::GetLangText(kOutputElsewhereText), at);
    return true;
}

bool InsideAWorksPump()
{
    // Asked from the work's own steps, the frame above those that stood when it began is a
    // dialog the work opened (or there is none); from a command that came through its pump, that
    // frame is the pump. A work asked to go (the program ends) stops at its next step: a box
    // over it holds nothing still, and what the end has to say (a file it could not write) is
    // said.
    const size_t count = platform::EventFrameCount();
    return std::any_of(Keeper::all().begin(), Keeper::all().end(), [count](const Keeper* k) {
        return k->holds > 0 && !k->goAsked && count > k->frames &&
               platform::EventFrameAt(k->frames) == platform::EventFrame::Pump;
    });
}

bool DialogHeldByWork(QWidget* owner, bool tell)
{
    if (!InsideAWorksPump())
        return false;
    // Told where the user gave the command: the window in front, else the one the dialog was for.
    if (tell) {
        QWidget* told = QApplication::activeWindow();
        TellRefused(told ? told : owner, Common::GetLangText(kOutputElsewhereText));
    }
    return true;
}

namespace {

// A command refused on a widget of the window whose own work runs: this window is busy.
constexpr int kThisWindowWorksText = 3330;

// What a refusal at `window` says: that this window is busy when the work that runs is its own,
// else that another window prints or exports.
QString refusalText(const QWidget* window)
{
    return Common::GetLangText(WindowWork::Runs(window) ? kThisWindowWorksText : kOutputElsewhereText);
}

// Whether the toolkit answers a context-menu event at `w` with a menu run in a loop of its own
// (QMenu::exec). A text field's or label's menu is popped up without one, and the program's own
// menus (the chart's) come from its own handlers, which open none inside a work.
bool menuRunsALoop(const QWidget& w)
{
    switch (w.contextMenuPolicy()) {
    case Qt::ActionsContextMenu: return !w.actions().isEmpty();
    case Qt::DefaultContextMenu:
        return qobject_cast<const QScrollBar*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
               qobject_cast<const QMainWindow*>(&w);
    default: return false;
    }
}

// Whether `e` makes the toolkit open the menu of the button `w` carries, which it runs in a loop
// of its own (QMenu::exec): a push button's menu on its press; a tool button's at once on its
// press (a tool bar's or a menu bar's overflow "»"), on the press of its arrow, or once it has
// been held down a while; the keys and the shortcut that press a button, as its press.
bool buttonMenuRunsALoop(QWidget& w, QEvent& e)
{
    auto* button = qobject_cast<QAbstractButton*>(&w);
    if (!button || !button->isEnabled())
        return false;
    enum class Opens { OnPress, OnArrow, WhenHeld } opens = Opens::OnPress;
    bool carries = false;
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        carries = push->menu() != nullptr;
    } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
        carries = tool->menu() || (tool->defaultAction() && tool->defaultAction()->menu());
        opens = tool->popupMode() == QToolButton::InstantPopup      ? Opens::OnPress
                : tool->popupMode() == QToolButton::MenuButtonPopup ? Opens::OnArrow
                                                                    : Opens::WhenHeld;
    }
    if (!carries)
        return false;
    switch (e.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto& m = static_cast<const QMouseEvent&>(e);
        if (m.button() != Qt::LeftButton || opens == Opens::WhenHeld)
            return false;
        if (opens == Opens::OnPress)
            return true;
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
        return button->style()
            ->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, button)
            .contains(m.position().toPoint());
    }
    case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(e);
        const bool presses = k.key() == Qt::Key_Space || k.key() == Qt::Key_Select ||
                             (qobject_cast<QPushButton*>(button) && (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter));
        return presses && !k.isAutoRepeat() && opens == Opens::OnPress;
    }
    case QEvent::Shortcut: return opens == Opens::OnPress;
    // Held down, the tool button's own timer opens the menu.
    case QEvent::Timer: return opens == Opens::WhenHeld && button->isDown();
    default: return false;
    }
}

// Whether a press of the left button at `at` in `w` arms a drag of the toolkit's own, begun once
// the pointer moves on with the button held: the selection of a text (a text box, a label whose
// text can be selected, a text field that drags) or an item of a view that drags.
bool pressArmsADrag(QWidget& w, const QPoint& at)
{
    QWidget* area = w.parentWidget();
    if (auto* view = qobject_cast<QAbstractItemView*>(area); view && view->viewport() == &w)
        return view->dragEnabled() && view->indexAt(at).isValid();
    const auto inSelection = [](const QTextCursor& selection, const QTextCursor& at) {
        return selection.hasSelection() && at.position() >= selection.selectionStart() &&
               at.position() <= selection.selectionEnd();
    };
    if (auto* text = qobject_cast<QPlainTextEdit*>(area); text && text->viewport() == &w)
        return inSelection(text->textCursor(), text->cursorForPosition(at));
    if (auto* text = qobject_cast<QTextEdit*>(area); text && text->viewport() == &w)
        return inSelection(text->textCursor(), text->cursorForPosition(at));
    if (auto* field = qobject_cast<QLineEdit*>(&w)) {
        const int position = field->cursorPositionAt(at);
        return field->dragEnabled() && field->hasSelectedText() && position >= field->selectionStart() &&
               position <= field->selectionEnd();
    }
    if (auto* label = qobject_cast<QLabel*>(&w))
        return (label->textInteractionFlags() & Qt::TextSelectableByMouse) && label->hasSelectedText();
    return false;
}

// Sees every event of the program before its widget does (each widget a context-menu event
// passes on its way up to the window, the one that would answer it among them), and holds what
// would begin a loop of the toolkit's own inside a work's pump: a context menu, a button's
// menu, a drag.
class MenuHolder : public QObject {
public:
    MenuHolder() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::ContextMenu:
            if (!menuRunsALoop(*w) || !InsideAWorksPump())
                return false;
            // Taken here, so that no widget beneath the window answers it either.
            e->accept();
            TellRefused(w->window(), refusalText(w), static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::Timer:
            if (e->type() == QEvent::MouseButtonPress)
                armDrag(*w, *static_cast<QMouseEvent*>(e));
            if (!buttonMenuRunsALoop(*w, *e) || !InsideAWorksPump())
                return false;
            e->accept();
            if (e->type() == QEvent::Timer) {
                // Held down still: told once, and the menu comes at no later moment of it.
                if (heldButton_ == w)
                    return true;
                heldButton_ = w;
            }
            TellRefused(w->window(), refusalText(w), w->mapToGlobal(w->rect().center()));
            return true;
        case QEvent::MouseMove:
            return w == armed_ && holdDrag(*w, *static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease:
            if (w == armed_)
                armed_.clear();
            if (w == heldButton_)
                heldButton_.clear();
            return false;
        default: return false;
        }
    }

private:
    void armDrag(QWidget& w, const QMouseEvent& e)
    {
        armed_.clear();
        if (e.button() == Qt::LeftButton && pressArmsADrag(w, e.position().toPoint()) && InsideAWorksPump()) {
            armed_ = &w;
            armedAt_ = e.globalPosition().toPoint();
            told_ = false;
        }
    }
    // A move that would begin the armed drag is taken here: the drag is refused once, and the
    // release that follows leaves the text or item as a click leaves it.
    bool holdDrag(QWidget& w, const QMouseEvent& e)
    {
        if (!(e.buttons() & Qt::LeftButton)) {
            armed_.clear();
            return false;
        }
        if ((e.globalPosition().toPoint() - armedAt_).manhattanLength() < QApplication::startDragDistance())
            return false;
        if (!told_) {
            told_ = true;
            DragHeldByWork(&w);
        }
        return true;
    }
    QPointer<QWidget> armed_, heldButton_;
    QPoint armedAt_;
    bool told_ = false;
};

} // namespace

bool DragHeldByWork(QWidget* source, bool tell)
{
    if (!InsideAWorksPump())
        return false;
    if (tell)
        TellRefused(source ? source->window() : nullptr, refusalText(source));
    return true;
}

void HoldToolkitMenusInWork()
{
    static QPointer<MenuHolder> holder;
    if (!holder)
        holder = new MenuHolder;
}

namespace {

// The hint line a window registered, kept beside it.
class HintLine : public QObject {
public:
    HintLine(QWidget& window, QLabel& line) : QObject(&window), line(&line) { setObjectName(name()); }
    static QString name() { return QStringLiteral("uikit-hint-line"); }
    static HintLine* of(const QWidget* window)
    {
        if (!window)
            return nullptr;
        for (QObject* c : window->children())
            if (c->objectName() == name())
                if (auto* h = dynamic_cast<HintLine*>(c))
                    return h;
        return nullptr;
    }
    // Says `text` on the line (shown again when its window hid it for want of a hint).
    static void say(QPointer<QLabel> line, const QString& text)
    {
        if (!line)
            return;
        if (line->isHidden())
            line->show();
        // As the line's own hints show: whole, or marked as cut with the whole in its tip.
        ShowHintLine(*line, text);
    }
    QPointer<QLabel> line;
};

// Keeps a refusal's tip and hint up while the events that follow the command settle: a menu that
// closes gives the focus back and the pointer enters the window again, and the toolkit takes a
// tip down at each of those, and the window's hints follow the pointer. The user's own click,
// key, wheel or a move away ends the keeping.
class TipKeeper : public QObject {
public:
    TipKeeper(const QPoint& at, const QString& text, QWidget* widget, QPointer<QLabel> hint)
        : QObject(qApp), at_(at), text_(text), widget_(widget), window_(widget ? widget->window() : nullptr),
          hint_(std::move(hint)), forWidget_(widget != nullptr), byWork_(WindowWork::AnyRuns())
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(kKeepMs, this, [this] { retire(); });
        current() = this;
        // A refusal for a work says nothing once the work has ended: the line is cleared then,
        // whether the tip is still kept or not.
        if (byWork_)
            clearWhenNoneRuns();
    }
    ~TipKeeper() override
    {
        if (current() == this)
            current() = nullptr;
        // What the hint line says stands while a window's work runs; once none does, a refusal
        // of it would mislead, and the line is cleared when it still says so.
        if (!byWork_)
            clearWhenNoneRuns();
    }
    static QPointer<TipKeeper>& current()
    {
        static QPointer<TipKeeper> k;
        return k;
    }
    // Whether the tip is still to be up: kept, and not for a window that has closed, hidden or
    // gone (deleted with the program's end), nor for a work that has ended.
    bool keeps() const
    {
        const bool windowGone = forWidget_ && (!widget_ || !window_ || !widget_->isVisible() || !window_->isVisible());
        return !ended_ && !windowGone && !(byWork_ && !WindowWork::AnyRuns()) && !platform::ProgramEnding();
    }
    // Keeps no more, and goes from the event loop (it may be among the event filters that an
    // event now passes).
    void retire()
    {
        ended_ = true;
        deleteLater();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (e->spontaneous())
                retire();
            break;
        case QEvent::MouseMove:
            if (e->spontaneous() && (QCursor::pos() - at_).manhattanLength() > kMoveAway)
                retire();
            else
                again();
            break;
        case QEvent::Hide:
            if (o->objectName() == QLatin1String("qtooltip_label"))
                again();
            break;
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::WindowActivate:
        case QEvent::FocusIn:
            again();
            break;
        case QEvent::Close:
            // The window it was told for closes (the program's end among them): its tip goes
            // with it and is not shown again.
            if (o == window_)
                retire();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Once the event that took the tip down or moved the hint has passed, both say it again.
    void again()
    {
        if (ended_ || again_)
            return;
        again_ = true;
        QTimer::singleShot(0, this, [this] {
            again_ = false;
            if (ended_)
                return;
            if (!keeps()) {
                retire();
                return;
            }
            // Another tip shown since (a command that waits says so) takes this one's place.
            if (QToolTip::isVisible() && QToolTip::text() != text_) {
                retire();
                return;
            }
            HintLine::say(hint_, text_);
            if (!QToolTip::isVisible())
                QToolTip::showText(at_, text_, widget_);
        });
    }

    static constexpr int kKeepMs = 1500;
    static constexpr int kMoveAway = 24;
    QPoint at_;
    QString text_;
    void clearWhenNoneRuns()
    {
        if (hint_ && !QCoreApplication::closingDown())
            WindowWork::WhenNoneRuns(hint_, [line = hint_, text = text_] {
                if (line && HintLineText(*line) == text)
                    ShowHintLine(*line, QString());
            });
    }

    QPointer<QWidget> widget_, window_;
    QPointer<QLabel> hint_;
    // Told for a widget (and so for its window).
    bool forWidget_;
    // Told while a window's work ran.
    bool byWork_;
    bool ended_ = false;
    bool again_ = false;
};

} // namespace

void TellRefused(QWidget* window, const QString& text, std::optional<QPoint> at, bool drawnAtOnce)
{
    const QPoint point = at.value_or(QCursor::pos());
    QPointer<QLabel> hint;
    if (HintLine* h = HintLine::of(window ? window->window() : nullptr))
        hint = h->line;
    HintLine::say(hint, text);
    // One refusal's tip at a time is kept up: a newer one takes its place. Kept from before it
    // shows: the focus given back as a menu closes may take it down while it comes up.
    if (TipKeeper* k = TipKeeper::current())
        k->retire();
    const QPointer<TipKeeper> keeper = new TipKeeper(point, text, window, std::move(hint));
    // Taken down as it comes up, it is up again when this returns while the keeper would keep it
    // (its wait may end before the keeper's next round).
    if (drawnAtOnce)
        ShowTipNow(point, text, window, [keeper] { return keeper && keeper->keeps(); });
    else
        QToolTip::showText(point, text, window);
}

void SetHintLine(QWidget& window, QLabel& line)
{
    if (HintLine* h = HintLine::of(&window))
        h->line = &line;
    else
        new HintLine(window, line);
}

void WhenLoopIsFree(QPointer<QObject> context, std::function<void()> step)
{
    runWhenFree(context, !context.isNull(), std::move(step), 0);
}

} // namespace uikit
