#pragma once
// The looks the settings sheets of the chart appearance dialogs share.
#include <QString>
#include <initializer_list>

namespace platform {
class GridView;
}

namespace sheetlook {

// One value column, labels in the row-header column, no header row, no resizing or block
// selection.
void shapeSheet(platform::GridView* g, int rows, double labelUnits, double valueUnits);
// The sheet as large as its shown cells.
void fitSheet(platform::GridView* g);
// Language texts joined by tabs, as a list cell takes its items.
QString items(std::initializer_list<int> texts);

} // namespace sheetlook
