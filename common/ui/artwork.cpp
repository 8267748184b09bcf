/*
 * Draws the program's pictures with QPainter, so no image file is loaded. ToolbarIcon and
 * ProgramPicture each make a transparent square pixmap and scale the painter, so that shapes are
 * given on a 32-unit grid whatever the pixel size. ToolbarIcon then picks a helper by key. The
 * helpers share that one painter, and a pen or brush stays on it until it is replaced, so the
 * order of setPen, setBrush and draw calls matters throughout. DrawPrinter works on a 16-unit grid
 * and leaves the scaling to its caller.
 */
#include "common/ui/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace artwork {
namespace {

const QColor kInk(40, 58, 90);
const QColor kBlue(37, 99, 189);
const QColor kSky(120, 170, 230);

// A window frame with a coloured title bar, in 32-unit coordinates.
void drawWindow(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 1.5, 1.5);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kSky);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The inset of 0.6 is half the 1.2 frame pen, so along the straight sides the bar starts where
    // the outline ends and does not paint over it. The 1.2 taken off the width is that inset on
    // both sides.
    p.drawRect(QRectF(r.left() + 0.6, r.top() + 0.6, r.width() - 1.2, 4.5));
    p.setPen(QPen(QColor(170, 180, 195), 0.8));
    // The lines start below the bar, which ends 5.1 under the top, and their number follows the
    // height: a window from 5 to 27 gets lines at 13, 16.5, 20 and 23.5, one from 2.5 to 15.5 only
    // the line at 10.5.
    for (double y = r.top() + 8; y < r.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

void drawTrend(QPainter& p)
{
    QLinearGradient bg(0, 3, 0, 29);
    bg.setColorAt(0, QColor(250, 252, 255));
    bg.setColorAt(1, QColor(222, 232, 246));
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2.5, 4, 27, 23), 2.5, 2.5);
    p.setPen(QPen(QColor(190, 200, 215), 0.7, Qt::DotLine));
    for (double x = 8.5; x < 28; x += 6)
        p.drawLine(QPointF(x, 5.5), QPointF(x, 25.5));
    for (double y = 10; y < 26; y += 5)
        p.drawLine(QPointF(4, y), QPointF(28, y));
    QPainterPath a;
    a.moveTo(4, 20);
    // The second curve leaves (18, 14) in nearly the direction in which the first arrives, so the
    // join shows no corner.
    a.cubicTo(9, 8, 13, 24, 18, 14);
    a.cubicTo(21, 9, 24, 12, 28, 8);
    // drawPath fills an open path as if it were closed, so the panel's gradient brush has to go
    // before either curve is drawn.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 48, 49), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(a);
    QPainterPath b;
    b.moveTo(4, 23);
    b.lineTo(10, 19);
    b.lineTo(15, 21);
    b.lineTo(21, 17);
    b.lineTo(28, 19);
    p.setPen(QPen(QColor(24, 150, 80), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(b);
}

// Builds the outline from 16 steps of 22.5 degrees, even ones at the full radius (teeth) and odd
// ones at 0.74 of it (gaps). Each step adds the two ends of its arc. The next step starts at the
// same angle on the other radius, and that jump draws the flank of the tooth.
void drawGear(QPainter& p, QPointF c, double r, const QColor& col)
{
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // The half step taken off centres the first tooth on angle 0: it runs from -11.25 to 11.25
        // degrees.
        const double a0 = (i * M_PI) / teeth - M_PI / (teeth * 2);
        const double a1 = a0 + M_PI / teeth;
        const double rr = (i % 2 == 0) ? r : r * 0.74;
        const QPointF p0(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0));
        const QPointF p1(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, r * 0.32, r * 0.32);
    // A point in the hub is enclosed by both the outline and the ellipse, so the odd-even rule
    // leaves it unfilled and the background shows through the hole.
    gear.setFillRule(Qt::OddEvenFill);
    QLinearGradient g(c.x(), c.y() - r, c.x(), c.y() + r);
    g.setColorAt(0, col.lighter(140));
    g.setColorAt(1, col);
    p.setPen(QPen(col.darker(160), 1.0));
    p.setBrush(g);
    p.drawPath(gear);
}

