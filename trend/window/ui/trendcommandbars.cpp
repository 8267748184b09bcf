/*
 * Builds a trend window's menu bar, context menu and two toolbars from the TrendMenus tables and
 * routes what the user picks to the hooks the window supplied. Menu entries are registered by key
 * and run through Run; buttons of toolbars created here call the hooks directly. Toolbar changes
 * follow one path: ReadToolbar takes a snapshot, a TrendMenus function alters it, and WriteToolbar
 * applies the differences. The context menu's state is held in context_ and reaches the actions
 * through SyncContextMenu, which ShowChartMenu calls before the menu appears. An event filter
 * turns pointer moves over the toolbars into tool tips and a help line. The free functions at the
 * end arrange the open windows and open the help.
 */
#include "trend/window/ui/trendcommandbars.h"

#include "platform/ui/dialogs.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "common/ui/windows.h"
#include "trend/window/menus/scaletype.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/menupictures.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>

using TrendMenus::Entry;
using TrendMenus::Run;

namespace {

// One handler serves all instances. While it is set, ShowChartMenu asks it for the chosen action
// instead of showing the menu itself.
TrendCommandBars::PopupHandler& popupHandler()
{
    static TrendCommandBars::PopupHandler h;
    return h;
}

// Has to spell keys as Entry::Key() does, because items_ is filled with the one and searched with
// the other. Index 1 of formChange gives "formChange(1)"; a negative index gives the bare name.
QString key(const char* name, int index)
{
    const QString n = QString::fromLatin1(name);
    return index < 0 ? n : n + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Building the toolbars and swapping the cursor pictures both take the size from here, so a button
// keeps its icon size when its picture changes.
int toolbarIconSize() { return uikit::tw(300); }

} // namespace

// The window is also the QObject parent, so this object is destroyed with it. The null arguments
// mean that the bar, menus and toolbars are all created here.
TrendCommandBars::TrendCommandBars(QWidget* window, TrendCommandHooks hooks)
    : QObject(window), window_(window), hooks_(std::move(hooks))
{
    BuildMenus(nullptr);
    BuildToolbars(nullptr);
}

// The given widgets are read during construction only; the struct itself need not outlive the
// call.
TrendCommandBars::TrendCommandBars(QWidget* window, TrendCommandHooks hooks, const TrendCommandWidgets& own)
    : QObject(window), window_(window), hooks_(std::move(hooks))
{
    BuildMenus(&own);
    BuildToolbars(&own);
}

TrendCommandBars::~TrendCommandBars() = default;

// Replaces the handler for all trend windows; an empty one brings the normal menu back.
void TrendCommandBars::SetPopupHandler(PopupHandler h) { popupHandler() = std::move(h); }

// Works through submenus by recursion. A submenu is represented by its menuAction, so hiding or
// disabling the registered item acts on the whole submenu.
QAction* TrendCommandBars::AddEntry(QMenu* menu, const Entry& e)
{
    QAction* a = nullptr;
    if (e.separator) {
        a = menu->addSeparator();
    } else if (!e.items.empty()) {
        QMenu* sub = menu->addMenu(QString());
        sub->setObjectName(e.Key());
        for (const Entry& child : e.items)
            AddEntry(sub, child);
        a = sub->menuAction();
    } else {
        // The text stays empty until SetMenuCaptions fills it. The connection below keeps a
        // reference to e, not a copy, so the entry tables must live as long as the actions.
        a = menu->addAction(QString());
        // The command runs once the menu has closed: events that a command lets run while its
        // menu is still closing (a busy window, a dialog) leave the button that lay under the
        // entry drawn as under the pointer after the pointer has gone.
        connect(a, &QAction::triggered, this, [this, &e] { Run(e); }, Qt::QueuedConnection);
    }
    a->setObjectName(e.Key());
    a->setVisible(!e.hidden);
    a->setEnabled(!e.disabled);
    // Separators are registered too. If two entries had the same key, the later one would replace
    // the earlier in the lookup.
    items_.insert(e.Key(), a);
    return a;
}

void TrendCommandBars::BuildMenus(const TrendCommandWidgets* own)
{
    if (own && own->bar) {
        MenuBar = own->bar;
    } else {
        MenuBar = new QMenuBar(window_);
        MenuBar->setObjectName(QStringLiteral("MenuBar"));
    }
    // Keeps the bar inside the window on platforms that would otherwise move it to a system-wide
    // menu bar.
    MenuBar->setNativeMenuBar(false);
    // Counts the top entries without Rmenu, in step with own->menus: if Rmenu stood third in the
    // table, the fourth entry would take menus[2].
    size_t topIndex = 0;
    for (const Entry& top : TrendMenus::MenuBar()) {
        if (QLatin1String(top.name) == QLatin1String("Rmenu")) {
            // The context menu pops up on its own; the bar keeps only a captionless, disabled
            // place for it, which takes no room.
            QAction* holder = MenuBar->addAction(QString());
            holder->setObjectName(QStringLiteral("Rmenu"));
            holder->setEnabled(false);
            holder->setVisible(false);
            items_.insert(QStringLiteral("Rmenu"), holder);
            Rmenu = new QMenu(window_);
            Rmenu->setObjectName(QStringLiteral("RmenuPopup"));
            for (const Entry& e : top.items)
                AddEntry(Rmenu, e);
            continue;
        }
        // A handed-in menu is used only together with a handed-in bar and isn't added to that bar
        // here. An empty or missing slot gets a new menu.
        QMenu* m = own && own->bar && topIndex < own->menus.size() && own->menus[topIndex] ? own->menus[topIndex]
                                                                                         : MenuBar->addMenu(QString());
        ++topIndex;
        m->setObjectName(top.Key());
        m->menuAction()->setObjectName(top.Key());
        items_.insert(top.Key(), m->menuAction());
        menus_.insert(top.Key(), m);
        for (const Entry& e : top.items)
            AddEntry(m, e);
    }
    // The enabled states depend on the display mode at that moment, so they are worked out each
    // time the menu is about to open.
    if (QMenu* zoom = Menu("menuzoom"))
        connect(zoom, &QMenu::aboutToShow, this, &TrendCommandBars::menuzoom_Click);
}

void TrendCommandBars::BuildToolbars(const TrendCommandWidgets* own)
{
    const int size = toolbarIconSize();
    auto build = [&](QToolBar*& tb, const char* name, int toolbar, int count, QAction** out) {
        QToolBar* given = own ? (toolbar == 1 ? own->toolbar1 : own->toolbar2) : nullptr;
        // These arrays are indexed by button number, from 1, as are buttons1_ and buttons2_; slot
        // 0 is not used.
        QAction* const* givenButtons = own ? (toolbar == 1 ? own->buttons1.data() : own->buttons2.data()) : nullptr;
        tb = given ? given : new QToolBar(window_);
        tb->setObjectName(QLatin1String(name));
        tb->setMovable(false);
        tb->setFloatable(false);
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setIconSize(QSize(size, size));
        tb->setMouseTracking(true);
        tb->installEventFilter(this);
        for (int n = 1; n <= count; ++n) {
            const bool sep = toolbar == 1 ? TrendMenus::Toolbar1Buttons()[size_t(n - 1)].separator
                                          : TrendMenus::Toolbar2Buttons()[size_t(n - 1)].separator;
            QAction* a = given && givenButtons[n] ? givenButtons[n]
                         : sep                       ? tb->addSeparator()
                                                     : tb->addAction(QString());
            a->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(n));
            if (sep) {
                a->setText(QString());
                a->setSeparator(true);
            } else {
                a->setText(QString());
                a->setIcon(TrendPictures::ToolbarPicture(toolbar, n, size));
                // Only the two cursor buttons keep a pressed state. WriteToolbar relies on
                // checkable to tell them from the others.
                if (toolbar == 2 && (n == 6 || n == 7))
                    a->setCheckable(true);
            }
            // Actions on a handed-in toolbar get no connection here, so triggering one runs no
            // hook through this class.
            if (!sep && !given)
                connect(a, &QAction::triggered, this, [this, toolbar, n] {
                    // Taken before the hook runs, since a command may let events run while the
                    // pointer moves on.
                    G.CommandCursorPos = QCursor::pos();
                    if (toolbar == 1) {
                        if (hooks_.FileCommand)
                            hooks_.FileCommand(n);
                        window_->setFocus();
                    } else {
                        if (hooks_.ChartCommand)
                            hooks_.ChartCommand(n);
                        window_->setFocus();
                        // A chart command can change what the window has to place, so the layout
                        // runs after it, as in Run; file commands go without.
                        if (hooks_.LayOut)
                            hooks_.LayOut();
                    }
                });
            // Mouse events over a button go to the button's own widget, not to the toolbar, so the
            // filter has to sit on both.
            if (QWidget* w = tb->widgetForAction(a)) {
                w->setMouseTracking(true);
                w->installEventFilter(this);
            }
            out[n] = a;
        }
    };
    build(Toolbar1, "Toolbar1", 1, TrendMenus::kToolbar1Count, buttons1_.data());
    build(Toolbar2, "Toolbar2", 2, TrendMenus::kToolbar2Count, buttons2_.data());
    // Needs the filled button arrays, so it comes after both toolbars are built.
    SetCursorButtonImages();
}

