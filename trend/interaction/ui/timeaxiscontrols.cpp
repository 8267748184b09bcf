/*
 * Keeps the scroll bars and zoom commands of a time axis in step with its state. User moves go
 * from the widgets to TimeRange; sync carries the resulting state back with signals blocked, so
 * that an update does not come in again as a user's move.
 */
#include "trend/interaction/ui/timeaxiscontrols.h"

#include <QAction>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace trend {

TimeAxisControls::TimeAxisControls(TimeRange& range, QScrollBar* scrGraph, QScrollBar* vScroll1, QAction* zoomBack,
                                   QAction* zoomReset, QObject* parent, bool runCommands)
    : QObject(parent), range_(range), h_(scrGraph), v_(vScroll1), back_(zoomBack), reset_(zoomReset)
{
    if (h_) {
        h_->setOrientation(Qt::Horizontal);
        // Change events (a click, a key) and scroll events (the dragged thumb) alike.
        connect(h_, &QScrollBar::valueChanged, this, [this](int v) { range_.TimeScrollChanged(v); });
    }
    if (v_) {
        v_->setOrientation(Qt::Vertical);
        // Puts the lowest value at the bottom, and turns the keys and wheel round to match.
        v_->setInvertedAppearance(true);
        v_->setInvertedControls(true);
        connect(v_, &QScrollBar::valueChanged, this, [this](int v) { range_.VerticalScrollChanged(v); });
    }
    if (back_ && runCommands)
        connect(back_, &QAction::triggered, this, [this] { range_.ZoomBack(); });
    if (reset_ && runCommands)
        connect(reset_, &QAction::triggered, this, [this] { range_.ZoomReset(); });
}

void TimeAxisControls::setTwipsPerPixel(double x, double y)
{
    // A scale of zero or less falls back to 15, as copyBar divides by it.
    tppX_ = x > 0 ? x : 15;
    tppY_ = y > 0 ? y : 15;
}

std::function<void()> TimeAxisControls::syncHook()
{
    // The hook may outlive this object; the guarded pointer then makes it do nothing.
    QPointer<TimeAxisControls> self(this);
    return [self] {
        if (self)
            self->sync();
    };
}

void TimeAxisControls::copyBar(QScrollBar* w, const ScrollBarState& s, bool vertical)
{
    if (!w)
        return;
    const QSignalBlocker block(w);
    // The vertical bar counts from its Max (the time bar's Min) at the bottom to its Min at the top.
    const int lo = vertical ? s.Max : s.Min;
    // A vertical state with Min 500 and Max 1 gives the range 1 to 500.
    const int hi = std::max<int>(lo, vertical ? s.Min : s.Max);
    w->setRange(lo, hi);
    w->setPageStep(std::max<int>(1, s.LargeChange));
    w->setSingleStep(std::max<int>(1, s.SmallChange));
    // Set after the range, because Qt clamps a value to the range in force.
    w->setValue(s.Value);
    if (s.Width > 0 && s.Height > 0)
        w->setGeometry(int(std::nearbyint(s.Left / tppX_)), int(std::nearbyint(s.Top / tppY_)),
                       int(std::nearbyint(s.Width / tppX_)), int(std::nearbyint(s.Height / tppY_)));
    w->setVisible(s.Visible);
}

void TimeAxisControls::sync()
{
    const TimeAxisState& st = range_.state();
    copyBar(h_, st.scrGraph, false);
    copyBar(v_, st.VScroll1, true);
    if (back_)
        back_->setEnabled(st.ZoomBackEnabled);
    if (reset_)
        reset_->setEnabled(st.ZoomResetEnabled);
}

} // namespace trend