void drawDocument(QPainter& p)
{
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(6, 29);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(215, 225, 240));
    // The fold uses the same two points, (20, 3) and (26, 9), as the cut corner of the page, so
    // its long side lies on the cut. Move them together.
    p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
    p.setPen(QPen(kBlue, 1.3));
    for (double y = 12; y < 26; y += 3.5) {
        p.drawLine(QPointF(9, y), QPointF(13, y));
        // Rows fall at 12, 15.5, 19 and 22.5. The last one stops at 17 because the gear, drawn
        // afterwards, reaches left to 16.
        p.drawLine(QPointF(15, y), QPointF(y < 20 ? 23 : 17, y));
    }
    drawGear(p, QPointF(22.5, 23.5), 6.5, QColor(110, 120, 135));
}

void drawAudit(QPainter& p)
{
    p.setPen(QPen(QColor(110, 70, 30), 1.2));
    p.setBrush(QColor(196, 140, 76));
    p.drawRoundedRect(QRectF(5, 4, 22, 26), 2.5, 2.5);
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 8, 16, 19.5));
    // The clip spans 2 to 7 and the board starts at 4, so it has to be drawn after the board to
    // lie over its top edge.
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        const double y = 12.5 + i * 5;
        p.setPen(QPen(QColor(24, 150, 80), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(10, y), QPointF(11.5, y + 1.6), QPointF(14, y - 1.4)}));
        p.setPen(QPen(QColor(120, 130, 145), 1.2));
        p.drawLine(QPointF(16, y), QPointF(22, y));
    }
}

// The flag tells how the dividing gap runs: vertical puts the windows side by side, otherwise they
// are stacked. Either way the gap is 1 unit, from 15.5 to 16.5.
void drawTiles(QPainter& p, bool vertical)
{
    if (vertical) {
        drawWindow(p, QRectF(2.5, 5, 13, 22));
        drawWindow(p, QRectF(16.5, 5, 13, 22));
    } else {
        drawWindow(p, QRectF(3, 2.5, 26, 13));
        drawWindow(p, QRectF(3, 16.5, 26, 13));
    }
}

void drawOption(QPainter& p)
{
    drawGear(p, QPointF(14, 14), 11, QColor(95, 110, 130));
    p.setPen(QPen(kInk, 1.1));
    p.setBrush(Qt::white);
    // The gear reaches to 25 and the box starts at 17, so the box must come second to cover the
    // gear's lower right part.
    p.drawRoundedRect(QRectF(17, 17, 12, 12), 2, 2);
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(19.5, 23), QPointF(22, 26), QPointF(27, 19.5)}));
}

// The head is at the second point. The two points must differ, because the tip is found by
// dividing by their distance.
void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QLineF l(to, from);
    const double ang = qDegreesToRadians(l.angle());
    // QLineF measures angles counter-clockwise with y upwards while the painter's y grows
    // downwards, hence the minus before the sine. For an arrow from (10, 3) to (10, 17) the angle
    // back is 90 degrees, the barbs land near (7.2, 12.9) and (12.8, 12.9), and the tip is pushed
    // 1.5 further, to (10, 18.5).
    const QPointF a(to.x() + 5 * std::cos(ang + 0.6), to.y() - 5 * std::sin(ang + 0.6));
    const QPointF b(to.x() + 5 * std::cos(ang - 0.6), to.y() - 5 * std::sin(ang - 0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({to + (to - from) / QLineF(from, to).length() * 1.5, a, b}));
}

void drawFtp(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(210, 220, 235));
    p.drawRoundedRect(QRectF(3, 22, 26, 7), 2, 2);
    p.setBrush(QColor(24, 150, 80));
    p.drawEllipse(QPointF(24.5, 25.5), 1.4, 1.4);
    drawArrow(p, QPointF(10, 3), QPointF(10, 17), QColor(24, 150, 80));
    drawArrow(p, QPointF(21, 17), QPointF(21, 3), kBlue);
}

void drawData(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 4, 20, 24));
    p.setBrush(kSky);
    p.drawRect(QRectF(3, 4, 20, 4.5));
    p.setPen(QPen(QColor(150, 160, 175), 0.8));
    for (double y = 12.5; y < 28; y += 4)
        p.drawLine(QPointF(3.5, y), QPointF(22.5, y));
    p.drawLine(QPointF(10, 8.5), QPointF(10, 27.5));
    // Drawn last, since the barbs spread from about 22.2 to 27.8 and so overlap the table's right
    // edge at 23.
    drawArrow(p, QPointF(25, 9), QPointF(25, 27), QColor(24, 150, 80));
}