// Returns null for an unknown name or index, so callers test the result.
QAction* TrendCommandBars::Item(const char* name, int index) const { return items_.value(key(name, index)); }

QMenu* TrendCommandBars::Menu(const char* name) const { return menus_.value(QString::fromLatin1(name)); }

// Any toolbar number other than 1 means Toolbar2. A button number outside 1 to the toolbar's count
// gives null.
QAction* TrendCommandBars::Button(int toolbar, int n) const
{
    if (toolbar == 1)
        return n >= 1 && n <= TrendMenus::kToolbar1Count ? buttons1_[size_t(n)] : nullptr;
    return n >= 1 && n <= TrendMenus::kToolbar2Count ? buttons2_[size_t(n)] : nullptr;
}

// Hooks are optional: a command whose hook is not set does nothing, except Exit, which then closes
// the window.
void TrendCommandBars::Run(const Entry& e)
{
    switch (e.run) {
    case Run::FileCommand: // Trndsaveload and topmenu
        G.CommandCursorPos = QCursor::pos();
        if (hooks_.FileCommand)
            hooks_.FileCommand(e.arg);
        break;
    case Run::ChartCommand: // B_Menu1 and B_Menu2
        G.CommandCursorPos = QCursor::pos();
        if (hooks_.ChartCommand)
            hooks_.ChartCommand(e.arg);
        if (hooks_.LayOut)
            hooks_.LayOut();
        break;
    case Run::DisplayMode:
        if (hooks_.DisplayMode)
            hooks_.DisplayMode(e.arg);
        break;
    case Run::Arrange:
        TrendWindowCommands::Form1_1_Click(e.arg);
        break;
    case Run::Help:
        // The version window is modal: while another window prints or exports, it would stand
        // over that output and hold it still. The manual opens beside the program.
        if (e.arg == 1 && uikit::OutputElsewhereHolds(window_))
            break;
        TrendWindowCommands::Help1_1_Click(e.arg, window_);
        break;
    case Run::Exit:
        if (hooks_.Exit)
            hooks_.Exit();
        else
            window_->close();
        break;
    case Run::None:
        break;
    }
}

