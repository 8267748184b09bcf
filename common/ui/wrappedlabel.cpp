/*
 * Breaks the text into lines anew on each paint and draws them itself, one line spacing apart, so
 * that what is shown follows the present font, width and alignment.
 */
#include "common/ui/wrappedlabel.h"

#include "platform/textwrap.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QStyle>


namespace uikit {

WrappedLabel::WrappedLabel(QWidget* parent) : WrappedLabel(QString(), parent) {}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Lines() measures the text as it stands, so Qt must not take markup in it for rich text when
    // it sizes the label.
    setTextFormat(Qt::PlainText);
    // Sized as a wrapped label is (its height for a width); the lines are its own.
    setWordWrap(true);
}

QStringList WrappedLabel::Lines() const
{
    const QFontMetricsF fm(font());
    return platform::WrapLines(text(), contentsRect().width(), [&fm](const QString& s) { return fm.horizontalAdvance(s); });
}

void WrappedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    const QStringList lines = Lines();
    const int step = QFontMetrics(font()).lineSpacing();
    const int height = int(lines.size()) * step;
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    int y = r.top();
    // Lines taller than the label overflow evenly: three of 20 in a height of 40 start 10 above
    // the top.
    if (a & Qt::AlignVCenter)
        y += (r.height() - height) / 2;
    else if (a & Qt::AlignBottom)
        y = r.bottom() + 1 - height;
    for (const QString& line : lines) {
        style()->drawItemText(&p, QRect(r.left(), y, r.width(), step), int(a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                              palette(), isEnabled(), line, foregroundRole());
        y += step;
    }
}

} // namespace uikit
