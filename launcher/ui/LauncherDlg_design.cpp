// Design mode: the grid, the selection of items with the tracker, and moving and sizing them.
#include "launcher/ui/LauncherDlg.h"

#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace kobrite {

void CLauncherDlg::OnDesignMode()
{
    m_bDesignMode = !m_bDesignMode;
    if (m_movieWnd) {
        m_movieWnd->ShowPlayer(!m_bDesignMode);
        m_movieWnd->UpdateCursor();
    }
    update();
}

void CLauncherDlg::DrawGrid(QPainter& p, const QRect& u) const
{
    const int g = m_tracker.m_nGridWidth > 0 ? m_tracker.m_nGridWidth : 10;
    const int left = u.left(), top = u.top();
    const int nx = u.width() / g + 1;
    const int ny = u.height() / g + 1;
    const int x0 = left - left % g;
    const int y0 = top - top % g;
    p.setPen(ColorFromRef(m_crGrid));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            p.drawPoint(x0 + i * g, y0 + j * g);
}

void CLauncherDlg::ClearSelection()
{
    update(m_tracker.GetTrueRect());
    m_tracker.Clear();
    m_tracker.m_pSelected = nullptr;
    m_tracker.m_pClickedItem = nullptr;
}

void CLauncherDlg::SelectItem(QWidget* item, QPoint itemPoint)
{
    const QPoint p = item->mapTo(this, itemPoint);
    m_tracker.m_pSelected = item;
    m_tracker.m_pClickedItem = item;
    OnLButtonDown(p);
}

void CLauncherDlg::OnLButtonDown(QPoint point)
{
    if (!m_bDesignMode)
        return;
    CSnapTracker& t = m_tracker;
    if (!t.m_pClickedItem && t.HitTest(point) < 0) {
        update(t.GetTrueRect());
        t.Clear();
        t.m_pSelected = nullptr;
    }
    if (!t.m_pSelected)
        return;
    update(t.GetTrueRect());
    t.Clear();
    // The item may go while the tracker follows the mouse (its own loop runs every event):
    // it is looked at again only when it is still there.
    QPointer<QWidget> item = t.m_pSelected;
    t.m_rect = snap::Rect::from(item->geometry());
    // An image button takes the size of its picture: it can only be moved.
    t.m_bHandles = qobject_cast<CMyBmpButton*>(item.data()) == nullptr;
    update(t.GetTrueRect());
    item->setFocus();
    if (t.HitTest(point) >= 0) {
        const QRect old = t.GetTrueRect();
        const bool moved = t.Track(this, point);
        if (!item) {
            ClearSelection();
            return;
        }
        if (moved) {
            if (auto* b = qobject_cast<CMyBmpButton*>(item.data()))
                b->move(t.m_rect.L, t.m_rect.T);
            else
                item->setGeometry(t.m_rect.toQRect());
            update(old);
            update(t.GetTrueRect());
        }
    }
    t.m_pClickedItem = nullptr;
}

void CLauncherDlg::mouseMoveEvent(QMouseEvent* e)
{
    Qt::CursorShape shape;
    if (m_bDesignMode && m_tracker.m_pSelected && m_tracker.CursorFor(e->position().toPoint(), shape))
        setCursor(shape);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(e);
}

} // namespace kobrite
