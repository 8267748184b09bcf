/*
 * Works out how a rectangle changes while one of its numbered handles is dragged. HitTest turns a
 * point into a handle number, and DragRect takes that number, moves the matching edges, snaps them
 * through AdjustRect and then enforces the minimum size. HandleRect places the squares that
 * HitTest probes, and TrueRect gives the area covering rectangle and squares together. No state is
 * kept between calls: a drag is computed from its starting rectangle and the pointer's total
 * travel.
 */
#include "launcher/core/snap.h"

#include <algorithm>

namespace kobrite::snap {

// With grid 10 and threshold 6, 25 gives 20 and 27 gives 30. Division truncates toward zero, so
// with a positive threshold -17 gives -10. The grid must not be 0; AdjustRect replaces one below 1
// before calling.
int SnapValue(int v, int grid, int threshold)
{
    // Truncating division, the remainder with the sign of v.
    return (v % grid >= threshold) ? grid * (v / grid + 1) : grid * (v / grid);
}

Rect AdjustRect(int handle, Rect r, int grid, int handleSize)
{
    if (grid < 1)
        grid = 10;
    const int half = handleSize / 2;
    // Left and top edges need a larger remainder to go up than right and bottom ones. Grid 10 and
    // handle size 6 give 6 and 3, so a left edge at 25 snaps to 20 but a right edge at 25 snaps to
    // 30.
    const int tl = (grid + half) / 2;
    const int tr = (grid - half) / 2;
    if (handle == 0 || handle == 3 || handle == 7 || handle == 8) {
        const int l = SnapValue(r.L, grid, tl);
        // A move shifts the far edge by the same snap distance, which must be taken before r.L is
        // overwritten: L 27, R 64 becomes L 30, R 67.
        if (handle == 8)
            r.R += l - r.L;
        r.L = l;
    }
    if (handle == 0 || handle == 1 || handle == 4 || handle == 8) {
        const int t = SnapValue(r.T, grid, tl);
        if (handle == 8)
            r.B += t - r.T;
        r.T = t;
    }
    if (handle == 1 || handle == 2 || handle == 5)
        r.R = SnapValue(r.R, grid, tr);
    if (handle == 2 || handle == 3 || handle == 6)
        r.B = SnapValue(r.B, grid, tr);
    return r;
}

namespace {
bool movesLeft(int h) { return h == 0 || h == 3 || h == 7; }
bool movesTop(int h) { return h == 0 || h == 1 || h == 4; }
bool movesRight(int h) { return h == 1 || h == 2 || h == 5; }
bool movesBottom(int h) { return h == 2 || h == 3 || h == 6; }
} // namespace

Rect DragRect(int handle, const Rect& start, QPoint from, QPoint to, int grid, int handleSize)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    Rect r = start;
    if (handle == kHitMiddle) {
        r = {start.L + dx, start.T + dy, start.R + dx, start.B + dy};
    } else {
        if (movesLeft(handle)) r.L += dx;
        if (movesRight(handle)) r.R += dx;
        if (movesTop(handle)) r.T += dy;
        if (movesBottom(handle)) r.B += dy;
    }
    r = AdjustRect(handle, r, grid, handleSize);
    // Never smaller than the minimum; the dragged edge gives way, the rectangle never turns over.
    if (r.R - r.L < kMinSize) {
        // This follows the snap because snapping can itself bring two edges together. The
        // corrected edge may lie off the grid: a left edge snapped onto R = 20 is put back to 12.
        if (movesLeft(handle)) r.L = r.R - kMinSize;
        else r.R = r.L + kMinSize;
    }
    if (r.B - r.T < kMinSize) {
        if (movesTop(handle)) r.T = r.B - kMinSize;
        else r.B = r.T + kMinSize;
    }
    return r;
}

QRect HandleRect(const Rect& r, int handle, int s)
{
    const int mx = (r.L + r.R) / 2 - s / 2;
    const int my = (r.T + r.B) / 2 - s / 2;
    switch (handle) {
    case 0: return QRect(r.L - s, r.T - s, s, s);
    case 1: return QRect(r.R, r.T - s, s, s);
    case 2: return QRect(r.R, r.B, s, s);
    case 3: return QRect(r.L - s, r.B, s, s);
    case 4: return QRect(mx, r.T - s, s, s);
    case 5: return QRect(r.R, my, s, s);
    case 6: return QRect(mx, r.B, s, s);
    case 7: return QRect(r.L - s, my, s, s);
    default: return QRect();
    }
}

int HitTest(const Rect& r, QPoint p, int s, bool withHandles)
{
    // The handle squares lie within the border area tested below, so they must be tried first or
    // they would be reported as the middle.
    if (withHandles)
        for (int h = 0; h < 8; ++h)
            if (HandleRect(r, h, s).contains(p))
                return h;
    const QRect withBorder(r.L - s, r.T - s, r.R - r.L + 2 * s, r.B - r.T + 2 * s);
    return withBorder.contains(p) ? kHitMiddle : kHitNothing;
}

QRect TrueRect(const Rect& r, int s)
{
    return QRect(r.L - s, r.T - s, r.R - r.L + 2 * s, r.B - r.T + 2 * s);
}

} // namespace kobrite::snap
