/*
 * Paints the icon in code on a 16-unit square scaled to the requested pixel size.
 */
#include "printing/ui/printicons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace printicons {

QIcon PdfIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32, k is 2 and the 5-unit letters come out 10 pixels high.
    const double k = size / 16.0;
    p.scale(k, k);
    p.setPen(QPen(QColor(40, 52, 72), 1));
    p.setBrush(Qt::white);
    // The half units centre the one-unit outline on whole pixels at size 16.
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 40, 40));
    p.drawRect(QRectF(1, 6, 14, 6));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 6, 14, 6), Qt::AlignCenter, QStringLiteral("PDF"));
    return QIcon(pm);
}

} // namespace printicons
