/*
 * Draws the selection border, picks the mouse cursor and runs the drag that moves or resizes the
 * selected rectangle. Track hit-tests the starting point, then blocks in a nested event loop while
 * DragLoop, a filter on the whole application, rewrites m_rect at each mouse event. The geometry
 * itself comes from the snap functions; this code adds the events, the repainting and the undo.
 */
#include "launcher/ui/SnapTracker.h"

#include "launcher/ui/seams.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>

namespace kobrite {

int CSnapTracker::HitTest(QPoint p) const
{
    return snap::HitTest(m_rect, p, m_nHandleSize, m_bHandles);
}

void CSnapTracker::Draw(QPainter& p) const
{
    const int s = m_nHandleSize;
    const QRect outer = GetTrueRect();
    const QRect inner = m_rect.toQRect();
    p.save();
    // Clipping to the ring between the outer and inner rectangles keeps the hatching off the item
    // itself.
    p.setClipRegion(QRegion(outer).subtracted(QRegion(inner)));
    p.fillRect(outer, QBrush(Qt::black, Qt::BDiagPattern));
    p.restore();
    if (m_bHandles)
        for (int h = 0; h < 8; ++h)
            p.fillRect(snap::HandleRect(m_rect, h, s), Qt::black);
    (void)s;
}

// Opposite handles share a cursor: 0 to 3 are corners, 4 to 7 sides, 8 the body. Elsewhere shape
// stays unchanged.
bool CSnapTracker::CursorFor(QPoint p, Qt::CursorShape& shape) const
{
    const int h = HitTest(p);
    switch (h) {
    case 0: case 2: shape = Qt::SizeFDiagCursor; return true;
    case 1: case 3: shape = Qt::SizeBDiagCursor; return true;
    case 4: case 6: shape = Qt::SizeVerCursor; return true;
    case 5: case 7: shape = Qt::SizeHorCursor; return true;
    case 8: shape = Qt::SizeAllCursor; return true;
    default: return false;
    }
}

namespace {
// Follows the mouse until the left button comes up.
class DragLoop : public QObject {
public:
    DragLoop(CSnapTracker& t, QWidget* w, int handle, QPoint from)
        : t_(t), w_(w), handle_(handle), from_(from), start_(t.m_rect) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The release is handled like a move, so the last position counts too.
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The filter sees events sent to any widget, so the position is mapped from global
            // coordinates to the tracked window.
            const QPoint p = w_->mapFromGlobal(m->globalPosition().toPoint());
            const QRect old = t_.GetTrueRect();
            // Computed from the start rectangle and point each time, so grid rounding doesn't add
            // up over many moves.
            t_.m_rect = snap::DragRect(handle_, start_, from_, p, t_.m_nGridWidth, t_.m_nHandleSize);
            // The old border has to be repainted as well as the new one.
            w_->update(old.united(t_.GetTrueRect()));
            if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
                loop.quit();
            return true;
        }
        // No menu opens while the mouse is followed (a right button during the drag).
        if (e->type() == QEvent::ContextMenu)
            return true;
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            t_.m_rect = start_;
            w_->update();
            loop.quit();
            return true;
        }
        return false;
    }
    QEventLoop loop;

private:
    CSnapTracker& t_;
    QWidget* w_;
    int handle_;
    QPoint from_;
    snap::Rect start_;
};
} // namespace

bool CSnapTracker::Track(QWidget* window, QPoint point)
{
    const int h = HitTest(point);
    if (h < 0)
        return false;
    if (WaitsEnding())
        return false;
    const snap::Rect before = m_rect;
    DragLoop drag(*this, window, h, point);
    // Ended from outside (the window closes), the drag is undone as Esc undoes it.
    WaitScope wait(&drag.loop, [this, &drag, before] {
        // Restored before the loop quits, so the comparison at the end of Track reports no change.
        m_rect = before;
        drag.loop.quit();
    });
    window->grabMouse();
    qApp->installEventFilter(&drag);
    drag.loop.exec();
    qApp->removeEventFilter(&drag);
    window->releaseMouse();
    return !(m_rect == before);
}

} // namespace kobrite
