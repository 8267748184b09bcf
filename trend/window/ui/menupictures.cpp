/*
 * Paints the trend window's icons with QPainter on a 16 by 16 logical grid. MenuPicture and
 * ToolbarPicture look up a cache by a key packed from their arguments and, on a miss, paint
 * through render, which scales the grid to the wanted size and hands its painter to a drawing
 * routine. ToolbarPicture prefers the button's menu picture and falls back to the shared artwork
 * or drawOwnPicture when the button has none. CursorPicture has no cache of its own. The drawing
 * helpers leave their pen and brush set on the painter, so code that follows a helper call has to
 * choose its own. The caches have no lock and hold pixmaps, so calls belong on the GUI thread.
 */
#include "trend/window/ui/menupictures.h"

#include "common/ui/artwork.h"
#include "trend/window/menus/menudefs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

namespace TrendPictures {
namespace {

// Every picture is drawn on a 16 × 16 grid and scaled to the size asked for.
const QColor kInk(40, 52, 72);
const QColor kRed(214, 40, 40);
const QColor kBlue(30, 90, 200);
const QColor kGreen(30, 150, 70);
const QColor kPaper(255, 255, 255);
const QColor kSteel(110, 120, 135);

// The width is in grid units, because render scales the painter: 1.0 becomes 2 pixels in a picture
// of size 32. A stroke lies half on either side of its path, so a rectangle from 1.5 to 14.5 with
// a pen of 1 covers 1 to 15.
QPen ink(double w = 1.0, const QColor& c = kInk)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The outline runs clockwise and cuts 3 units off the top right corner; closing the path supplies
// the left edge.
void sheet(QPainter& p, const QRectF& r)
{
    QPainterPath s;
    s.moveTo(r.left(), r.top());
    s.lineTo(r.right() - 3, r.top());
    s.lineTo(r.right(), r.top() + 3);
    s.lineTo(r.right(), r.bottom());
    s.lineTo(r.left(), r.bottom());
    s.closeSubpath();
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawPath(s);
    // The folded corner is drawn over the finished outline: for QRectF(3, 1, 10, 14) it runs (10,
    // 1), (10, 4), (13, 4).
    p.drawPolyline(QPolygonF({QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3),
                              QPointF(r.right(), r.top() + 3)}));
}

// The shaft goes first so that the round head covers its end. A white dot set 1.4 units beyond the
// head's centre, away from the tail, then forms the open jaw. For head (4, 4) and tail (11, 11)
// the dot lands at about (3, 3). The two points must differ, since the direction is divided by the
// shaft's length.
void wrench(QPainter& p, const QPointF& head, const QPointF& tail)
{
    p.setPen(QPen(kSteel, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(head, tail);
    p.setPen(ink(1.0, kSteel.darker(130)));
    p.setBrush(kSteel);
    p.drawEllipse(head, 2.6, 2.6);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    const QLineF l(tail, head);
    const QPointF notch = head + (head - tail) / l.length() * 1.4;
    p.drawEllipse(notch, 1.2, 1.2);
}

void letter(QPainter& p, const QRectF& r, const QString& t, const QColor& c, double px = 7)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The size is in grid units too and loses its fraction, so 7 gives 14 pixels at picture size
    // 32. The lower bound of 1 is there because Qt rejects a pixel size of 0 or less.
    f.setPixelSize(qMax(1, int(px)));
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, t);
}

void frameWindow(QPainter& p, const QRectF& r)
{
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The title bar starts half a unit inside r, where the inner edge of the outline ends. For
    // QRectF(1.5, 1.5, 13, 13) it fills x 2 to 14 and y 2 to 4, so contents have to start below 4.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2));
}

// Both lines have five points at 1.5, 4.75, 8, 11.25 and 14.5 along the running axis. Across it
// the red line swings 2.5, 5.5, 2.5 and so on, while the blue one, with phase 1, starts at its far
// side: 12, 9, 12. With across false the coordinates swap places.
void zigzag(QPainter& p, bool across)
{
    auto line = [&](const QColor& c, double off, int phase) {
        QPolygonF pts;
        for (int i = 0; i <= 4; ++i) {
            const double a = 1.5 + i * 3.25, b = off + ((i + phase) % 2 ? 3 : 0);
            pts << (across ? QPointF(a, b) : QPointF(b, a));
        }
        p.setPen(ink(1.4, c));
        p.drawPolyline(pts);
    };
    line(kRed, 2.5, 0);
    line(kBlue, 9, 1);
}

// Only the direction of from matters, not its distance. QLineF measures angles counter-clockwise
// while y grows downwards, hence the minus before the sine. The two back corners lie 3 units from
// the tip, 0.55 radians to either side: tip (14.5, 4) seen from (1.5, 4) gives corners near (11.9,
// 5.6) and (11.9, 2.4).
void arrowHead(QPainter& p, QPointF tip, QPointF from, const QColor& c)
{
    const QLineF l(tip, from);
    const double a = qDegreesToRadians(l.angle());
    const QPointF a1(tip.x() + 3 * std::cos(a + 0.55), tip.y() - 3 * std::sin(a + 0.55));
    const QPointF a2(tip.x() + 3 * std::cos(a - 0.55), tip.y() - 3 * std::sin(a - 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({tip, a1, a2}));
}

void doubleArrow(QPainter& p, QPointF a, QPointF b, const QColor& c)
{
    p.setPen(ink(1.2, c));
    p.drawLine(a, b);
    arrowHead(p, a, b, c);
    // Swapping the points turns the second head round, as arrowHead points away from its second
    // point.
    arrowHead(p, b, a, c);
}

// The handle begins at 0.7 r on both axes, which is just about on the rim, and runs to the lower
// right. With centre (7, 6.5) and r 4 it goes from (9.8, 9.3) to (13.4, 12.9). The lens is
// slightly transparent, so whatever should show through it must be painted before this call.
void magnifier(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.6, r * 1.6));
    p.setPen(ink(1.2));
    p.setBrush(QColor(200, 225, 250, 200));
    p.drawEllipse(c, r, r);
}

