#pragma once
// The chart as a widget: paints the chart's cached image and its overlays, forwards mouse
// events and accepts text dropped from the text-label tool.
#include "platform/chart/chart2d.h"

#include <QWidget>

namespace chart {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(int index = 0, QWidget* parent = nullptr);
    Chart2D& chart() { return chart_; }
    const Chart2D& chart() const { return chart_; }

    static int buttonCode(Qt::MouseButton b);
    static int buttonsCode(Qt::MouseButtons b);
    static int modifierCode(Qt::KeyboardModifiers m);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    Chart2D chart_;
};

} // namespace chart
