#pragma once
// The widgets of a window's time axis: the time scroll bar scrGraph, the vertical bar VScroll1
// of the swapped display and the zoom-back and zoom-reset commands. They mirror the window's
// TimeAxisState after every SetDataRange and SetZoom, and hand the user's moves to TimeRange.
#include "trend/interaction/timerange.h"

#include <QObject>
#include <QPointer>

class QAction;
class QScrollBar;
class QWidget;

namespace trend {

class TimeAxisControls : public QObject {
    Q_OBJECT
public:
    // Any widget may be null. The vertical bar shows the end of the data at its top. With
    // runCommands false the two actions only follow the level (a dispatcher runs them).
    TimeAxisControls(TimeRange& range, QScrollBar* scrGraph, QScrollBar* vScroll1, QAction* zoomBack,
                     QAction* zoomReset, QObject* parent = nullptr, bool runCommands = true);

    // Copies the state to the widgets without raising their change events.
    void sync();
    // Twips per pixel of the screen, to turn the bars' placement into pixels.
    void setTwipsPerPixel(double x, double y);

    // The hook a window gives to TimeRangeHooks::ControlsChanged.
    std::function<void()> syncHook();

private:
    void copyBar(QScrollBar* w, const ScrollBarState& s, bool vertical);

    TimeRange& range_;
    QPointer<QScrollBar> h_, v_;
    QPointer<QAction> back_, reset_;
    double tppX_ = 15, tppY_ = 15;
};

} // namespace trend