// Fills in text on existing entries and creates none, so it can be called again to replace the
// captions. Rmenu is not in menus_, so it gets no title, but its entries are still captioned.
void TrendCommandBars::SetMenuCaptions()
{
    // The lambda gets itself as an argument so that it can recurse. An entry with text number 0
    // keeps its caption, yet its children are still visited.
    auto setAll = [this](const auto& self, const std::vector<Entry>& entries) -> void {
        for (const Entry& e : entries) {
            if (e.separator || e.text == 0) {
                self(self, e.items);
                continue;
            }
            if (QAction* a = items_.value(e.Key()))
                a->setText(TrendMenus::Caption(e));
            self(self, e.items);
        }
    };
    for (const Entry& top : TrendMenus::MenuBar()) {
        if (top.text)
            if (QMenu* m = menus_.value(top.Key()))
                m->setTitle(TrendMenus::Caption(top));
        setAll(setAll, top.items);
    }
}

// Sets only the pictures listed for this case; an icon set by an earlier call stays where the new
// list doesn't name the item.
void TrendCommandBars::SetMenuPictures(int which)
{
    for (const TrendMenus::PictureAt& p : TrendMenus::MenuPictures(which, context_))
        if (QAction* a = Item(p.name, p.index))
            a->setIcon(QIcon(TrendPictures::MenuPicture(p.picture)));
}

