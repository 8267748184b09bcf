#pragma once
// The window manager's close of the launcher's window while one of its dialogs runs. Qt drops a
// close of a window that a modal dialog blocks; on X11 the launcher takes it before Qt does and
// closes the window itself, which ends the dialogs first and then the launcher, as any close from
// outside does.
#include <QAbstractNativeEventFilter>
#include <memory>

class QWidget;

namespace kobrite {

// Takes the window manager's closes of `window` while a dialog blocks it, for as long as the
// returned filter lives; null where the window system is not X11.
std::unique_ptr<QAbstractNativeEventFilter> TakeBlockedCloses(QWidget* window);

} // namespace kobrite
