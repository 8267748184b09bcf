#include "platform/ui/dialogs.h"

#include "platform/seams.h"
#include "qtkit/filedialogfit.h"
#include "qtkit/windowstack.h"

#include <QApplication>
#include <QDialog>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QObject>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QScopeGuard>
#include <QTreeView>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace {
ModalHandler& modalFn()
{
    static ModalHandler f;
    return f;
}
FileDialogHandler& fileFn()
{
    static FileDialogHandler f;
    return f;
}
ColorDialogHandler& colorFn()
{
    static ColorDialogHandler f;
    return f;
}
FontDialogHandler& fontFn()
{
    static FontDialogHandler f;
    return f;
}
ModalGate& gateFn()
{
    static ModalGate f;
    return f;
}

// The dialogs execModal runs now, the innermost last, and what follows once a close has ended
// them.
struct ModalWaits {
    std::vector<QPointer<QDialog>> running;
    std::function<void()> then;
    bool ending = false;
};
ModalWaits& modalWaits()
{
    static ModalWaits w;
    return w;
}

int runModal(QDialog& dialog)
{
    // The dialog's own loop (or the test's answer to it) stands until it returns.
    const EventFrameScope frame(EventFrame::Dialog);
    if (modalFn()) {
        dialog.setModal(true);
        dialog.show();
        const int r = modalFn()(dialog);
        dialog.hide();
        return r;
    }
    return dialog.exec();
}
} // namespace

void setModalGate(ModalGate gate) { gateFn() = std::move(gate); }

bool ModalRefused(QWidget* owner, ModalAsk ask) { return gateFn() && gateFn()(owner, ask); }

int execModal(QDialog& dialog)
{
    ModalWaits& w = modalWaits();
    if (w.ending || ModalRefused(dialog.parentWidget() ? dialog.parentWidget()->window() : dialogParent())) {
        dialog.reject();
        return QDialog::Rejected;
    }
    // Loops nest: the dialogs return innermost first, so each leaves the list as it found it.
    const size_t depth = w.running.size();
    w.running.emplace_back(&dialog);
    const auto leave = qScopeGuard([&w, depth] {
        w.running.resize(depth);
        // The ending holds until `then` runs: a dialog that the code after this one asks for
        // meanwhile ends at once, never shown.
        if (w.ending && w.running.empty())
            QTimer::singleShot(0, qApp, [] {
                ModalWaits& waits = modalWaits();
                waits.ending = false;
                if (std::function<void()> then = std::exchange(waits.then, {}))
                    then();
            });
    });
    return runModal(dialog);
}

bool EndModalWaits(std::function<void()> then)
{
    ModalWaits& w = modalWaits();
    if (w.ending)
        return true;
    if (w.running.empty())
        return false;
    w.ending = true;
    w.then = std::move(then);
    // A question that Qt's own dialogs ask from their loop (the file dialog's whether to replace
    // a file) stands above ours, and ours return only after it has: it ends first, as declined.
    const std::vector<QPointer<QDialog>> running = w.running;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(top);
            d && d->isVisible() && d->isModal() && std::find(running.begin(), running.end(), d) == running.end())
            d->reject();
    // Ending a dialog only asks its loop to stop; each returns later, innermost first.
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (QDialog* d = it->data())
            d->reject();
    return true;
}

void setModalHandler(ModalHandler handler) { modalFn() = std::move(handler); }

ScopedModalHandler::ScopedModalHandler(ModalHandler h) : previous_(modalFn()) { modalFn() = std::move(h); }
ScopedModalHandler::~ScopedModalHandler() { modalFn() = std::move(previous_); }

namespace {
// A window that a dialog may stand on: shown, on the screen, and one that takes the focus (a
// progress window shown without it is gone when its work ends).
bool canOwnDialogs(const QWidget* w)
{
    return w && w->isVisible() && !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// The window named by the innermost AskingWindow that lives, and the event loops that stood as
// it was made.
struct Asking {
    QPointer<QWidget> window;
    size_t frames = 0;
};
Asking& asking()
{
    static Asking a;
    return a;
}

// A window the user can look at and a dialog can stand in front of: one that can own dialogs,
// not minimized, and not a menu, tip or splash of the toolkit's.
bool standsForTheUser(const QWidget* w)
{
    if (!canOwnDialogs(w) || w->isMinimized())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return false;
    default: return true;
    }
}

// The program's windows in the order they last came to the front (shown or activated), the
// front one last; kept once KeepDialogsInFront has been installed.
std::vector<QPointer<QWidget>>& frontOrder()
{
    static std::vector<QPointer<QWidget>> order;
    return order;
}
bool& frontOrderKept()
{
    static bool kept = false;
    return kept;
}
void cameToFront(QWidget* w)
{
    std::vector<QPointer<QWidget>>& order = frontOrder();
    std::erase_if(order, [w](const QPointer<QWidget>& o) { return !o || o == w; });
    order.emplace_back(w);
}

WindowStackingSource& stackingSource()
{
    static WindowStackingSource source;
    return source;
}
} // namespace