// The numbers are the picture values that the menu and toolbar tables refer to, so a case can't be
// renumbered on its own. A number without a case paints nothing and leaves the pixmap transparent.
void drawMenuPicture(QPainter& p, int no)
{
    switch (no) {
    case 1: // blank sheet
        sheet(p, QRectF(3, 1, 10, 14));
        break;
    case 2: { // open folder
        p.setPen(ink());
        p.setBrush(QColor(230, 180, 60));
        p.drawRect(QRectF(1, 4, 12, 10));
        p.drawRect(QRectF(1, 3, 5, 1.5));
        p.setBrush(QColor(250, 215, 110));
        // The front leaf comes last because it covers the lower part of the back; its top edge is
        // shifted 2 units right of its foot to look tilted open.
        p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(15, 7), QPointF(13, 14), QPointF(1, 14)}));
        break;
    }
    case 3: // floppy disk
        p.setPen(ink());
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        break;
    case 4: // wrench
        wrench(p, QPointF(4.5, 4.5), QPointF(13, 13));
        break;
    case 5: // list window
        frameWindow(p, QRectF(1.5, 1.5, 13, 13));
        p.setPen(ink(1.0, kSteel));
        // Gives rows at 6, 8.5, 11 and 13.5: below the title bar and inside the frame's lower edge
        // at 14.5.
        for (double y = 6; y < 14; y += 2.5)
            p.drawLine(QPointF(3.5, y), QPointF(12.5, y));
        break;
    case 6: // double arrow over A and B
        doubleArrow(p, QPointF(1.5, 4), QPointF(14.5, 4), kInk);
        letter(p, QRectF(0, 7, 8, 9), QStringLiteral("A"), kRed, 8);
        letter(p, QRectF(8, 7, 8, 9), QStringLiteral("B"), kBlue, 8);
        break;
    case 7: // binoculars
        p.setPen(ink());
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(1.5, 4, 5, 9), 1.5, 1.5);
        p.drawRoundedRect(QRectF(9.5, 4, 5, 9), 1.5, 1.5);
        p.drawRect(QRectF(6.5, 6, 3, 3));
        p.setBrush(QColor(150, 200, 255));
        p.drawEllipse(QPointF(4, 11), 1.6, 1.6);
        p.drawEllipse(QPointF(12, 11), 1.6, 1.6);
        break;
    case 8: { // three coloured bars
        const QColor c[3] = {kRed, kGreen, kBlue};
        const double h[3] = {7, 11, 5};
        p.setPen(ink(0.8));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(c[i]);
            // Since y grows downwards, a bar's top is 15 less its height, giving 8, 4 and 10, and
            // all three stand on 15. The step of 4.5 with a width of 3.5 leaves a gap of 1.
            p.drawRect(QRectF(1.5 + i * 4.5, 15 - h[i], 3.5, h[i]));
        }
        break;
    }
    case 9: // green book
        p.setPen(ink());
        p.setBrush(kGreen);
        p.drawRect(QRectF(3, 1.5, 10, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3, 12.5, 10, 2));
        p.setPen(ink(1.0, kPaper));
        p.drawLine(QPointF(6, 5), QPointF(11, 5));
        break;
    case 10: // wrench with A
        wrench(p, QPointF(4, 4), QPointF(11, 11));
        letter(p, QRectF(8, 7, 8, 9), QStringLiteral("A"), kRed, 8);
        break;
    case 11: // red alarm box
        p.setPen(ink(1.0, kRed.darker(150)));
        p.setBrush(kRed);
        p.drawRect(QRectF(2, 2, 12, 12));
        letter(p, QRectF(2, 2, 12, 12), QStringLiteral("!"), Qt::white, 10);
        break;
    case 12: { // printed chart sheet
        sheet(p, QRectF(2, 1, 12, 14));
        QPolygonF trend({QPointF(4, 11), QPointF(6.5, 7), QPointF(9, 9.5), QPointF(12, 4.5)});
        p.setPen(ink(1.2, kRed));
        p.drawPolyline(trend);
        break;
    }
    case 13: // printer
        artwork::DrawPrinter(p);
        break;
    case 14: // wrench with A and B
        wrench(p, QPointF(3.5, 3.5), QPointF(8.5, 8.5));
        letter(p, QRectF(0, 8, 8, 8), QStringLiteral("A"), kRed, 7);
        letter(p, QRectF(8, 8, 8, 8), QStringLiteral("B"), kBlue, 7);
        break;
    case 15: // wrench with two coloured lines
        p.setPen(ink(1.4, kRed));
        p.drawLine(QPointF(1, 11), QPointF(15, 11));
        p.setPen(ink(1.4, kBlue));
        p.drawLine(QPointF(1, 14), QPointF(15, 14));
        wrench(p, QPointF(4, 3), QPointF(11, 8.5));
        break;
    case 16: // vertical double arrow beside an axis
        p.setPen(ink(1.4));
        p.drawLine(QPointF(4, 1), QPointF(4, 15));
        for (double y = 3; y < 15; y += 3)
            p.drawLine(QPointF(2.5, y), QPointF(4, y));
        doubleArrow(p, QPointF(10, 2), QPointF(10, 14), kBlue);
        break;
    case 17: // horizontal double arrow over an axis
        p.setPen(ink(1.4));
        p.drawLine(QPointF(1, 12), QPointF(15, 12));
        for (double x = 3; x < 15; x += 3)
            p.drawLine(QPointF(x, 12), QPointF(x, 13.5));
        doubleArrow(p, QPointF(2, 6), QPointF(14, 6), kBlue);
        break;
    case 18: // wrench with T
        wrench(p, QPointF(4, 4), QPointF(11, 11));
        letter(p, QRectF(8, 7, 8, 9), QStringLiteral("T"), kBlue, 8);
        break;
    case 19: // speech balloon
        p.setPen(ink());
        p.setBrush(QColor(255, 250, 200));
        p.drawPolygon(QPolygonF({QPointF(1.5, 2), QPointF(14.5, 2), QPointF(14.5, 10), QPointF(7, 10),
                                 QPointF(3.5, 14), QPointF(4.5, 10), QPointF(1.5, 10)}));
        break;
    case 20: // note sheet
        p.setPen(ink());
        p.setBrush(QColor(255, 245, 160));
        p.drawRect(QRectF(2, 2, 12, 12));
        p.setPen(ink(0.9, kSteel));
        for (double y = 5; y < 13; y += 2.5)
            p.drawLine(QPointF(4, y), QPointF(12, y));
        break;
    case 21: // wrench in a frame
        p.setPen(ink());
        p.setBrush(QColor(230, 238, 250));
        p.drawRect(QRectF(1, 1, 14, 14));
        wrench(p, QPointF(5, 5), QPointF(12, 12));
        break;
    case 22: { // magnifier over a chart
        p.setPen(ink(1.2, kRed));
        p.drawPolyline(QPolygonF({QPointF(1, 13), QPointF(5, 8), QPointF(9, 11), QPointF(15, 4)}));
        magnifier(p, QPointF(7, 6.5), 4);
        break;
    }
    case 23: // zigzag lines running left to right
        zigzag(p, true);
        break;
    case 24: // zigzag lines running top to bottom
        zigzag(p, false);
        break;
    case 25: // circle with a radius
        p.setPen(ink(1.3));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(ink(1.3, kRed));
        // The end lies 4.6 units off the centre on both axes, and 4.6 times the square root of 2
        // is about 6.5, the circle's radius.
        p.drawLine(QPointF(8, 8), QPointF(12.6, 3.4));
        break;
    case 26: // two panes side by side
        frameWindow(p, QRectF(1, 2, 6.5, 12));
        // The panes are one unit apart, just the room that the two facing half outlines take.
        frameWindow(p, QRectF(8.5, 2, 6.5, 12));
        break;
    case 27: // two panes one above the other
        frameWindow(p, QRectF(1.5, 1, 13, 6.5));
        frameWindow(p, QRectF(1.5, 8.5, 13, 6.5));
        break;
    case 28: // question mark
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 140, 110));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        letter(p, QRectF(1, 1, 14, 14), QStringLiteral("?"), Qt::white, 11);
        break;
    case 29: // letter i
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        letter(p, QRectF(1, 1, 14, 14), QStringLiteral("i"), Qt::white, 11);
        break;
    case 30: // exit door
        p.setPen(ink());
        p.setBrush(QColor(150, 95, 50));
        p.drawRect(QRectF(3, 1.5, 8, 13));
        p.setBrush(QColor(255, 220, 80));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(9, 8.5), 0.9, 0.9);
        arrowHead(p, QPointF(15.5, 8), QPointF(11, 8), kGreen);
        p.setPen(ink(1.3, kGreen));
        // The shaft stops at 14, short of the tip at 15.5, so that its round cap doesn't blunt the
        // head.
        p.drawLine(QPointF(11, 8), QPointF(14, 8));
        break;
    default:
        break;
    }
}

