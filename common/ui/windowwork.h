#pragma once
// Work of a window that lets events run while it reads or fills the window's own store (a list
// that prints, a view being saved): held for the work's length, it keeps the window whole. The
// window's close waits and is carried out once the work is over; a deletion asked for meanwhile
// (the program's end, the window's tool windows unloaded) tells the work to stop at its next
// pump, and the window goes once the work has let go (a modal dialog is closed, and the code that
// runs it lets it go). Not the commands the work keeps out: each window refuses or defers those
// itself, as only it knows which share the store.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>

class QLabel;

namespace uikit {

class WindowWork {
public:
    explicit WindowWork(QWidget& window);
    ~WindowWork();
    WindowWork(const WindowWork&) = delete;
    WindowWork& operator=(const WindowWork&) = delete;

    // The window was asked to go while the work ran: the work stops at its next pump.
    bool Going() const { return Going(window_); }
    // Thrown from the pump of a writer when the window was asked to go: the writer's failure
    // path drops what it wrote (the file that stood there stays), and the window says nothing.
    struct Stopped : std::runtime_error {
        Stopped() : std::runtime_error("stopped: the window is going") {}
    };
    void StopIfGoing() const
    {
        if (Going())
            throw Stopped();
    }

    // Whether work of `window` (or of the window it belongs to) runs.
    static bool Runs(const QWidget* window);
    // Whether `window` (or the window it belongs to) was asked to go while its work ran.
    static bool Going(const QWidget* window);
    // Whether work of any window runs: the main window's deletion, which takes its own windows
    // with it, waits for it.
    static bool AnyRuns();
    // Whether work of a window other than `window` (and the window it belongs to) runs.
    static bool RunsElsewhere(const QWidget* window);
    // The program ends (platform::ProgramEnding from now on): every window whose work runs is
    // asked to go; its work stops at its next pump and the window goes once the work has let go.
    // Work begun later is going from its start.
    static void AskAllToGo();
    // `then` runs once, from the event loop, when no window's work runs any more (at once, from
    // the event loop, when none runs now); nothing runs when `context` has gone meanwhile.
    static void WhenNoneRuns(QObject* context, std::function<void()> then);

private:
    QPointer<QWidget> window_;
};

// A command of `window` that would open a modal dialog or box, given while another window's print
// or export lets events run: the dialog's own loop would run inside that work's pump, and the
// work would stand still behind it until the dialog closed. True then, and the command is
// refused: with `tell`, the tip at `at` (the pointer when none) says so at once. False, without a
// word, while no other window's work runs. Only for the commands a user gives: the dialogs and
// boxes the work asks itself (its file question, its cancel question) never ask here.
bool OutputElsewhereHolds(QWidget* window, bool tell = true, std::optional<QPoint> at = std::nullopt);

// The one gate every modal dialog and box of the program passes (platform::setModalGate, set at
// start-up): a dialog asked from inside the pump of a window's work, that is by a command the
// work's events let in and not by the work's own steps, would run its loop there and hold the
// work still until it closed. True then, and the dialog is refused: the tip at the pointer and
// the hint line of the window in front say that another window prints or exports. The work's own
// questions, errors and file questions, asked from its own steps or from a dialog it opened
// itself, pass; so does every dialog while no work pumps. A command that can refuse earlier,
// before it has changed anything, asks OutputElsewhereHolds first. Without `tell` the refusal is
// silent: a notice that only tells is kept by its box and shown once the work is over, so the
// command that asked it went through and is not told to try again.
bool DialogHeldByWork(QWidget* owner, bool tell = true);

// Whether events run now inside the pump of a window's work, let in by it rather than asked by
// its own steps (the test DialogHeldByWork refuses by).
bool InsideAWorksPump();

// What the toolkit opens with a loop of its own (QMenu::exec, QDrag::exec): opened from inside
// the pump of a window's work, that loop would hold the work still for as long as it stood.
// Installed once at start-up, one filter of the whole program holds them there: the toolkit's own
// context menus (a scroll bar's, a spin box's, a main window's, the menu of a widget's actions),
// the menu a button carries (a push button's, a tool button's, a tool bar's or a menu bar's
// overflow "»"), and a drag of a selected text or of an item. Each is refused with a tip: that
// this window is busy on a widget of the window whose work runs, else that another window prints
// or exports. Menus that open without a loop (a text field's, the chart's) open as ever, and
// everything opens while no work pumps.
void HoldToolkitMenusInWork();
// A drag the program begins itself from `source` (QDrag::exec): true inside a work's pump, and
// the drag is refused, with `tell` told as the filter above tells it.
bool DragHeldByWork(QWidget* source, bool tell = true);

// A command of `window` refused: `text` in a tip at `at` (the pointer when none), and on the
// window's hint line where it has one. The tip stands while the events that follow the command
// settle (a menu the command came from closes and gives the focus back, the pointer enters the
// window again), until the user clicks, types or moves away. With `drawnAtOnce` it is drawn before
// this returns (ShowTipNow: a click that came through another window's work, which goes on at
// once); without, at the next pump, and no event runs here.
void TellRefused(QWidget* window, const QString& text, std::optional<QPoint> at = std::nullopt,
                 bool drawnAtOnce = true);
// The line where `window` shows its hints (a status line): refusals of its commands are told
// there too, until the pointer's hints take the line again or no window's work runs any more.
// Set by the window as it is built.
void SetHintLine(QWidget& window, QLabel& line);

// Runs `step` from the program's own event loop once no event loop of a dialog stands above it
// (a message box the work shows at its end runs one, with the work's frames beneath it), unless
// `context` has gone meanwhile. What a work held back (a close, a deletion) is carried out so.
void WhenLoopIsFree(QPointer<QObject> context, std::function<void()> step);

} // namespace uikit
