#pragma once
// The trend window's busy pointer, nested by a count per window: the application-wide pointer
// becomes the hourglass at the first ShowHourGlass and returns to what it was when the count
// falls back to 0. Pointer codes: 0 the default arrow, 11 the hourglass.
#include "trend/window/trendwindowdata.h"

#include <cstdint>

namespace ScrollTM {

constexpr int16_t kPointerDefault = 0;
constexpr int16_t kPointerHourglass = 11;

// The application-wide pointer: 11 while the hourglass is shown, else 0.
int16_t ScreenPointer();
void SetScreenPointer(int16_t code);

void ShowHourGlass(TrendWindowData& d);
// Never lets the count go below 0: a release without a show only restores the pointer.
void ReleaseHourGlass(TrendWindowData& d);

} // namespace ScrollTM
