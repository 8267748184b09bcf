#pragma once
// Windows kept where a user can reach them: inside the available area of a screen (no taskbar or
// panel over them) with the title bar visible, whatever the stored placement or the scale says.
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace etc {

// The client rectangle moved (and shrunk where it is larger) so that the window, with a frame of
// `frame` around it, lies inside `area`.
QRect FitClientInside(const QRect& client, const QMargins& frame, const QRect& area);
// The frame around a window's client area: the real one once the window is shown, else the
// title bar and borders the style expects.
QMargins WindowFrameMargins(const QWidget* w);
// The available area of the screen that holds most of `client` (the primary one when none does).
QRect AvailableAreaFor(const QRect& client);
// Moves and, when needed, shrinks the window so that it lies inside its screen's available area.
void KeepOnScreen(QWidget* w);
// Every time the window shows, once the desktop has framed it (or after a few tries without a
// frame), KeepOnScreen: a window the desktop places partly off the screen comes back whole.
void KeepOnScreenWhenShown(QWidget* w);
// The frame position of new window number `n` (1, 2, ...) in a cascade from the top left corner
// of the area: each one a title bar lower and to the right of the one before.
QPoint CascadePosition(int n, const QWidget* w, const QRect& area);
// A window about to open where a shown window of its kind (the same object name) stands, or with
// no place of its own while one is shown, opens a title bar lower and to the right of it (of the
// last of them), as the trend windows cascade, and within the available area.
void StepAsideFromTwins(QWidget* w);
// True when some part of the rectangle lies in a screen's available area.
bool OnAnyScreen(const QRect& client);

} // namespace etc