AskingWindow::AskingWindow(QWidget* asking) : previous_(platform::asking().window), previousFrames_(platform::asking().frames)
{
    platform::asking() = {asking ? asking->window() : nullptr, EventFrameCount()};
}

AskingWindow::~AskingWindow() { asking() = {previous_, previousFrames_}; }

QWidget* AskingWindowNow()
{
    const Asking& a = asking();
    if (!a.window)
        return nullptr;
    // An event the work that asks lets run (its pump) comes from another command than that work:
    // its window is not the one that asks there.
    for (size_t i = a.frames; i < EventFrameCount(); ++i)
        if (EventFrameAt(i) == EventFrame::Pump)
            return nullptr;
    return a.window;
}

void setWindowStackingSource(WindowStackingSource source) { stackingSource() = std::move(source); }

QWidget* FrontWindow(const QWidget* except)
{
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && standsForTheUser(w))
            windows.push_back(w);
    if (windows.empty())
        return nullptr;
    // The order the program saw them come to the front, the front one last; the order they were
    // made where it was not kept.
    if (frontOrderKept()) {
        std::vector<QWidget*> seen;
        for (const QPointer<QWidget>& o : frontOrder())
            if (std::find(windows.begin(), windows.end(), o.data()) != windows.end())
                seen.push_back(o.data());
        for (QWidget* w : windows)
            if (std::find(seen.begin(), seen.end(), w) == seen.end())
                seen.insert(seen.begin(), w);
        windows = std::move(seen);
    }
    // Windows kept on top stand above the rest, as the window manager keeps them.
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* w) { return !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); });
    // The window manager's own order where it publishes one (it also knows a window the user
    // raised by its frame); a window it does not list (not mapped yet, or no longer) stands below
    // those it lists.
    const std::optional<std::vector<WId>> stacking = stackingSource() ? stackingSource()() : qtkit::WindowStacking();
    if (!stacking)
        return windows.back();
    auto place = [&stacking](const QWidget* w) {
        const WId id = w->internalWinId();
        const auto at = id ? std::find(stacking->begin(), stacking->end(), id) : stacking->end();
        return at == stacking->end() ? std::ptrdiff_t(0) : at - stacking->begin() + 1;
    };
    QWidget* top = nullptr;
    std::ptrdiff_t topAt = -1;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (const std::ptrdiff_t at = place(*it); at > topAt) {
            top = *it;
            topAt = at;
        }
    return top;
}

QWidget* dialogParent(QWidget* asking)
{
    if (asking)
        return asking->window();
    if (QWidget* modal = QApplication::activeModalWidget(); canOwnDialogs(modal))
        return modal;
    if (QWidget* w = AskingWindowNow(); canOwnDialogs(w))
        return w;
    if (QWidget* active = QApplication::activeWindow(); active && canOwnDialogs(active->window()))
        return active->window();
    // Nothing that can own it has the focus (the window manager has not activated the window
    // yet, or the progress window that stood in front has just gone): the visible modal dialog,
    // else the window in front.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (canOwnDialogs(w) && w->isModal())
            return w;
    return FrontWindow();
}

