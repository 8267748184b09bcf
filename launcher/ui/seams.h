#pragma once
// The launcher's seams to the outside: message boxes, modal dialogs, pop-up menus, the desktop
// opener, the pointer position and the window move. Tests replace them so nothing blocks or
// leaves the process; the launcher shares none of them with any other program.
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <functional>

class QAction;
class QObject;
class QDialog;
class QMenu;
class QWidget;
class QWindow;

namespace kobrite {

using MessageBoxFn = std::function<QMessageBox::StandardButton(
    QWidget* parent, const QString& text, const QString& caption, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons)>;
QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// A message of the program itself, titled with the application title.
QMessageBox::StandardButton AfxMessageBox(const QString& text,
                                          QMessageBox::Icon icon = QMessageBox::Warning,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok);
void setMessageBoxHook(MessageBoxFn fn); // empty restores the real box
// Makes the box at least as wide as its title needs in a title bar, so that the title shows
// whole (the real box of MessageBox does so).
void KeepTitleWhole(QMessageBox& box);
// Lets the box wrap a word too wide for it (a long path, a file name of 200 characters) between
// any two of its characters, so that the box keeps to the screen and no text is cut; the box's
// text itself stays as given (the real box of MessageBox does so).
void BreakLongRuns(QMessageBox& box);

// Every wait of the launcher (a pop-up menu, a modal dialog or file dialog, a message box, the
// design mode's drag) runs inside a WaitScope, which knows how to end it early. A close of the
// main window that arrives while waits run inside its own ends them and takes effect once they
// have returned: the code after each wait goes on with the windows and items it had.
class WaitScope {
public:
    // object: what waits (the menu, the dialog, the box); end: ends its loop as a cancel does.
    WaitScope(const QObject* object, std::function<void()> end);
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
    // Whether the wait was ended from outside (its answer is then a cancel).
    bool ended() const { return ended_; }

private:
    friend bool EndWaitsAbove(const QObject*, std::function<void()>);
    const QObject* object_;
    std::function<void()> end_;
    bool ended_ = false;
};
// Ends every wait that runs above owner's own (all of them when owner is not waiting itself), the
// innermost first, and calls `then` from the event loop once they have all returned; until then a
// new wait does not start and answers as cancelled. False, and `then` not called, when no wait
// runs above owner's.
bool EndWaitsAbove(const QObject* owner, std::function<void()> then);
// Whether waits are being ended: a wait asked for now answers at once as cancelled.
bool WaitsEnding();

// Runs a dialog modally; returns QDialog::Accepted or Rejected.
int RunModal(QDialog* dlg);
void setModalHook(std::function<int(QDialog*)> fn);

// Shows a pop-up menu at a global point; returns the chosen action or null.
QAction* ExecMenu(QMenu* menu, const QPoint& globalPos);
void setMenuHook(std::function<QAction*(QMenu*, const QPoint&)> fn);

// Opens a file, folder or URL with the desktop's program for it; false when nothing opened.
bool OpenWithDesktop(const QString& pathOrUrl);
void setDesktopOpenerHook(std::function<bool(const QString&)> fn);

// The pointer's position on the screen.
QPoint CursorPos();
void setCursorPosHook(std::function<QPoint()> fn);

// Hands a window drag to the window system.
bool StartSystemMove(QWindow* window);
void setSystemMoveHook(std::function<bool(QWindow*)> fn);

} // namespace kobrite