// Starts from the toolbar's template and overlays what the widgets show now. The button rectangles
// are in toolbar coordinates, which is what the help lookup expects.
TrendMenus::ToolbarState TrendCommandBars::ReadToolbar(int toolbar) const
{
    TrendMenus::ToolbarState s = toolbar == 1 ? TrendMenus::NewToolbar1() : TrendMenus::NewToolbar2();
    const QToolBar* tb = toolbar == 1 ? Toolbar1 : Toolbar2;
    // isHidden rather than isVisible: a toolbar in a window that hasn't been shown yet still
    // counts as visible.
    s.visible = !tb->isHidden();
    s.enabled = tb->isEnabled();
    for (int n = 1; n <= s.Count(); ++n) {
        const QAction* a = Button(toolbar, n);
        s[n].visible = a->isVisible();
        s[n].enabled = a->isEnabled(); // a hidden action reads disabled
        s[n].pressed = a->isChecked();
        if (const QWidget* w = tb->widgetForAction(const_cast<QAction*>(a)))
            s[n].rect = w->geometry();
    }
    return s;
}

// Only buttons are written; the visible and enabled fields of the toolbar itself are not applied.
void TrendCommandBars::WriteToolbar(int toolbar, const TrendMenus::ToolbarState& s)
{
    // Only what differs from the buttons as they stand is written: a hidden action reads
    // disabled, and showing it again must give it back its own enabled state.
    const TrendMenus::ToolbarState before = ReadToolbar(toolbar);
    for (int n = 1; n <= s.Count() && n <= before.Count(); ++n) {
        QAction* a = Button(toolbar, n);
        if (!a)
            continue;
        if (before[n].visible != s[n].visible)
            a->setVisible(s[n].visible);
        if (before[n].enabled != s[n].enabled)
            a->setEnabled(s[n].enabled);
        // Setting the checked state from code emits toggled but not triggered, so no command runs
        // from here.
        if (a->isCheckable())
            a->setChecked(s[n].pressed);
    }
}

void TrendCommandBars::SetChartToolbarButtons(bool circular, int kind, int position)
{
    TrendMenus::ToolbarState s = ReadToolbar(2);
    TrendMenus::SetChartToolbarButtons(s, circular, kind, position);
    WriteToolbar(2, s);
}

// Changes the pressed state only. The icons follow when SetCursorButtonImages reads that state
// afterwards.
void TrendCommandBars::SetCursorButtonStates(int16_t a, int16_t b)
{
    TrendMenus::ToolbarState s = ReadToolbar(2);
    TrendMenus::SetCursorButtonStates(s, a, b);
    WriteToolbar(2, s);
}

void TrendCommandBars::SetCursorButtonImages()
{
    const int size = toolbarIconSize();
    for (int n : {6, 7})
        if (QAction* a = Button(2, n))
            a->setIcon(TrendPictures::CursorPicture(TrendMenus::CursorButtonImage(n, a->isChecked()), size));
}

// Disables Toolbar1 button 10 while another top-level window is a label form, recognised by object
// name or class name in any letter case. Visibility isn't tested, so a hidden one counts as well.
// This method never enables the button again.
void TrendCommandBars::LockCommentButton()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window_)
            continue;
        if (w->objectName().toUpper() == QLatin1String("LABELFORM") ||
            QString::fromLatin1(w->metaObject()->className()).toUpper() == QLatin1String("LABELFORM")) {
            Button(1, 10)->setEnabled(false);
            return;
        }
    }
}

void TrendCommandBars::ApplyScaleTypeControls(const TrendMenus::ScaleTypeControls& c)
{
    TrendMenus::ToolbarState s = ReadToolbar(2);
    // One call changes both the toolbar snapshot and context_, so both have to be carried over to
    // the widgets.
    TrendMenus::ApplyScaleTypeToControls(c, s, context_);
    WriteToolbar(2, s);
    SyncContextMenu();
}

// Copies visible and enabled from context_ to the actions. It walks the top entries and one level
// of submenu; entries that context_ doesn't know keep their state.
void TrendCommandBars::SyncContextMenu()
{
    for (const Entry& e : TrendMenus::ContextMenu()) {
        auto sync = [this](const Entry& x) {
            if (const TrendMenus::ItemState* st = context_.Find(x.name, x.index))
                if (QAction* a = Item(x.name, x.index)) {
                    a->setVisible(st->visible);
                    a->setEnabled(st->enabled);
                }
        };
        sync(e);
        for (const Entry& c : e.items)
            sync(c);
    }
}

