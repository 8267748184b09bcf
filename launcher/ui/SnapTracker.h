#pragma once
// The selection of design mode: a hatched border with handles outside the selected item, dragged
// with the mouse held, snapping to the design grid.
#include "launcher/core/snap.h"

#include <QPointer>
#include <QWidget>

class QPainter;

namespace kobrite {

class CSnapTracker {
public:
    int m_nGridWidth = 10;
    QPointer<QWidget> m_pSelected;
    QPointer<QWidget> m_pClickedItem;
    snap::Rect m_rect{-10, -10, -10, -10}; // off the window: nothing selected
    bool m_bHandles = true;                // false: hatched border only (image buttons)
    int m_nHandleSize = 4;

    int HitTest(QPoint p) const;
    QRect GetTrueRect() const { return snap::TrueRect(m_rect, m_nHandleSize); }
    void Draw(QPainter& p) const;
    // Runs the drag from point on window until the button is released (the mouse grabbed);
    // true when the rectangle changed.
    bool Track(QWidget* window, QPoint point);
    // The cursor for a point; false when the tracker has none there.
    bool CursorFor(QPoint p, Qt::CursorShape& shape) const;
    void Clear() { m_rect = {-10, -10, -10, -10}; }
};

} // namespace kobrite
