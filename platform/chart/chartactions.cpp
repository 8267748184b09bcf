// Action maps and the built-in interactive actions (move, scale, rotate, zoom drag, reset),
// keyboard input, kept appearance settings, and taking over another chart's state.
#include "platform/chart/chart2d.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Modifier word of the maps: 1 left button held, 2 right, 4 Shift, 8 Ctrl, 16 middle.
int keyFlags(int modifiers) { return (modifiers & 1 ? 4 : 0) | (modifiers & 2 ? 8 : 0); }
// These bits share no value with those of keyFlags(), so the two results can be combined with OR:
// the left button held with Ctrl gives 1 + 8 = 9.
int buttonFlags(int buttons) { return (buttons & 1 ? 1 : 0) | (buttons & 2 ? 2 : 0) | (buttons & 4 ? 16 : 0); }

} // namespace

// The new entry goes to the end and replaces nothing. actionFor() takes the first match, so to
// change a mapping the old one has to be removed first.
void Chart2D::addActionMap(int message, int modifier, int key, int action)
{
    actionMaps_.push_back({message, modifier, key, action});
}

void Chart2D::removeActionMap(int message, int modifier, int key)
{
    // Erases duplicates as well, so an entry hidden behind an earlier one cannot come to life
    // afterwards.
    std::erase_if(actionMaps_, [&](const ActionMap& m) {
        return m.message == message && m.modifier == modifier && m.key == key;
    });
}

void Chart2D::removeAllActionMaps() { actionMaps_.clear(); }

// The modifier word must match exactly: a map for 1 is not found while Shift is held too, which
// asks for 5. Zero means that nothing is mapped.
int Chart2D::actionFor(int message, int modifier, int key) const
{
    for (const ActionMap& m : actionMaps_)
        if (m.message == message && m.modifier == modifier && m.key == key)
            return m.action;
    return 0;
}

void Chart2D::runMapped(int message, int modifier, int key, int x, int y)
{
    if (const int a = actionFor(message, modifier, key)) {
        // Noted even if callAction() then finds nothing to do; mouseRelease() reads it to hold
        // back the click.
        actionTouched_ = true;
        callAction(a, x, y);
    }
}

void Chart2D::saveUntransformed()
{
    // The first gesture since the last reset saves the view, later ones leave it alone, so
    // ActReset goes back past a whole chain of moves and zooms.
    if (untransformed_)
        return;
    std::array<AxisView, 3> v;
    // Keeps the stored settings rather than the effective limits.
    for (int i = 0; i < 3; ++i)
        v[i] = {axes_[i]->min_, axes_[i]->max_};
    untransformed_ = v;
}

