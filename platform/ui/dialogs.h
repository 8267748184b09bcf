#pragma once
// Modal dialogs and file dialogs go through these seams, so offscreen tests answer them
// (inspect the dialog, click its buttons, return a result) instead of blocking in exec().
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QColor>
#include <QFont>
#include <QtGui/qwindowdefs.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace platform {

// Shows the dialog modally and returns its result. With a handler installed, the dialog is
// shown without a nested loop and the handler's return value is the result.
int execModal(QDialog& dialog);
using ModalHandler = std::function<int(QDialog&)>;
void setModalHandler(ModalHandler handler); // empty restores exec()

// The one gate every modal dialog and box passes before it shows (execModal, and the file,
// colour and font dialogs before their test answers too): true refuses it, and it ends at once,
// unshown, as its cancel would end it (a box answers its cancel answer, a question No or Cancel,
// a notice OK; a file, colour or font dialog answers nothing chosen). `owner` is the window the
// dialog would stand on. The program sets it once at start-up; empty lets every dialog show.
// What is asked says what a refusal leaves behind: a dialog whose answer its caller goes on with
// ends as cancelled, and the gate tells the user why; a notice that only tells is kept by the box
// that asked it and shown later, so nothing is said to the user of its refusal.
enum class ModalAsk : unsigned char { Answer, KeptNotice };
using ModalGate = std::function<bool(QWidget* owner, ModalAsk ask)>;
void setModalGate(ModalGate gate);
// Whether the gate refuses a dialog over `owner` now (asked by the helpers below; callers that
// would do something before their dialog shows ask it first).
bool ModalRefused(QWidget* owner, ModalAsk ask = ModalAsk::Answer);

// A close of the program while dialogs wait for the user in execModal (the toolkit drops the
// window manager's close of a main window that a dialog blocks; on X11 the program takes it
// first): every such dialog ends as a cancel would (its reject), the innermost first (a modal
// question a toolkit dialog asks from within one of them before it), and `then`
// runs from the event loop once each has returned, so that no code after a wait goes on with a
// window that went under it. Until then a dialog asked for ends at once as cancelled, without
// showing. False, and `then` not called, when no dialog waits; a second call while they end
// leaves the first `then` standing.
bool EndModalWaits(std::function<void()> then);

// Scope guard that installs a modal handler for one test block.
class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler h);
    ~ScopedModalHandler();
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;
private:
    ModalHandler previous_;
};

// The one place that decides the window a file dialog, message or question belongs to: the
// window of `asking` when given, else the window of the modal dialog in front, else the window
// that asks (AskingWindowNow), else the active window, else the window in front (FrontWindow).
// A window shown without taking the focus, such as a progress window, never is one. A dialog
// made with it as parent opens in front of that window and modal to it.
QWidget* dialogParent(QWidget* asking = nullptr);

// While it lives, the window of `asking` is the window that asks: dialogParent() without an
// asking window answers it unless a modal dialog stands in front. Held by work that goes on
// after its own question has closed, while the focus may be on any window (the desktop gives
// it back when it will), so that what the layers beneath the work show without knowing its
// window (the PDF printer's file question, a failure message) stands on the window that asked.
// Not inside the pump of that work: what an event it lets run asks is another command's.
class AskingWindow {
public:
    explicit AskingWindow(QWidget* asking);
    ~AskingWindow();
    AskingWindow(const AskingWindow&) = delete;
    AskingWindow& operator=(const AskingWindow&) = delete;
private:
    QPointer<QWidget> previous_;
    size_t previousFrames_;
};
// The window of the innermost AskingWindow that lives, asked from its own steps (no pump of
// the work stands between); nullptr otherwise.
QWidget* AskingWindowNow();

// The program's window in front, `except` left out: the highest in the window manager's stacking
// order where it publishes one (X11), a window it does not list counted below the rest; else
// the window last activated or shown, one kept on top above the rest (kept from KeepDialogsInFront
// on; before, the last made).
// Only a shown window that can own dialogs, not minimized, and no menu or tip; nullptr when none.
QWidget* FrontWindow(const QWidget* except = nullptr);
// The stacking order the window manager publishes, the lowest first (tests stand in for it);
// empty restores the window system's (qtkit::WindowStacking).
using WindowStackingSource = std::function<std::optional<std::vector<WId>>()>;
void setWindowStackingSource(WindowStackingSource source);

// Makes `dialog`, not shown yet, a dialog of dialogParent(asking): that window becomes its
// parent (the dialog's own window flags kept), and the dialog is kept on top when that window
// is, so a window kept in front never hides a dialog it opened. A dialog made for another
// window than the one that asked (a trend window's dialog opened from its marker list) goes
// through here before it shows.
void setDialogOwner(QWidget& dialog, QWidget* asking);

// Every dialog shown modal or kept on top comes up in front of the window the user looks at and
// takes the keys, whichever window asked it and whenever (after a work, from a timer, at a
// hand-off, with no window of the program active). Before the window manager maps it, it is made
// transient for: the busy window while one stands (a window kept in front that shows a work
// without taking the focus, the progress window of a load, print or export: the last one shown,
// the one over the dialog's own window first; two windows kept on top are otherwise stacked in
// whatever order they happen to be mapped); else, while one of the program's windows has the keys,
// its own window (its parent's, the window that asked it), which gets the keys back as it closes,
// the dialog kept on top while it is shown where a window kept on top stands (a list, the manual
// FTP window) so that it stands above that window without being made its; else (no window of the
// program has the keys, or its own window does not stand) the window the user looks at
// (FrontWindow: a window kept on top may stand in front of the active one) when that is not its
// own window. The dialog keeps its parent, the window it goes with. Also keeps the order the
// program's windows come to the front in. Installed once at start-up, before the first window
// shows.
void KeepDialogsInFront();
// The busy window that `dialog`, shown now, would stand in front of; nullptr when none stands.
QWidget* BusyWindowFor(const QWidget& dialog);

struct FileDialogRequest {
    enum class Kind { Open, OpenMany, Save, Folder } kind = Kind::Open;
    QString caption;
    QString folder;   // starting folder or file
    QString filter;   // "Text (*.txt);;All (*)"
    QWidget* parent = nullptr; // set by runFileDialog: the window the dialog opens over
};
// Returns the chosen paths; empty when the user cancelled. The dialog opens modal, in front of
// dialogParent(parent) and above any always-on-top progress window; with a modal handler and
// no file-dialog handler it goes through execModal, so tests can see it.
QStringList runFileDialog(QWidget* parent, const FileDialogRequest& request);
using FileDialogHandler = std::function<QStringList(const FileDialogRequest&)>;
void setFileDialogHandler(FileDialogHandler handler); // empty restores the real dialogs

// The common colour dialog, starting at `start`; nullopt when the user cancelled (nothing is
// shown then and the caller changes nothing).
std::optional<QColor> runColorDialog(QWidget* parent, const QColor& start);
using ColorDialogHandler = std::function<std::optional<QColor>(const QColor& start)>;
void setColorDialogHandler(ColorDialogHandler handler); // empty restores the real dialog

// The common font dialog (name, size, italic and bold in and out); nullopt when cancelled.
std::optional<QFont> runFontDialog(QWidget* parent, const QFont& start);
using FontDialogHandler = std::function<std::optional<QFont>(const QFont& start)>;
void setFontDialogHandler(FontDialogHandler handler); // empty restores the real dialog

} // namespace platform
