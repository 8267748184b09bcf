/*
 * Places text on a printer page and keeps it within the printable area. A grid cell is first
 * fitted to its column and positioned by its alignment, then takes the same path as free text:
 * clip may shorten the string or refuse it, and only a text that passes sets position and colour
 * and is printed. PrintClippedText takes its string by reference, so the caller's copy can come
 * back shortened.
 */
#include "printing/spreadcells.h"

#include "common/language.h"
#include "printing/gridpages.h"

namespace spreadcells {

void PreparePage(platform::Printer& p)
{
    p.CurrentX = 0;
    p.CurrentY = 0;
    QFont f(UIFontName);
    f.setPointSizeF(12);
    f.setBold(true);
    f.setItalic(true);
    p.SetFont(f);
}

namespace {
bool clip(platform::Printer& p, double x, double y, QString& text)
{
    const double w = p.TextWidth(text), h = p.TextHeight();
    if (x >= 0 && x + w > p.ScaleWidth()) {
        text = gridpages::ElideText(p, text, p.ScaleWidth() - x); // the cut shows
        if (text.isEmpty())
            return false;
    } else if (x < 0) {
        const int len = int(text.size());
        // The longest start that ends inside the area, by halving.
        int lo = -1, hi = len;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (x + p.TextWidth(text.left(mid)) <= p.ScaleWidth())
                lo = mid;
            else
                hi = mid;
        }
        if (lo < 0 || lo == len)
            return false;
        text = text.left(lo);
    }
    // A text too high or too low is refused whole, even when it was already shortened to fit the
    // width.
    if (y < 0 || y + h > p.ScaleHeight())
        return false;
    return true;
}
} // namespace

void PrintClippedText(platform::Printer& p, double x, double y, QString& text, const QColor& colour)
{
    if (!clip(p, x, y, text))
        return;
    p.CurrentX = x;
    p.CurrentY = y;
    p.ForeColor = colour;
    p.PrintInline(text);
}

void PrintClippedText(platform::Printer& p, double x, double y, double baseline, QString& text, const QColor& colour)
{
    if (!clip(p, x, y, text))
        return;
    p.CurrentX = x;
    p.CurrentY = y;
    p.ForeColor = colour;
    p.PrintOnBaseline(text, baseline);
}

void PrintGridCell(platform::Printer& p, const CellGeometry& g, int a, QString text, const QColor& colour)
{
    if (g.zeroWidth || text.isEmpty())
        return;
    const double room = g.right - g.x;
    double tw = p.TextWidth(text);
    if (tw > room) {
        if (a == 1) {
            text = QStringLiteral("###");
            // When even "###" is wider than the column, the cell stays blank.
            if (p.TextWidth(text) > room)
                return;
        } else if (a == 0 || a == 2) {
            text = gridpages::ElideText(p, text, room); // a cut text ends in "…"
        }
        // The text may have changed above, and the right and centred positions below need its new
        // width.
        tw = p.TextWidth(text);
    }
    double x;
    // With x = 0, right = 100, padX = 2 and a text 30 wide, left gives 2, right 68 and centre 35.
    // Other alignment codes print nothing.
    switch (a) {
    case 0: x = g.x + g.padX; break;
    case 1: x = g.right - tw - g.padX; break;
    case 2: x = tw < room ? g.x + (room - tw) / 2 : g.x; break;
    default: return;
    }
    if (g.bottom > g.y)
        PrintClippedText(p, x, g.y + g.padY, p.BandBaseline(g.y, g.bottom, g.padY), text, colour);
    else
        PrintClippedText(p, x, g.y + g.padY, text, colour);
}

} // namespace spreadcells
