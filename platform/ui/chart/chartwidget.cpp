/*
 * Joins a Chart2D to Qt's event system. Input events become small integer codes and whole-pixel
 * positions before they reach the chart, which answers through signals, not return values. Those
 * signals only schedule an update, so several changes in one pass of the event loop can end in a
 * single paintEvent. The chart learns its size from the constructor and from each resize.
 */
#include "platform/ui/chart/chartwidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace chart {

ChartWidget::ChartWidget(int index, QWidget* parent) : QWidget(parent), chart_(index)
{
    setAcceptDrops(true);
    // Without tracking, Qt sends moves only while a button is held, and the chart would miss plain
    // hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    chart_.setSize(size());
    connect(&chart_, &Chart2D::repaintNeeded, this, qOverload<>(&QWidget::update));
    connect(&chart_, &Chart2D::overlayChanged, this, qOverload<>(&QWidget::update));
}

int ChartWidget::buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The codes are single bits, so held buttons add up: left and middle together give 1 | 4 = 5, none
// gives 0.
int ChartWidget::buttonsCode(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int ChartWidget::modifierCode(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A paint while the chart holds its redrawing (events let through by a long change) shows
    // the last image; the change draws once when it ends.
    p.drawImage(0, 0, chart_.heldImage());
    chart_.paintOverlays(p);
}

void ChartWidget::resizeEvent(QResizeEvent*)
{
    chart_.setSize(size());
}

void ChartWidget::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    chart_.mousePress(buttonCode(e->button()), modifierCode(e->modifiers()), pt.x(), pt.y());
}

void ChartWidget::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    chart_.mouseMove(buttonsCode(e->buttons()), modifierCode(e->modifiers()), pt.x(), pt.y());
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    chart_.mouseRelease(buttonCode(e->button()), modifierCode(e->modifiers()), pt.x(), pt.y());
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    chart_.mouseDoubleClick(buttonCode(e->button()), modifierCode(e->modifiers()), pt.x(), pt.y());
}

void ChartWidget::leaveEvent(QEvent* e)
{
    chart_.mouseLeave();
    QWidget::leaveEvent(e);
}

void ChartWidget::keyPressEvent(QKeyEvent* e)
{
    // Window key codes: Escape is 27 as the action maps store it.
    const int key = e->key() == Qt::Key_Escape ? 27 : e->key() < 0x100 ? e->key() : 0;
    // Qt's special keys lie above 0xFF, so all but Escape become 0 and stop here; Key_A goes on as
    // 65, with or without Shift.
    if (key)
        chart_.keyPress(key, modifierCode(e->modifiers()));
    // The base class ignores the event, so the parent widget gets the key even after the chart has
    // had it.
    QWidget::keyPressEvent(e);
}

void ChartWidget::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(DropPayload::mimeType()))
        e->acceptProposedAction();
}

void ChartWidget::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(DropPayload::mimeType()))
        e->acceptProposedAction();
}

void ChartWidget::dropEvent(QDropEvent* e)
{
    DropPayload payload;
    // Data that doesn't parse leaves before the action is accepted, and the chart sees no drop.
    if (!DropPayload::fromBytes(e->mimeData()->data(DropPayload::mimeType()), payload))
        return;
    e->acceptProposedAction();
    const QPoint pt = e->position().toPoint();
    chart_.drop(payload, pt.x(), pt.y());
}

} // namespace chart