// Pictures of the toolbar buttons that have no menu twin.
void drawOwnPicture(QPainter& p, int toolbar, int button)
{
    if (toolbar == 1) {
        switch (button) {
        case 15: // alarm summary: a list with red alarm marks
            frameWindow(p, QRectF(1.5, 1.5, 13, 13));
            for (int i = 0; i < 3; ++i) {
                p.setPen(Qt::NoPen);
                // Only the middle row is green. The marks start at 5.5, 8.5 and 11.5, and the text
                // lines run through their centres, 1 unit lower.
                p.setBrush(i == 1 ? kGreen : kRed);
                p.drawRect(QRectF(3.5, 5.5 + i * 3, 2, 2));
                p.setPen(ink(1.0, kSteel));
                p.drawLine(QPointF(7, 6.5 + i * 3), QPointF(12.5, 6.5 + i * 3));
            }
            break;
        case 16: // file properties: a sheet with a seal
            sheet(p, QRectF(2, 1, 11, 14));
            p.setPen(ink(1.0, kSteel));
            for (double y = 4; y < 9; y += 2)
                p.drawLine(QPointF(4, y), QPointF(10, y));
            p.setPen(ink(0.8, kRed.darker(130)));
            p.setBrush(kRed);
            p.drawEllipse(QPointF(10.5, 11.5), 3, 3);
            break;
        default:
            break;
        }
        // Toolbar1 numbers must not reach the second switch, where 1 to 4 stand for buttons of
        // Toolbar2.
        return;
    }
    switch (button) {
    case 1: // zoom back
        magnifier(p, QPointF(9, 6.5), 4.5);
        p.setPen(ink(1.4, kBlue));
        p.drawLine(QPointF(7, 6.5), QPointF(11.5, 6.5));
        arrowHead(p, QPointF(5.5, 6.5), QPointF(11.5, 6.5), kBlue);
        break;
    case 2: // zoom reset: the whole chart under the magnifier
        p.setPen(ink(1.0));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1, 1, 11, 9));
        p.setPen(ink(1.1, kRed));
        p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(5, 4), QPointF(8, 6.5), QPointF(11, 2.5)}));
        magnifier(p, QPointF(10, 10), 3.5);
        break;
    case 3:
    case 4: { // previous and next revolution
        p.setPen(ink(1.5, kBlue));
        p.setBrush(Qt::NoBrush);
        const QRectF r(2.5, 2.5, 11, 11);
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arc starts at 60 degrees and spans 280, so it ends at 340 and leaves a gap of 80 degrees
        // on the right for the arrow head.
        p.drawArc(r, 60 * 16, 280 * 16);
        const double a = qDegreesToRadians(60.0);
        const QPointF end(8 + 5.5 * std::cos(a), 8 - 5.5 * std::sin(a));
        // Button 4 gets its head at the 60 degree end, near (10.75, 3.24), pointing down to the
        // right, so the arrow turns clockwise. Button 3 gets it at the 340 degree end, near
        // (13.17, 9.88), pointing up, so it turns the other way.
        if (button == 4)
            arrowHead(p, end + QPointF(0.6, 1.6), end + QPointF(-2.5, -1), kBlue);
        else {
            const double b = qDegreesToRadians(340.0);
            const QPointF e2(8 + 5.5 * std::cos(b), 8 - 5.5 * std::sin(b));
            arrowHead(p, e2 + QPointF(-1.0, -1.6), e2 + QPointF(-1.5, 2.5), kBlue);
        }
        letter(p, r, button == 3 ? QStringLiteral("-") : QStringLiteral("+"), kInk, 8);
        break;
    }
    default:
        break;
    }
}