void Chart2D::callAction(int action, int x, int y)
{
    layout();
    const QPoint at(x, y);
    // New ranges of X and Y from two data corners.
    auto setRanges = [&](double x1, double y1, double x2, double y2, bool withX) {
        ChartBatch b(*this);
        if (withX) {
            // The corners can arrive in either order, so the smaller value becomes the minimum.
            axes_[0]->setMin(std::min(x1, x2));
            axes_[0]->setMax(std::max(x1, x2));
        }
        axes_[1]->setMin(std::min(y1, y2));
        axes_[1]->setMax(std::max(y1, y2));
    };
    // The view with the plot's corners moved to p1 and p2 (pixels).
    auto viewTo = [&](QPointF p1, QPointF p2) {
        double x1, y1, x2, y2;
        // One infinite or NaN value makes the sum non-finite, so a single test covers four
        // numbers. Equal corners would give an empty range; in these cases the view stays as it
        // is.
        if (pixelToData(p1.x(), p1.y(), x1, y1) && pixelToData(p2.x(), p2.y(), x2, y2) &&
            std::isfinite(x1 + y1 + x2 + y2) && x1 != x2 && y1 != y2)
            setRanges(x1, y1, x2, y2, true);
    };
    const QRectF pr = plotRect_;
    switch (action) {
    case ActModifyStart:
        saveUntransformed();
        actionRunning_ = true;
        actionStart_ = actionLast_ = at;
        emit modifyStart(index_);
        break;
    case ActModifyEnd:
        if (!actionRunning_)
            break;
        // Cleared before the signal, so a slot that calls callAction() no longer finds the gesture
        // running.
        actionRunning_ = false;
        emit modifyEnd(index_);
        break;
    case ActTranslate:
        if (actionRunning_ && chartType_ != Polar) {
            // The corners move against the drag so that the contents follow the pointer. With a
            // linear X of 0 to 100 over 200 pixels, dragging 10 pixels right gives -5 to 95.
            const QPointF d = at - actionLast_;
            viewTo(pr.bottomLeft() - d, pr.topRight() - d);
        }
        // Moves forward even when nothing was changed, so the next step measures from this
        // position and not from an old one.
        actionLast_ = at;
        break;
    case ActScale:
        if (actionRunning_ && chartType_ != Polar) {
            // Dragging up enlarges the contents, down shrinks them.
            const double f = std::exp((at.y() - actionLast_.y()) / 100.0);
            // Both corners keep their direction from the centre and change their distance by f.
            // Dragging up 100 pixels gives f = exp(-1), about 0.37, so a linear axis then shows
            // about 37 percent of its former range.
            const QPointF c = pr.center();
            viewTo(c + (pr.bottomLeft() - c) * f, c + (pr.topRight() - c) * f);
        }
        actionLast_ = at;
        break;
    case ActRotate:
        if (actionRunning_) {
            View3D v = view3D_;
            // One pixel turns the view by one degree. The angles are limited here because
            // setView3D() limits the depth alone.
            v.rotation = std::clamp(v.rotation + (at.x() - actionLast_.x()), -180, 180);
            v.elevation = std::clamp(v.elevation + (actionLast_.y() - at.y()), -90, 90);
            setView3D(v);
        }
        actionLast_ = at;
        break;
    case ActZoomStart:
        saveUntransformed();
        actionRunning_ = true;
        actionStart_ = actionLast_ = at;
        setBand(QRect(at, at));
        emit modifyStart(index_);
        break;
    case ActZoomUpdate:
        if (actionRunning_) {
            actionLast_ = at;
            setBand(QRect(actionStart_, at).normalized());
        }
        break;
    case ActZoomEnd:
    case ActZoomAxisEnd: {
        if (!actionRunning_)
            break;
        const QRect r = QRect(actionStart_, at).normalized();
        clearBand();
        // QRect counts both corner pixels, so a press and release on one spot is 1 by 1 and leaves
        // the ranges alone.
        if (r.width() >= 2 && r.height() >= 2) {
            if (chartType_ == Polar) {
                // The circle shows the radii the band reaches.
                double hi = -Hole, ax, ay;
                for (const QPoint& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                    if (pixelToData(c.x(), c.y(), ax, ay))
                        hi = std::max(hi, ay);
                // The minimum radius is not changed, so a new maximum is accepted only above it.
                if (hi > axes_[1]->effMin_)
                    axes_[1]->setMax(hi);
            } else {
                double x1, y1, x2, y2;
                pixelToData(r.left(), r.bottom(), x1, y1);
                pixelToData(r.right(), r.top(), x2, y2);
                if (x1 != x2 && y1 != y2)
                    setRanges(x1, y1, x2, y2, true);
            }
        }
        actionRunning_ = false;
        emit modifyEnd(index_);
        break;
    }
    case ActZoomCancel:
        if (!actionRunning_)
            break;
        // The band was drawn without changing a range, so removing it is enough. modifyEnd still
        // follows, to close the modifyStart sent by ActZoomStart.
        clearBand();
        actionRunning_ = false;
        emit modifyEnd(index_);
        break;
    case ActReset: {
        bool restored = false;
        if (untransformed_) {
            ChartBatch b(*this);
            for (int i = 0; i < 3; ++i) {
                // Written straight into the fields, past the setters, which is why touch() is
                // called by hand below.
                axes_[i]->min_ = (*untransformed_)[i].mn;
                axes_[i]->max_ = (*untransformed_)[i].mx;
            }
            untransformed_.reset();
            touch(DirtyData);
            restored = true;
        }
        // Depth is kept and both angles go to zero, even if no ranges were saved; viewReset is
        // sent only when ranges came back.
        setView3D({view3D_.depth, 0, 0});
        if (restored)
            emit viewReset(index_);
        break;
    }
    default:
        break;
    }
}

// Mapped actions run first; the events follow. A press that started a mapped action gives no
// click, and drops are ignored while an action runs.
void Chart2D::mousePress(int button, int modifiers, int x, int y)
{
    pressButton_ = button;
    buttonsDown_ |= button;
    // Has to come before runMapped(), which sets it again when this press is mapped.
    actionTouched_ = false;
    if (button == 1)
        runMapped(MsgLeftDown, keyFlags(modifiers), 0, x, y);
    emit mouseDown(index_, button, modifiers, x, y);
}

void Chart2D::mouseMove(int buttons, int modifiers, int x, int y)
{
    // Takes the caller's full button state, which replaces what presses and releases had added up.
    buttonsDown_ = buttons;
    // A move is looked up with the held buttons, a press or release with the keys alone. Dragging
    // with left and Shift is therefore mapped under 1 + 4 = 5.
    runMapped(MsgMouseMove, buttonFlags(buttons) | keyFlags(modifiers), 0, x, y);
    emit mouseMoved(index_, buttons, modifiers, x, y);
}

void Chart2D::mouseRelease(int button, int modifiers, int x, int y)
{
    buttonsDown_ &= ~button;
    if (button == 1)
        runMapped(MsgLeftUp, keyFlags(modifiers), 0, x, y);
    // Worked out after the mapped action, so a mapped release suppresses the click too, and before
    // pressButton_ is cleared.
    const bool click = pressButton_ == button && button == 1 && !actionTouched_;
    pressButton_ = 0;
    emit mouseUp(index_, button, modifiers, x, y);
    if (click)
        emit clicked(index_);
}

void Chart2D::mouseLeave() { emit mouseLeft(index_); }

void Chart2D::keyPress(int key, int modifiers)
{
    // A key brings no position, so the action gets the last one an action saw; a mapped
    // ActTranslate then moves by nothing.
    runMapped(MsgKeyDown, buttonFlags(buttonsDown_) | keyFlags(modifiers), key, actionLast_.x(), actionLast_.y());
}

void Chart2D::setView3D(const View3D& v)
{
    const View3D n{std::clamp(v.depth, 0, 100), v.elevation, v.rotation};
    // Compared after limiting, so a depth of 120 on a chart already at 100 causes no redraw.
    if (n == view3D_)
        return;
    view3D_ = n;
    touch(DirtyImage);
}

void Chart2D::setBackgroundImage(const BackgroundImage& b)
{
    if (b == background_)
        return;
    background_ = b;
    touch(DirtyImage);
}

namespace {
constexpr int kPictureSymbolLimitMb = 8;
// Guards the three variables below, which all charts share.
QMutex pictureLock;
QString pictureFile;
QImage pictureImage;
bool pictureLoaded = false;
} // namespace

void Chart2D::setPictureSymbolFile(const QString& path)
{
    QMutexLocker l(&pictureLock);
    pictureFile = path;
    // The file is read at the next pictureSymbol() call, and setting the same path again forces a
    // new read. No chart is marked for redrawing here.
    pictureLoaded = false;
}

QImage Chart2D::pictureSymbol()
{
    QMutexLocker l(&pictureLock);
    if (!pictureLoaded) {
        const QString f = pictureFile.isEmpty() && QCoreApplication::instance()
                              ? QCoreApplication::applicationDirPath() + QStringLiteral("/image.bmp")
                              : pictureFile;
        // Read once; an unreadable file, or one that would take more than a small symbol's
        // memory to decode, gives no picture (the symbol is then not drawn).
        pictureImage = QImage();
        if (!f.isEmpty()) {
            QImageReader reader(f);
            reader.setAllocationLimit(kPictureSymbolLimitMb);
            pictureImage = reader.read();
        }
        // Set after a failure as well, so a bad file is not tried again until a path is set.
        pictureLoaded = true;
    }
    return pictureImage;
}

// Series and labels are moved out of o, the other settings are copied. Whatever holds an owner
// pointer must be pointed at this chart afterwards, or its changes would be reported to o.
void Chart2D::adoptState(Chart2D& o)
{
    ChartBatch b(*this);
    chartType_ = o.chartType_;
    layoutKind_ = o.layoutKind_;
    series_ = std::move(o.series_);
    for (auto& s : series_)
        s->owner_ = this;
    // The contents are assigned and the axis objects stay, so pointers to this chart's axes remain
    // valid.
    for (int i = 0; i < 3; ++i) {
        *axes_[i] = *o.axes_[i];
        axes_[i]->owner_ = this;
    }
    swapped_ = o.swapped_;
    barOverlap_ = o.barOverlap_;
    barWidth_ = o.barWidth_;
    borderWidth_ = o.borderWidth_;
    std::copy(std::begin(o.insets_), std::end(o.insets_), std::begin(insets_));
    controlBg_ = o.controlBg_;
    areaBg_ = o.areaBg_;
    areaFg_ = o.areaFg_;
    plotBg_ = o.plotBg_;
    visible_ = o.visible_;
    header_ = o.header_;
    footer_ = o.footer_;
    legend_ = o.legend_;
    markerX_ = o.markerX_;
    markerY_ = o.markerY_;
    for (ChartPart* p : std::initializer_list<ChartPart*>{&header_, &footer_, &legend_, &markerX_, &markerY_})
        p->owner_ = this;
    // Label numbers start at 1, so the size names the last label.
    while (!labels_.empty())
        removeLabel(int(labels_.size())); // releases any batch a label still holds
    labels_ = std::move(o.labels_);
    for (auto& l : labels_) {
        l->owner_ = this;
        // A batch counted on a label belonged to the old chart and must not be released on this
        // one.
        l->batch_ = 0;
    }
    actionMaps_ = o.actionMaps_;
    view3D_ = o.view3D_;
    background_ = o.background_;
    // The saved view described the ranges just replaced; a reset must not bring them back.
    untransformed_.reset();
    touch(DirtyData);
}

} // namespace chart
