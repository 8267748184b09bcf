/*
 * Draws toolbar pictures from simple shapes at the size asked for. ListButtonIcon turns away
 * numbers without a picture, opens one painter on a transparent pixmap and lets the button's case
 * draw on it, partly through the helpers for ruled lines, paper and printer. Shapes are placed by
 * fractions of the icon size, while pen widths are fixed. Helpers and cases change the painter's
 * pen, brush and font without restoring them, so the order of calls within a case matters.
 */
#include "datalist/ui/listicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace datalist {

namespace {

void rows(QPainter& p, const QRectF& r, int n)
{
    for (int i = 0; i < n; ++i) {
        // Each line sits in the middle of its band: 4 rows over a height of 80 fall 10, 30, 50 and
        // 70 below the top.
        const double y = r.top() + (i + 0.5) * r.height() / n;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void sheet(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
    // Clearing the brush keeps a closed shape drawn after the paper from being filled white.
    p.setBrush(Qt::NoBrush);
}

void printer(QPainter& p, double s)
{
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(s * 0.12, s * 0.45, s * 0.76, s * 0.3));
    // The sheets follow the grey body because the lower one overlaps it: it starts at 0.62 of the
    // size, and the body ends at 0.75.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.25, s * 0.15, s * 0.5, s * 0.3));
    p.drawRect(QRectF(s * 0.25, s * 0.62, s * 0.5, s * 0.25));
}

} // namespace

QIcon ListButtonIcon(int button, int size)
{
    if (button == 4 || button == 12 || button == 15 || button < 1 || button > 16)
        return QIcon();
    const double s = size;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    const QRectF page(s * 0.15, s * 0.1, s * 0.7, s * 0.8);
    QFont f = p.font();
    // Letters scale with the icon: size 32 gives int(12.16), so 12 pixels. The painter gets a
    // copy, so a case that changes f must set it again.
    f.setPixelSize(int(s * 0.38));
    f.setBold(true);
    p.setFont(f);
    switch (button) {
    case 1: // every record
        sheet(p, page);
        rows(p, page.adjusted(3, 3, -3, -3), 5);
        break;
    case 2: // between the cursors
        sheet(p, page);
        p.setPen(QPen(QColor(220, 0, 0), 2));
        p.drawLine(QPointF(s * 0.3, s * 0.15), QPointF(s * 0.3, s * 0.85));
        p.setPen(QPen(QColor(0, 0, 220), 2));
        p.drawLine(QPointF(s * 0.7, s * 0.15), QPointF(s * 0.7, s * 0.85));
        break;
    case 3: // the visible range
        sheet(p, page);
        p.setPen(QPen(QColor(0, 120, 0), 1.5));
        p.drawPolyline(QPolygonF({QPointF(s * 0.2, s * 0.7), QPointF(s * 0.4, s * 0.4), QPointF(s * 0.6, s * 0.55),
                                  QPointF(s * 0.8, s * 0.25)}));
        break;
    case 5: // print settings
        printer(p, s);
        p.drawText(QRectF(0, s * 0.5, s, s * 0.5), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("S"));
        break;
    case 6:
    case 7: // print
    case 11:
        printer(p, s);
        break;
    case 8: // text export
        sheet(p, page);
        p.drawText(page, Qt::AlignCenter, QStringLiteral("T"));
        break;
    case 9: // workbook
        sheet(p, page);
        p.setPen(QPen(QColor(0, 110, 40), 1));
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(page.left() + i * page.width() / 3, page.top()),
                       QPointF(page.left() + i * page.width() / 3, page.bottom()));
        rows(p, page, 4);
        break;
    case 10: // PDF
        sheet(p, page);
        p.setPen(QColor(200, 0, 0));
        f.setPixelSize(int(s * 0.28));
        p.setFont(f);
        p.drawText(page, Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    case 13: { // filter: a funnel
        QPainterPath funnel;
        funnel.moveTo(s * 0.1, s * 0.15);
        funnel.lineTo(s * 0.9, s * 0.15);
        funnel.lineTo(s * 0.58, s * 0.52);
        funnel.lineTo(s * 0.58, s * 0.88);
        funnel.lineTo(s * 0.42, s * 0.78);
        funnel.lineTo(s * 0.42, s * 0.52);
        funnel.closeSubpath();
        p.setBrush(QColor(90, 140, 220));
        p.drawPath(funnel);
        break;
    }
    case 14: // find: a magnifier
        p.setPen(QPen(QColor(40, 40, 40), 2));
        // No brush is set on this path, so the lens stays see-through. The handle starts at 0.55,
        // just outside the rim, which crosses the diagonal near 0.53.
        p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.45, s * 0.45));
        p.drawLine(QPointF(s * 0.55, s * 0.55), QPointF(s * 0.85, s * 0.85));
        break;
    case 16: // help
        p.setBrush(QColor(255, 240, 150));
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
        break;
    default:
        break;
    }
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

} // namespace datalist