QPixmap render(int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined contents, so it must be cleared before painting; routines that
    // draw nothing rely on this for their empty result.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    // The painter has to let go of the pixmap before it is handed back.
    p.end();
    return pm;
}

} // namespace

QPixmap MenuPicture(int no, int size)
{
    // Every trend window shows the same pictures: each is drawn once.
    // Kept for the whole run and never destroyed, so no picture outlives the application object.
    static auto* cache = new QHash<quint64, QPixmap>;
    // The number fills the upper 32 bits and the size the lower: picture 3 at size 11 gives
    // 0x30000000B. The casts to uint32_t keep a negative value from spreading its sign bits into
    // the other half.
    const quint64 key = (quint64(uint32_t(no)) << 32) | uint32_t(size);
    auto it = cache->constFind(key);
    if (it != cache->constEnd())
        return *it;
    return cache->insert(key, render(size, [no](QPainter& p) { drawMenuPicture(p, no); })).value();
}

// Even numbers are B and numbers from 3 up are pressed, so 3 is A pressed. A released cursor shows
// a dashed line, a pressed one a solid line on a yellow plate. A number outside 1 to 4 gives a
// null icon.
QIcon CursorPicture(int no, int size)
{
    if (no < 1 || no > 4)
        return QIcon();
    const bool b = no == 2 || no == 4, pressed = no >= 3;
    return QIcon(render(size, [b, pressed](QPainter& p) {
        if (pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 235, 150));
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        }
        const QColor c = b ? kBlue : kRed;
        p.setPen(QPen(c, 1.5, pressed ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(QPointF(5, 1), QPointF(5, 15));
        letter(p, QRectF(6, 3, 10, 10), b ? QStringLiteral("B") : QStringLiteral("A"), c, 10);
    }));
}

