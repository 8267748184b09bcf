#pragma once
// What the chart background dialog records of a chart at load and puts back when it closes
// after a Preview, and the codes of its lists. Index 0 is the time axis (X), 1 the scale axis (Y).
#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace chart {
class Chart2D;
}

namespace backstyle {

struct GridSnapshot {
    int16_t mode = 0; // X: XGridVisible of the window; Y: the grid's default flag (-1/0)
    int pattern = 1;
    QColor color;
    int width = 1;
    double spacing = 0; // kept as it is, so a fractional or unset spacing comes back whole
    bool spacingAutomatic = true;
    int16_t onOff = 0; // -1 on, 0 off; a grid left to the chart's default shows, so it reads on
    bool defaultFlag = false; // the grid's default flag (the apply step clears X's)
};

struct SavedBackStyle {
    QColor plotArea, chartArea, axisX, axisY, axisY2;
    QString imageFile;
    int16_t imageLayout = 1;
    std::array<GridSnapshot, 2> grid;
    // Also put back, so a Cancel after a Preview returns the chart to its state at load.
    QColor chartBackground;
    int32_t yAxisColor = 0;
};

// Line-pattern codes of the chart against the items of the pattern list: 1, 2, 4, 7 are items
// 0 to 3; any other code reads as item 0, and item 0 or none writes code 1.
int PatternItem(int code);
int PatternCode(int item);
// Layout codes of the background image against the layout list: 1, 4, 2 are items 0 to 2;
// -1 for another code. Item 0 writes 1, item 1 writes 4, any other 2.
int LayoutItem(int code);
int LayoutCode(int item);

// The spacing as the whole-number sheet shows it: within 0 .. axisMax (an unset spacing of
// 1e308 shows the axis maximum instead of overflowing 32 bits).
int32_t SheetSpacing(double spacing, double axisMax);

SavedBackStyle SaveBackStyle(const chart::Chart2D& c, int16_t xGridVisible, int32_t yAxisColor);

// Puts the recorded state back in one redraw. The image comes back only when its file still
// exists (fileExists), else the chart has none.
void RestoreBackStyle(chart::Chart2D& c, const SavedBackStyle& s, int16_t& xGridVisible, int32_t& yAxisColor,
                      const std::function<bool(const QString&)>& fileExists);

} // namespace backstyle
