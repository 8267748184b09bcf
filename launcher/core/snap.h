#pragma once
// The geometry of the design tracker: its handles, what lies under a point, how a drag changes
// the rectangle, and the snapping to the design grid. No widgets; the tracker in the window uses it.
#include <QPoint>
#include <QRect>

namespace kobrite::snap {

// Handle numbers: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right,
// 6 bottom, 7 left, 8 middle (move); -1 nothing.
constexpr int kHitNothing = -1;
constexpr int kHitMiddle = 8;
constexpr int kMinSize = 8;

// Platform rectangles here: right and bottom one past the last pixel.
struct Rect {
    int L, T, R, B;
    bool operator==(const Rect&) const = default;
    QRect toQRect() const { return QRect(L, T, R - L, B - T); }
    static Rect from(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

// The snapped value of v: up to the next grid line from threshold t on, else down.
int SnapValue(int v, int grid, int threshold);
// Snaps the edges that the handle moves; handle 8 keeps the size.
Rect AdjustRect(int handle, Rect r, int grid, int handleSize);
// The rectangle after dragging handle from start to now, snapped and held at the minimum size.
Rect DragRect(int handle, const Rect& start, QPoint from, QPoint to, int grid, int handleSize);
// The square of a handle, outside the rectangle.
QRect HandleRect(const Rect& r, int handle, int handleSize);
// With handles: 0..7 on a handle, 8 on the border or inside; without: 8 or nothing.
int HitTest(const Rect& r, QPoint p, int handleSize, bool withHandles);
// What the tracker paints: the rectangle with its border and handles.
QRect TrueRect(const Rect& r, int handleSize);

} // namespace kobrite::snap