namespace {
// Declared ahead because ToolbarPicture calls it before its body; both blocks reopen the same
// unnamed namespace.
QIcon drawToolbarPicture(int toolbar, int button, int size);
}

QIcon ToolbarPicture(int toolbar, int button, int size)
{
    static auto* cache = new QHash<quint64, QIcon>;
    // The toolbar sits from bit 48, the button in bits 32 to 47 and the size below. A toolbar
    // number other than 1 becomes 2, so such numbers share entries just as they share drawings:
    // Toolbar2, button 6, size 20 gives 0x0002000600000014.
    const quint64 key = (quint64(toolbar == 1 ? 1 : 2) << 48) | (quint64(uint16_t(button)) << 32) | uint32_t(size);
    auto it = cache->constFind(key);
    if (it != cache->constEnd())
        return *it;
    // The nested MenuPicture call fills a cache of its own, so this table isn't changed while the
    // new icon is being made.
    return cache->insert(key, drawToolbarPicture(toolbar, button, size)).value();
}

namespace {
QIcon drawToolbarPicture(int toolbar, int button, int size)
{
    // Buttons 6 and 7 become cursor pictures 1 and 2, A and B released. This comes before the
    // table lookup, so a picture number given there for these buttons has no effect.
    if (toolbar != 1 && (button == 6 || button == 7))
        return CursorPicture(button - 5, size);
    int picture = 0;
    // Buttons count from 1 and the tables from 0, and the range test guards the index. A button
    // out of range keeps picture 0 and goes on to the fallbacks below.
    if (toolbar == 1 && button >= 1 && button <= TrendMenus::kToolbar1Count)
        picture = TrendMenus::Toolbar1Buttons()[size_t(button - 1)].picture;
    else if (toolbar != 1 && button >= 1 && button <= TrendMenus::kToolbar2Count)
        picture = TrendMenus::Toolbar2Buttons()[size_t(button - 1)].picture;
    if (picture > 0)
        return QIcon(MenuPicture(picture, size));
    if (toolbar == 1 && button == 14)
        return artwork::ToolbarIcon(QStringLiteral("audit"), size);
    if (toolbar == 1 && button == 17)
        return artwork::ToolbarIcon(QStringLiteral("setting"), size);
    // Last resort: a button that drawOwnPicture doesn't know gets a transparent icon, which
    // ToolbarPicture caches like the rest.
    return QIcon(render(size, [toolbar, button](QPainter& p) { drawOwnPicture(p, toolbar, button); }));
}

} // namespace

} // namespace TrendPictures
