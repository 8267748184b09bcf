#pragma once
// The time axis of a trend window: its visible range, zoom history and time labels bound to the
// window's trend chart, time scroll bars and zoom buttons. Made on first use as a child of the
// window; frmScrollTime's members SetDataRange, SetZoom, X_AxisSet, ZoomBack, ZoomReset and
// ZoomToDisplayRange reach it.
#include "trend/interaction/ui/timeaxiscontrols.h"

#include <QObject>
#include <memory>

class frmScrollTime;
struct TrendWindowData;

namespace trend {

class TimeAxisWindow : public QObject {
    Q_OBJECT
public:
    explicit TimeAxisWindow(frmScrollTime& f);
    TimeRange& range() { return *range_; }
    TimeAxisControls& controls() { return *controls_; }

private:
    frmScrollTime& f_;
    std::unique_ptr<TimeRange> range_;
    std::unique_ptr<TimeAxisControls> controls_;
};

// The time axis of window f, made on first use.
TimeAxisWindow& TimeAxisOf(frmScrollTime& f);

// The window's own step that puts the Y range of a zoom level (ApplyZoomYRange: Y axis, scale
// labels, cursor lines). While it is empty the time axis sets the Y axis alone.
std::function<void(frmScrollTime&, double a, double b, int level)>& ApplyZoomYRangeStep();

// What the window's tables give the time axis.
TimeWindowInputs TimeInputsOf(const TrendWindowData& d);

} // namespace trend