// Sets formChange(0) to formChange(2) from the current display mode; without a hook the mode
// counts as 0.
void TrendCommandBars::menuzoom_Click()
{
    const int mode = hooks_.CurrentDisplayMode ? hooks_.CurrentDisplayMode() : 0;
    const auto en = TrendMenus::DisplayItemsEnabled(mode);
    for (int i = 0; i < 3; ++i)
        if (QAction* a = Item("formChange", i))
            a->setEnabled(en[size_t(i)]);
}

// The state is settled before anything is shown: context_ is prepared from the mode and both
// toolbars, then copied to the actions, then the pictures are set. After that the menu is handled
// by the installed handler, shown without waiting, or run until it closes. Without a given
// position it opens at the pointer.
void TrendCommandBars::ShowChartMenu(int chart, std::optional<QPoint> where)
{
    const int mode = hooks_.CurrentDisplayMode ? hooks_.CurrentDisplayMode() : 0;
    TrendMenus::PrepareChartMenu(context_, chart, mode, ReadToolbar(1), ReadToolbar(2));
    SyncContextMenu();
    SetMenuPictures(chart);
    // The pop-up and its submenus are windows of their own: they take the window's font here.
    Rmenu->setFont(window_->font());
    for (QMenu* sub : Rmenu->findChildren<QMenu*>())
        sub->setFont(window_->font());
    const QPoint at = where.value_or(QCursor::pos());
    // While another window prints or exports, the click came through that work's pump: a menu
    // run in a loop of its own there would hold the work still for as long as the menu stands.
    // It is shown without one, and what follows it runs once it has closed and its entry has run
    // (an entry that would ask in a dialog is refused meanwhile, so none waits for the user). The
    // pointer is that work's busy pointer then, and stays.
    const bool outputElsewhere = uikit::WindowWork::RunsElsewhere(window_);
    if (popupHandler()) {
        // The handler may name any action, so the entry is triggered only if a user could have
        // clicked it.
        if (QAction* a = popupHandler()(*Rmenu, at))
            if (a->isEnabled() && a->isVisible())
                a->trigger();
    } else if (outputElsewhere) {
        // The command bars may be destroyed before the timer fires, which the weak pointer
        // detects.
        QPointer<TrendCommandBars> self(this);
        // The connection is good for one closing. A lasting one would add up with each pop-up and
        // run AfterPopup several times.
        connect(
            Rmenu, &QMenu::aboutToHide, this,
            [self] {
                // aboutToHide is emitted while the menu is still closing, so the zero timer moves
                // AfterPopup to a later turn of the event loop.
                QTimer::singleShot(0, self, [self] {
                    if (self && self->AfterPopup)
                        self->AfterPopup();
                });
            },
            Qt::SingleShotConnection);
        Rmenu->popup(at);
        // popup returns at once; going on would run AfterPopup while the menu is still open, and
        // then again after it closes.
        return;
    } else {
        Rmenu->exec(at);
    }
    if (!outputElsewhere)
        MainSUB::ResetMousePointer();
    if (AfterPopup)
        AfterPopup();
}

// The position is in toolbar coordinates. Text number 0 means that there is nothing to say and
// gives an empty string.
QString TrendCommandBars::ToolbarHelpText(int toolbar, double x, double y) const
{
    const int c = TrendMenus::FindToolbarButton(ReadToolbar(toolbar), x, y);
    const int textNo = TrendMenus::ToolbarHelpTextNo(toolbar, c);
    return textNo ? Common::GetLangText(textNo) : QString();
}

void TrendCommandBars::ShowToolbarHelp(int toolbar, int /*button*/, double x, double y)
{
    if (!Commentset)
        return;
    const int top = Commentset->y();
    const QString text = ToolbarHelpText(toolbar, x, y);
    // The help line sits directly under the lower visible toolbar: with Toolbar2 at y 60 and 28
    // high it goes to 88. When Toolbar2 is hidden, Toolbar1 decides.
    const QToolBar* lower = !Toolbar2->isHidden() ? Toolbar2 : Toolbar1;
    const int target = lower->y() + lower->height();
    if (target != top)
        Commentset->move(Commentset->x(), target);
    // This runs on every pointer move, so the line is moved or rewritten only when its place or
    // text really changes.
    if (text != uikit::HintLineText(*Commentset)) {
        if (Commentset->isHidden())
            Commentset->show();
        uikit::ShowHintLine(*Commentset, text);
    }
}

