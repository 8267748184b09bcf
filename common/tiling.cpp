/*
 * Splits an area into lines and each line into windows, using integer edges so that the rectangles
 * cover it without gaps.
 */
#include "common/tiling.h"

#include <algorithm>
#include <cmath>

namespace frmMainLogic {

QList<QRect> TileRects(int n, const QRect& area, bool horizontal)
{
    QList<QRect> out;
    if (n <= 0)
        return out;
    // Lines: rows when stacking, columns side by side; each line holds `per` windows.
    const int lines = n <= 3 ? n : int(std::ceil(std::sqrt(double(n))));
    // Rounded up: 5 windows give 3 lines of up to 2, filled as 2, 2 and 1.
    const int per = (n + lines - 1) / lines;
    const int along = horizontal ? area.height() : area.width();
    const int across = horizontal ? area.width() : area.height();
    int index = 0;
    for (int l = 0; l < lines && index < n; ++l) {
        const int inLine = std::min(per, n - index);
        // Edges are computed from the full length, so neighbours share them and no remainder is
        // lost: 100 over 3 lines gives 0, 33, 66, 100.
        const int a0 = along * l / lines, a1 = along * (l + 1) / lines;
        for (int j = 0; j < inLine; ++j, ++index) {
            const int c0 = across * j / inLine, c1 = across * (j + 1) / inLine;
            out << (horizontal ? QRect(area.left() + c0, area.top() + a0, c1 - c0, a1 - a0)
                               : QRect(area.left() + a0, area.top() + c0, a1 - a0, c1 - c0));
        }
    }
    return out;
}

} // namespace frmMainLogic
