/*
 * Keeps the zoom history as flat arrays indexed by level and column; PushLevel stores a new view
 * through StoreLevel, and ShowsWholeFile compares a level with level 0, so that one must be stored
 * first.
 */
#include "trend/interaction/timeaxisstate.h"

#include <stdexcept>

namespace trend {

int TimeAxisState::StackIndex(int level, int column)
{
    // Level 3, column 2 lands at 3 + 101 × 2 = 205.
    if (level < 0 || level > kTopZoomLevel || column < 0 || column > 2)
        throw std::out_of_range("zoom level or column outside the history");
    return level + kZoomRows * column;
}

void TimeAxisState::StoreLevel(int level, int32_t first, int32_t last, double yMin, double yMax)
{
    Range(level, 1) = first;
    Range(level, 2) = last;
    Axis(level, 1) = yMin;
    Axis(level, 2) = yMax;
}

int TimeAxisState::PushLevel(int32_t first, int32_t last, double yMin, double yMax)
{
    const int level = ZoomLevel < kTopZoomLevel ? ZoomLevel + 1 : kTopZoomLevel;
    ZoomLevel = int16_t(level);
    StoreLevel(level, first, last, yMin, yMax);
    return level;
}

bool TimeAxisState::ShowsWholeFile(int level) const
{
    // Only records count here; a zoom in Y alone still passes.
    return Range(level, 1) == Range(0, 1) && Range(level, 2) == Range(0, 2);
}

} // namespace trend