bool TrendCommandBars::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return QObject::eventFilter(o, e);
    // Accepts a toolbar or a direct child of one, which covers the button widgets. Other objects
    // go straight to the base class.
    QToolBar* tb = w == Toolbar1 || w->parentWidget() == Toolbar1   ? Toolbar1
                   : w == Toolbar2 || w->parentWidget() == Toolbar2 ? Toolbar2
                                                                     : nullptr;
    if (!tb)
        return QObject::eventFilter(o, e);
    const int which = tb == Toolbar1 ? 1 : 2;
    switch (e->type()) {
    case QEvent::ToolTip: {
        // The tip says what the help line says: nothing over a disabled button or a gap.
        auto* he = static_cast<QHelpEvent*>(e);
        // Positions arrive relative to the widget under the pointer and must be turned into
        // toolbar coordinates to match the button rectangles.
        const QPoint p = w == tb ? he->pos() : w->mapTo(tb, he->pos());
        const QString text = ToolbarHelpText(which, p.x(), p.y());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), text, w);
        // Taking the event keeps Qt from showing its own tip after this one.
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::Enter: {
        const QPointF pos = e->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(e)->position()
                                                           : static_cast<QEnterEvent*>(e)->position();
        const QPoint p = w == tb ? pos.toPoint() : w->mapTo(tb, pos.toPoint());
        MainSUB::ResetMousePointer();
        ShowToolbarHelp(which, 0, p.x(), p.y());
        // A move that no button takes would reach the window below, whose own move empties the
        // line again: the toolbar's move ends here, as a pressed button's does.
        if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton)
            return true;
        break;
    }
    // Leaving a button alone changes nothing, as the pointer may still be on the toolbar, whose
    // next move updates the line. Leaving the toolbar looks up (-1, -1), a point off its area.
    case QEvent::Leave:
        // Off the toolbar: no button is under the pointer any more.
        if (w == tb)
            ShowToolbarHelp(which, 0, -1, -1);
        break;
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

namespace TrendWindowCommands {

// Collects the visible windows of four tables and places them in the rectangles for the chosen
// arrangement. A window is taken once even if it stands in more than one table.
void Form1_1_Click(int index)
{
    QList<QWidget*> found;
    for (const MainSUB::WindowTable* t :
         {&MainSUB::TrendWindows, &MainSUB::MarkerViews, &MainSUB::DataListWindows, &MainSUB::ReplayWindows})
        for (int n = 1; n <= kWindowCount; ++n)
            if (QWidget* w = (*t)[n]; w && w->isVisible() && !found.contains(w)) {
                // A maximized window is restored first, so that the frame measured below is that
                // of a normal window.
                if (w->isMaximized())
                    w->showNormal();
                found << w;
            }
    if (found.isEmpty())
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QList<QRect> rects = TrendMenus::ArrangementRects(int(found.size()), screen->availableGeometry(), index);
    // Stops at the shorter list, so windows without a rectangle stay where they are.
    for (qsizetype i = 0; i < found.size() && i < rects.size(); ++i) {
        QWidget* w = found[i];
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        // The rectangles are meant for whole frames, but setGeometry takes the inner area, so the
        // frame's thickness is measured and removed. With a border of 4 on both sides, a rectangle
        // 800 wide leaves an inner width of 792.
        const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
        w->setGeometry(rects[i].marginsRemoved(m));
    }
}

// Index 0 opens the manual and 1 the version window, if its hook is set. Any other index only
// stores the pointer position.
void Help1_1_Click(int index, QWidget* parent)
{
    G.CommandCursorPos = QCursor::pos();
    if (index == 0) {
        etc::OpenManual(QStringLiteral("trend"));
    } else if (index == 1) {
        if (frmScrollTime::Hooks().ShowVersion)
            frmScrollTime::Hooks().ShowVersion(parent);
    }
}

} // namespace TrendWindowCommands
