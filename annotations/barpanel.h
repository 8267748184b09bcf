#pragma once
// The bar-graph panel's settings as its dialog keeps them: the copy taken at load and put back
// after a Preview without OK, and the map of the panel-content list. No widgets.
#include <cstdint>

namespace barpanel {

struct SavedBarSettings {
    int16_t ChartType = 2;
    int16_t AxesSwapped = 0;
    int16_t BarOverlap = 0;
    int16_t BarWidth = 80;
    int16_t Position = 0;
    int16_t VScrollVisible = 0;
    int16_t HScrollVisible = 0;
    int16_t Kind = 0;
    int32_t HeaderColor = 0;
    int32_t AreaColor = 0;
    int32_t CellColor = 0;
};

// The content list's item at load: 2 the readout grid (kind 1), 0 bars side by side (chart
// type 2), 1 stacked bars (any other type).
int ContentItem(int16_t kind, int chartType);

// What an item of the content list applies.
struct ContentChoice {
    int16_t Kind = 0;
    int ChartType = 2;        // the type to set; the current one for the readout grid
    bool ValueAxisOff = false; // bars side by side switch the Y axis's 100-percent option off
};
ContentChoice ChoiceOfItem(int item, int currentChartType);

} // namespace barpanel
