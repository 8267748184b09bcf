/*
 * Maps kind and chart type to a list item and back; any type but 2 comes back as 4.
 */
#include "annotations/barpanel.h"

namespace barpanel {

int ContentItem(int16_t kind, int chartType)
{
    if (kind == 1)
        return 2;
    return chartType == 2 ? 0 : 1;
}

ContentChoice ChoiceOfItem(int item, int currentChartType)
{
    switch (item) {
    case 0: return {0, 2, true};
    case 1: return {0, 4, false};
    default: return {1, currentChartType, false};
    }
}

} // namespace barpanel