void setDialogOwner(QWidget& dialog, QWidget* asking)
{
    QWidget* owner = dialogParent(asking);
    if (!owner || owner == &dialog)
        return;
    Qt::WindowFlags flags = dialog.windowFlags();
    if (owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    if (dialog.parentWidget() != owner)
        dialog.setParent(owner, flags);
    else if (flags != dialog.windowFlags())
        dialog.setWindowFlags(flags);
}

namespace {
bool isBusyWindow(const QWidget* w)
{
    return w && w->isWindow() && w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The busy windows in the order they were last shown, the last shown last.
std::vector<QPointer<QWidget>>& busyWindows()
{
    static std::vector<QPointer<QWidget>> shown;
    return shown;
}

// A dialog a work asks for: modal, or kept on top as the busy window is (a notice).
bool standsBeforeBusyWindows(const QWidget* w)
{
    return w->windowType() == Qt::Dialog && !isBusyWindow(w) &&
           (w->isModal() || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The window the user looks at as `dialog` shows: the window in front, which may be a window kept
// on top in front of the active one.
QWidget* windowLookedAt(const QWidget& dialog) { return FrontWindow(&dialog); }

// The standing window that came to the front last, `except` left out.
QWidget* lastToTheFront(const QWidget* except)
{
    const std::vector<QPointer<QWidget>>& order = frontOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (QWidget* w = it->data(); w && w != except && standsForTheUser(w))
            return w;
    return nullptr;
}

// The window `dialog` belongs to where it stands and the user works in the program (one of its
// windows has the keys, or its own window had them last: a window that took them as it came and
// went, as a window showing a load may, left none with them): the window it was made for, which
// asked it. Otherwise none, and the dialog comes over the window in front: a box that no standing
// window asks (a kept notice whose window has gone, a timer's, a hand-off's, the end of an output),
// or one told while the user is in another window than the one it is for and none of the program
// has the keys.
QWidget* owningWindow(const QWidget& dialog)
{
    QWidget* own = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!own || !standsForTheUser(own))
        return nullptr;
    if (!QApplication::activeWindow() && lastToTheFront(&dialog) != own)
        return nullptr;
    return own;
}

// Whether a window kept on top stands beside `dialog` (a list, the manual FTP window, the dialog's
// own window when it is kept on top): the window manager stacks it above every window that is not,
// and a dialog that is not would come up under it.
bool windowKeptOnTopStands(const QWidget& dialog)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &dialog && standsForTheUser(w) && !isBusyWindow(w) &&
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// Set on a dialog kept on top only while it is shown.
constexpr char kOnTopWhileShown[] = "platformOnTopWhileShown";

// `dialog`, shown now, is kept on top until it hides: over every window kept on top, without
// being made theirs. Its band changes in place (setWindowFlags would hide it as it shows).
void keepOnTopWhileShown(QWidget& dialog)
{
    if (dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const Qt::WindowFlags flags = dialog.windowFlags() | Qt::WindowStaysOnTopHint;
    dialog.overrideWindowFlags(flags);
    if (QWindow* handle = dialog.windowHandle())
        handle->setFlags(flags);
    dialog.setProperty(kOnTopWhileShown, true);
}

void endOnTopWhileShown(QWidget& dialog)
{
    if (!dialog.property(kOnTopWhileShown).toBool())
        return;
    dialog.setProperty(kOnTopWhileShown, QVariant());
    const Qt::WindowFlags flags = dialog.windowFlags() & ~Qt::WindowStaysOnTopHint;
    dialog.overrideWindowFlags(flags);
    if (QWindow* handle = dialog.windowHandle())
        handle->setFlags(flags);
}

class DialogsInFront final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() != QEvent::Show && e->type() != QEvent::WindowActivate && e->type() != QEvent::Hide) ||
            !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow())
            return false;
        if (e->type() == QEvent::Hide) {
            if (!e->spontaneous())
                endOnTopWhileShown(*w);
            return false;
        }
        if (e->type() == QEvent::WindowActivate || !e->spontaneous())
            cameToFront(w);
        // The show event comes before the window is mapped: the window manager reads the
        // transient parent as it takes the window.
        if (e->type() != QEvent::Show || e->spontaneous())
            return false;
        if (isBusyWindow(w)) {
            std::vector<QPointer<QWidget>>& shown = busyWindows();
            std::erase_if(shown, [w](const QPointer<QWidget>& b) { return !b || b == w; });
            shown.emplace_back(w);
            return false;
        }
        if (!standsBeforeBusyWindows(w))
            return false;
        QWindow* handle = w->windowHandle();
        QWidget* front = BusyWindowFor(*w);
        if (!front) {
            if (QWidget* own = owningWindow(*w)) {
                // The window that asked it owns it: the window manager stacks it just above that
                // window and gives that window the keys back as it closes. Kept on top while it
                // stands where a window kept on top would otherwise cover it, never made that
                // window's (the keys would go there at its close).
                front = own;
                if (windowKeptOnTopStands(*w))
                    keepOnTopWhileShown(*w);
            } else {
                // Kept beside its own window (its parent), which it goes with, and stacked by the
                // window manager above the window the user looks at: the window manager puts a
                // dialog just above the window it is transient for.
                QWidget* looked = windowLookedAt(*w);
                if (looked && (!w->parentWidget() || w->parentWidget()->window() != looked))
                    front = looked;
            }
        }
        if (front && handle && front->windowHandle())
            handle->setTransientParent(front->windowHandle());
        // It takes the keys, also when no window of the program has them (a box that comes after
        // a work, from a timer or at a hand-off).
        w->raise();
        w->activateWindow();
        return false;
    }
};
} // namespace

