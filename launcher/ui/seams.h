#pragma once
// The launcher's seams to the outside: message boxes, modal dialogs, pop-up menus, the desktop
// opener, the pointer position and the window move. Tests replace them so nothing blocks or
// leaves the process; the launcher shares none of them with any other program.
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <functional>

class QAction;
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