void drawRoundSign(QPainter& p, const QColor& c, const QString& glyph)
{
    // The gradient's centre lies up and left of the disc's centre at (16, 16), which gives the
    // highlight. Beyond 16 units the plain colour continues.
    QRadialGradient g(QPointF(12, 10), 16);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c);
    p.setPen(QPen(c.darker(150), 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont f;
    f.setBold(true);
    // A pixel size counts in the painter's units and so scales with the icon; a point size would
    // also depend on the device's resolution.
    f.setPixelSize(19);
    f.setFamily(QStringLiteral("DejaVu Serif"));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, glyph);
}

} // namespace

// Works from back to front: the upper sheet, the body over its lower end, then the lower sheet
// over the body. The painter's state is not saved, so a caller that draws on must set its own pen
// and brush.
void DrawPrinter(QPainter& p)
{
    const QPen ink(QColor(40, 52, 72), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(1, 6, 14, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 10, 8, 4.5));
    p.setBrush(QColor(30, 150, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.5, 8), 0.9, 0.9);
}

QIcon ToolbarIcon(const QString& key, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    // Declared after the pixmap, so on the early return for an unknown key the painter is
    // destroyed before the pixmap it paints on.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The divisor must stay a floating-point number: size 16 gives a scale of 0.5, where an
    // integer division would give 0.
    p.scale(size / 32.0, size / 32.0);
    if (key == QLatin1String("trend"))
        drawTrend(p);
    else if (key == QLatin1String("setting"))
        drawDocument(p);
    else if (key == QLatin1String("audit"))
        drawAudit(p);
    else if (key == QLatin1String("v"))
        drawTiles(p, true);
    else if (key == QLatin1String("h"))
        drawTiles(p, false);
    else if (key == QLatin1String("option"))
        drawOption(p);
    else if (key == QLatin1String("ftp"))
        drawFtp(p);
    else if (key == QLatin1String("data"))
        drawData(p);
    else if (key == QLatin1String("info"))
        drawRoundSign(p, kBlue, QStringLiteral("i"));
    else if (key == QLatin1String("help"))
        drawRoundSign(p, QColor(24, 140, 110), QStringLiteral("?"));
    else if (key == QLatin1String("print")) {
        // This multiplies the scale already set, so the printer's 16 units fill the 32-unit icon.
        p.scale(2, 2);
        DrawPrinter(p);
    }
    else
        return QIcon();
    // Painting ends before the pixmap is handed to the icon, so that no painter is still active on
    // it.
    p.end();
    return QIcon(pm);
}

QPixmap ProgramPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // Recorder body with its screen.
    QLinearGradient body(0, 1, 0, 31);
    body.setColorAt(0, QColor(92, 104, 122));
    body.setColorAt(1, QColor(46, 54, 68));
    p.setPen(QPen(QColor(30, 36, 46), 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 4, 4);
    p.setBrush(QColor(14, 24, 40));
    p.drawRoundedRect(QRectF(4, 4, 24, 19), 1.5, 1.5);
    p.setPen(QPen(QColor(40, 70, 100), 0.4));
    for (double x = 8; x < 28; x += 4)
        p.drawLine(QPointF(x, 4.5), QPointF(x, 22.5));
    QPainterPath a;
    a.moveTo(5, 17);
    a.cubicTo(9, 7, 13, 20, 17, 12);
    a.cubicTo(20, 7, 23, 10, 27, 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 90, 80), 1.2));
    p.drawPath(a);
    QPainterPath b;
    b.moveTo(5, 20);
    b.cubicTo(10, 18, 14, 21, 18, 17);
    b.cubicTo(21, 15, 24, 18, 27, 15);
    p.setPen(QPen(QColor(90, 220, 130), 1.2));
    p.drawPath(b);
    // Keys below the screen.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // The first key is green, the others grey. They start at 5, 11, 17 and 23, and the last
        // ends at 27.2, inside the body.
        p.setBrush(i == 0 ? QColor(80, 200, 120) : QColor(200, 206, 216));
        p.drawRoundedRect(QRectF(5 + i * 6, 25.3, 4.2, 3), 0.8, 0.8);
    }
    return pm;
}

} // namespace artwork
