#pragma once
// Window geometry is stored in twips: 1440 to the inch.
#include <cmath>

namespace platform {

constexpr int kTwipsPerInch = 1440;

inline int twipsToPixels(double twips, double dpi = 96.0)
{
    return int(std::nearbyint(twips * dpi / kTwipsPerInch));
}
inline int pixelsToTwips(double pixels, double dpi = 96.0)
{
    return int(std::nearbyint(pixels * kTwipsPerInch / dpi));
}

} // namespace platform
