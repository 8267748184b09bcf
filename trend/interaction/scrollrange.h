#pragma once
// The time scroll bars of a trend window as plain state: the 16-bit properties that the view
// state saves, and the arithmetic between a scroll value and a record range.
#include <cstdint>
#include <utility>

namespace trend {

// Largest value of a scroll bar's 16-bit properties.
constexpr int32_t kScrollScaleCap = 32767;

// One scroll bar (scrGraph or VScroll1). Position and size in twips.
struct ScrollBarState {
    int16_t Min = 1;
    int16_t Max = 1;
    int16_t Value = 1;
    int16_t LargeChange = 1;
    int16_t SmallChange = 1;
    bool Visible = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const ScrollBarState&) const = default;
};

// The scroll scale of a record count: the count, capped at 32,767.
int16_t ScrollScaleFor(int32_t recordCount);

// Large change, small change, maximum and value that show records first..last.
struct ScrollSettings {
    int16_t LargeChange = 1;
    int16_t SmallChange = 1;
    int16_t Max = 0;
    int16_t Value = 1;
    bool operator==(const ScrollSettings&) const = default;
};
// min is the bar's minimum (1). The value maps the first record linearly over min..max, so the
// thumb at max shows the last record and at min the first one, whatever the scale.
ScrollSettings ScrollForRange(int32_t first, int32_t last, int32_t recordCount, int16_t scrollScale,
                              int16_t min = 1);

// Records shown at scroll value `value` for a range of `span` records: first..last, with the
// bar's min at record 1 and its max at the last record.
std::pair<int32_t, int32_t> RangeForScrollValue(int32_t value, int16_t min, int16_t max, int32_t recordCount,
                                                int32_t span);

// VScroll1 mirrors scrGraph with its ends swapped (its top is the end of the data).
void CopyScrollToVertical(const ScrollBarState& h, ScrollBarState& v);

} // namespace trend