void KeepDialogsInFront()
{
    static QPointer<DialogsInFront> filter;
    if (filter || !qApp)
        return;
    filter = new DialogsInFront(qApp);
    qApp->installEventFilter(filter);
    frontOrderKept() = true;
    // The windows already shown, in the order they were made.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            cameToFront(w);
    if (QWidget* active = QApplication::activeWindow())
        cameToFront(active->window());
}

QWidget* BusyWindowFor(const QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QWidget* last = nullptr;
    const std::vector<QPointer<QWidget>>& shown = busyWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        QWidget* busy = it->data();
        if (!busy || busy == &dialog || !busy->isVisible() || busy->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        if (busy->parentWidget() && busy->parentWidget()->window() == owner)
            return busy;
        if (!last)
            last = busy;
    }
    return last;
}

QStringList runFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    FileDialogRequest r = request;
    r.parent = dialogParent(parent);
    if (ModalRefused(r.parent))
        return {};
    if (fileFn())
        return fileFn()(r);
    using K = FileDialogRequest::Kind;
    // On the heap and watched: the window it stands on may close while it is open.
    QPointer<QFileDialog> dlg = new QFileDialog(r.parent, r.caption, r.folder, r.filter);
    // Modal to the whole program and, like the message box, above the always-on-top progress
    // window that a print or export shows while it asks.
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (r.kind) {
    case K::Open: dlg->setFileMode(QFileDialog::ExistingFile); break;
    case K::OpenMany: dlg->setFileMode(QFileDialog::ExistingFiles); break;
    case K::Save:
        dlg->setFileMode(QFileDialog::AnyFile);
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        break;
    case K::Folder:
        dlg->setFileMode(QFileDialog::Directory);
        dlg->setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    dlg->show();
    // Qt makes the dialog's own widgets as it shows, where no dialog of the desktop stands in.
    qtkit::FitFileDialog(*dlg);
    dlg->raise();
    dlg->activateWindow();
    const int result = execModal(*dlg);
    if (!dlg)
        return {};
    const QStringList chosen = result == QDialog::Accepted ? dlg->selectedFiles() : QStringList{};
    delete dlg.data();
    if (r.kind == K::OpenMany)
        return chosen;
    return chosen.isEmpty() || chosen.first().isEmpty() ? QStringList{} : QStringList{chosen.first()};
}

void setFileDialogHandler(FileDialogHandler handler) { fileFn() = std::move(handler); }

std::optional<QColor> runColorDialog(QWidget* parent, const QColor& start)
{
    if (ModalRefused(dialogParent(parent)))
        return std::nullopt;
    if (colorFn())
        return colorFn()(start);
    QColorDialog dlg(start, dialogParent(parent));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    // The dialog opens on the start colour; with the keyboard in its table of basic colours it
    // would frame black as well, a colour the caller never gave. OK takes the keys instead.
    if (auto* box = dlg.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setFocus();
    if (execModal(dlg) != QDialog::Accepted || !dlg.selectedColor().isValid())
        return std::nullopt;
    return dlg.selectedColor();
}

void setColorDialogHandler(ColorDialogHandler handler) { colorFn() = std::move(handler); }

std::optional<QFont> runFontDialog(QWidget* parent, const QFont& start)
{
    if (ModalRefused(dialogParent(parent)))
        return std::nullopt;
    if (fontFn())
        return fontFn()(start);
    QFontDialog dlg(start, dialogParent(parent));
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (execModal(dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

void setFontDialogHandler(FontDialogHandler handler) { fontFn() = std::move(handler); }

} // namespace platform
