/*
 * Converts between a range of records, counted from 1, and the 16-bit settings of a scroll bar.
 * ScrollForRange derives page size, maximum and thumb from a scale such as ScrollScaleFor gives;
 * RangeForScrollValue maps a thumb back linearly. Nothing here keeps state between calls.
 */
#include "trend/interaction/scrollrange.h"

#include <algorithm>
#include <cmath>

namespace trend {

namespace {

int16_t toInt16(double v)
{
    const double r = std::nearbyint(v);
    // Clamped before the cast, since converting an out-of-range double to int16_t is undefined.
    return int16_t(std::clamp(r, -32768.0, 32767.0));
}

} // namespace

int16_t ScrollScaleFor(int32_t recordCount)
{
    return int16_t(std::clamp<int32_t>(recordCount, 0, kScrollScaleCap));
}

ScrollSettings ScrollForRange(int32_t first, int32_t last, int32_t recordCount, int16_t scrollScale, int16_t min)
{
    ScrollSettings s;
    if (recordCount <= 0 || scrollScale <= 0) {
        s.Max = min;
        s.Value = min;
        return s;
    }
    const double x = (double(last) - first + 1) / recordCount * scrollScale;
    s.LargeChange = x < 1 ? int16_t(1) : toInt16(x);
    s.SmallChange = s.LargeChange < 5 ? int16_t(1) : toInt16(s.LargeChange / 5.0);
    s.Max = int16_t(scrollScale - s.LargeChange);

    // The first record moves over 1..recordCount - span + 1 while the value moves over min..max.
    const int64_t span = int64_t(last) - first + 1;
    const int64_t lastStart = int64_t(recordCount) - span + 1;
    if (s.Max <= min || lastStart <= 1 || first <= 1) {
        s.Value = min;
    } else if (first >= lastStart) {
        s.Value = s.Max;
    } else {
        // Records 501..600 of 1000 at scale 1000 give Max 900 and lastStart 901: 1 + 500 / 900 *
        // 899 rounds to 500, which RangeForScrollValue turns back into 501..600.
        const double v = min + double(first - 1) / double(lastStart - 1) * (s.Max - min);
        s.Value = std::clamp<int16_t>(toInt16(v), min, s.Max);
    }
    return s;
}

std::pair<int32_t, int32_t> RangeForScrollValue(int32_t value, int16_t min, int16_t max, int32_t recordCount,
                                                int32_t span)
{
    span = std::max<int32_t>(span, 1);
    // A span longer than the data can start only at record 1, and the returned last record then
    // exceeds recordCount.
    const int64_t lastStart = std::max<int64_t>(1, int64_t(recordCount) - span + 1);
    int64_t first = 1;
    if (max > min) {
        const int32_t v = std::clamp<int32_t>(value, min, max);
        first = 1 + int64_t(std::nearbyint(double(v - min) / double(max - min) * double(lastStart - 1)));
    }
    first = std::clamp<int64_t>(first, 1, lastStart);
    return {int32_t(first), int32_t(first + span - 1)};
}

void CopyScrollToVertical(const ScrollBarState& h, ScrollBarState& v)
{
    // Value is copied unmirrored because the swapped ends already reverse its direction;
    // visibility and geometry stay v's own.
    v.Max = h.Min;
    v.Min = h.Max;
    v.LargeChange = h.LargeChange;
    v.SmallChange = h.SmallChange;
    v.Value = h.Value;
}

} // namespace trend
