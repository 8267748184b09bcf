/*
 * Keeps top-level windows, title bar included, within the usable area of a screen.
 * KeepOnScreenWhenShown hangs an event filter on a window; each Show event then leads, through a
 * timer that waits for the frame, to KeepOnScreen, which picks the screen, measures the frame and
 * moves or shrinks the window. The fitting works on client rectangles, whereas pos() and move()
 * count from the outer frame, so StepAsideFromTwins converts between the two with the frame
 * margins.
 */
#include "common/ui/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace etc {

// With area 0,0 1920x1040 and margins 4,28,4,4 the client may span x 4 to 1915 and y 28 to 1035,
// so a 400x300 client at 1800,900 moves to 1516,736. An invalid area, as when there is no screen,
// returns the client unchanged.
QRect FitClientInside(const QRect& client, const QMargins& frame, const QRect& area)
{
    if (!area.isValid())
        return client;
    const QRect inner = area.marginsRemoved(frame);
    QRect r = client;
    r.setWidth(std::max(1, std::min(r.width(), inner.width())));
    r.setHeight(std::max(1, std::min(r.height(), inner.height())));
    // Right and bottom edges first, so that a window larger than the area keeps its title bar
    // and left edge in view.
    if (r.right() > inner.right())
        r.moveRight(inner.right());
    if (r.bottom() > inner.bottom())
        r.moveBottom(inner.bottom());
    if (r.left() < inner.left())
        r.moveLeft(inner.left());
    if (r.top() < inner.top())
        r.moveTop(inner.top());
    return r;
}

// A visible window gives its real margins, which are all zero until the window manager has framed
// it; otherwise they are estimated from the style.
QMargins WindowFrameMargins(const QWidget* w)
{
    if (w && w->isVisible()) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    const QStyle* style = w ? w->style() : QApplication::style();
    const int border = style ? style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 4;
    const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 24;
    return QMargins(border, title + border, border, border);
}

// The screen sharing the largest area with the client wins, the earlier one on a tie; a client off
// every screen gets the primary one.
QRect AvailableAreaFor(const QRect& client)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(client);
        const qint64 a = qint64(common.width()) * common.height();
        if (common.isValid() && a > bestArea) {
            best = s;
            bestArea = a;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

void KeepOnScreen(QWidget* w)
{
    if (!w || w->isMinimized() || w->isMaximized() || w->isFullScreen())
        return;
    const QRect client = w->geometry();
    const QRect fitted = FitClientInside(client, WindowFrameMargins(w), AvailableAreaFor(client));
    if (fitted == client)
        return;
    // The window's own size limits outrank the fit: one whose minimum exceeds the area spills over
    // the right or bottom, and its title bar stays reachable.
    if (fitted.size() != client.size())
        w->resize(fitted.size().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()));
    w->setGeometry(QRect(fitted.topLeft(), w->size()));
}

namespace {

// The frame is known only some moments after a window shows: until then (a few tries) the
// client area alone would be fitted and the title bar left above the screen.
constexpr int kFrameTries = 20;
constexpr int kFrameTryMs = 50;

void keepOnScreenOnceFramed(QPointer<QWidget> w, int tries)
{
    if (!w || !w->isVisible() || !w->isWindow())
        return;
    const bool framed = w->frameGeometry() != w->geometry();
    // Twenty tries make at most 19 waits of 50 ms, about a second; after that the window is fitted
    // with whatever margins it reports.
    if (!framed && tries > 1 && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QTimer::singleShot(kFrameTryMs, w, [w, tries] { keepOnScreenOnceFramed(w, tries - 1); });
        return;
    }
    KeepOnScreen(w);
}

class OnScreenKeeper final : public QObject {
public:
    explicit OnScreenKeeper(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o == parent()) {
            QPointer<QWidget> w(static_cast<QWidget*>(o));
            // Deferred to the event loop, because the filter sees the Show event before the window
            // has handled it.
            QTimer::singleShot(0, w, [w] { keepOnScreenOnceFramed(w, kFrameTries); });
        }
        return false;
    }
};

} // namespace

void KeepOnScreenWhenShown(QWidget* w)
{
    static const char* const kKept = "tervoKeptOnScreen";
    if (!w || w->property(kKept).toBool())
        return;
    // The mark keeps a second call from installing another filter; the keeper is the window's
    // child and is deleted with it.
    w->setProperty(kKept, true);
    new OnScreenKeeper(w);
}

QPoint CascadePosition(int n, const QWidget* w, const QRect& area)
{
    const int step = std::max(WindowFrameMargins(w).top(), 16);
    const int k = std::max(n - 1, 0);
    return area.topLeft() + QPoint(k * step, k * step);
}

void StepAsideFromTwins(QWidget* w)
{
    if (!w || !w->isWindow() || w->objectName().isEmpty())
        return;
    std::vector<QPoint> taken;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && other->objectName() == w->objectName())
            taken.push_back(other->pos());
    if (taken.empty())
        return;
    const auto isTaken = [&](const QPoint& p) { return std::find(taken.begin(), taken.end(), p) != taken.end(); };
    // A window never placed explicitly starts on a twin's position, so it always steps aside.
    QPoint at = w->testAttribute(Qt::WA_Moved) ? w->pos() : taken.back();
    if (!isTaken(at))
        return;
    const int step = std::max(WindowFrameMargins(w).top(), 16);
    // Each step gives a new point, so one more step than there are twins must reach a free one:
    // with twins at 100,100 and 128,128 and a step of 28 it is 156,156.
    for (size_t i = 0; i <= taken.size() && isTaken(at); ++i)
        at += QPoint(step, step);
    const QMargins frame = WindowFrameMargins(w);
    const QRect area = AvailableAreaFor(QRect(at, w->size()));
    const QRect client = FitClientInside(QRect(at + QPoint(frame.left(), frame.top()), w->size()), frame, area);
    w->move(client.topLeft() - QPoint(frame.left(), frame.top()));
}

bool OnAnyScreen(const QRect& client)
{
    for (const QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(client))
            return true;
    return false;
}

} // namespace etc
