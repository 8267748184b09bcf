#pragma once
// The window manager's close of a program's main window while one of its dialogs runs. Qt drops
// a close of a window that a modal dialog blocks; on X11 the program takes it before Qt does and
// closes the window itself, whose close ends the dialogs first and then the program, as any close
// from outside does.
#include <QAbstractNativeEventFilter>
#include <memory>

class QWidget;

namespace qtkit {

// Takes the window manager's closes of `window` while a dialog blocks it, for as long as the
// returned filter lives; null where the window system is not X11.
std::unique_ptr<QAbstractNativeEventFilter> TakeBlockedCloses(QWidget* window);

} // namespace qtkit
