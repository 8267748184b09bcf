#pragma once
// Per-window state of the time axis: the zoom history of 101 levels, the range last shown and
// the two time scroll bars. Plain data, header only: the window data holds it, the view state
// saves it and the window's widgets only mirror it.
#include "trend/interaction/scrollrange.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace trend {

constexpr int kTopZoomLevel = 100;              // levels 0..100
constexpr int kZoomRows = kTopZoomLevel + 1;    // 101
constexpr int kZoomStackSize = kZoomRows * 3;   // columns 0..2

struct TimeAxisState {
    // ---- zoom history ----
    int16_t ZoomLevel = 0;
    // Element (L, k) at L + 101 × k; column 1 first record, column 2 last record; column 0 unused.
    std::array<int32_t, kZoomStackSize> ZoomRangeStack{};
    // Same shape: column 1 Y minimum, column 2 Y maximum.
    std::array<double, kZoomStackSize> ZoomAxisStack{};
    int16_t ZoomIdle = -1;
    int16_t ZoomLimitReached = 0;

    // ---- visible range ----
    int16_t RangeUpdating = 0;
    int32_t ShownFirst = 0;
    int32_t ShownLast = 0;
    int32_t RecordXScale = 1;

    // ---- controls as SetZoom and SetDataRange leave them ----
    ScrollBarState scrGraph;
    ScrollBarState VScroll1;
    bool ZoomBackEnabled = false;  // Toolbar2 button 1
    bool ZoomResetEnabled = false; // Toolbar2 button 2

    static int StackIndex(int level, int column)
    {
        if (level < 0 || level > kTopZoomLevel || column < 0 || column > 2)
            throw std::out_of_range("zoom level or column outside the history");
        return level + kZoomRows * column;
    }
    int32_t& Range(int level, int column) { return ZoomRangeStack.at(StackIndex(level, column)); }
    int32_t Range(int level, int column) const { return ZoomRangeStack.at(StackIndex(level, column)); }
    double& Axis(int level, int column) { return ZoomAxisStack.at(StackIndex(level, column)); }
    double Axis(int level, int column) const { return ZoomAxisStack.at(StackIndex(level, column)); }

    // Writes records first..last and the Y range of `level` (level 0 after a load).
    void StoreLevel(int level, int32_t first, int32_t last, double yMin, double yMax)
    {
        Range(level, 1) = first;
        Range(level, 2) = last;
        Axis(level, 1) = yMin;
        Axis(level, 2) = yMax;
    }
    // Raises the level by one (at most 100, where the top level is overwritten) and stores the
    // range there; returns the new level, which the caller shows with SetZoom.
    int PushLevel(int32_t first, int32_t last, double yMin, double yMax)
    {
        const int level = ZoomLevel < kTopZoomLevel ? ZoomLevel + 1 : kTopZoomLevel;
        ZoomLevel = int16_t(level);
        StoreLevel(level, first, last, yMin, yMax);
        return level;
    }
    // True when `level` holds the same records as level 0 (the whole file).
    bool ShowsWholeFile(int level) const { return Range(level, 1) == Range(0, 1) && Range(level, 2) == Range(0, 2); }
    // Back to the state of a window before its first load.
    void Clear() { *this = TimeAxisState{}; }
};

} // namespace trend
