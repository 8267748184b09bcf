#include "platform/ui/dialogs.h"

#include "platform/seams.h"
#include "qtkit/filedialogfit.h"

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
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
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

// The window named by the innermost AskingWindow that lives.
QPointer<QWidget>& askingWindow()
{
    static QPointer<QWidget> w;
    return w;
}
} // namespace

AskingWindow::AskingWindow(QWidget* asking) : previous_(askingWindow())
{
    askingWindow() = asking ? asking->window() : nullptr;
}

AskingWindow::~AskingWindow() { askingWindow() = previous_; }

QWidget* dialogParent(QWidget* asking)
{
    if (asking)
        return asking->window();
    if (QWidget* modal = QApplication::activeModalWidget(); canOwnDialogs(modal))
        return modal;
    if (QWidget* w = askingWindow(); canOwnDialogs(w))
        return w;
    if (QWidget* active = QApplication::activeWindow(); active && canOwnDialogs(active->window()))
        return active->window();
    // Nothing that can own it has the focus (the window manager has not activated the window
    // yet): the visible modal dialog, else the last window shown that is not always on top.
    QWidget* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!canOwnDialogs(w))
            continue;
        if (w->isModal())
            return w;
        if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            last = w;
    }
    return last;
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

class BusyWindowFront final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The show event comes before the window is mapped: the window manager reads the
        // transient parent as it takes the window.
        if (e->type() != QEvent::Show || e->spontaneous() || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow())
            return false;
        if (isBusyWindow(w)) {
            std::vector<QPointer<QWidget>>& shown = busyWindows();
            std::erase_if(shown, [w](const QPointer<QWidget>& b) { return !b || b == w; });
            shown.emplace_back(w);
            return false;
        }
        if (!standsBeforeBusyWindows(w))
            return false;
        QWidget* busy = BusyWindowFor(*w);
        QWindow* handle = w->windowHandle();
        if (busy && handle && busy->windowHandle())
            handle->setTransientParent(busy->windowHandle());
        return false;
    }
};
} // namespace

void KeepDialogsBeforeBusyWindows()
{
    static QPointer<BusyWindowFront> filter;
    if (filter || !qApp)
        return;
    filter = new BusyWindowFront(qApp);
    qApp->installEventFilter(filter);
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
