#pragma once
// Tiling of windows over an area, shared by the main window's arrange command and the trend
// window's window menu.
#include <QList>
#include <QRect>

namespace frmMainLogic {

// Tiling of n windows over `area`: horizontal stacks them one above the other, vertical puts
// them side by side; from four windows on they form a grid whose last row (or column) is
// stretched to fill the area. Rectangles in the windows' order.
QList<QRect> TileRects(int n, const QRect& area, bool horizontal);

} // namespace frmMainLogic
