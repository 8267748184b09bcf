#pragma once
// The channel scale merge: each file's channel scales (low, high, decimals) folded into the
// window's pen settings, so that joined files end with a scale covering all of them. The low
// text keeps the smallest low, the high text the largest high, the decimals the largest count.
#include "recorder/loaders/channeltables.h"

#include <array>
#include <cstdint>
#include <span>

namespace recorder {

// Pen fields the merge writes, pens 0..372 (0 unused): PenScaleFields plus the value kind
// (1 = the channel's scale is stored in exponent form).
struct PenMergeFields {
    PenScaleFields Scales;
    std::array<int32_t, kChannelSlots + 1>& ValueKind;
};

// The Y range of the window's mark table: pen 1's scale after the merge.
struct MarkScaleRange {
    float High = 0;
    float Low = 0;
};

// Exponent-form text of a stored 16-bit scale value with d decimals: mantissa (bits 5-14)
// / 10^d with d decimals, "E+" or "E-" (bit 4), the exponent (bits 0-3). Any d is written.
QString ExponentScaleText(int16_t raw, int d);

// The merge of one file (all families but DND). The image and magic come from `src` (QN
// channel numbers for the QN families); `wjDecimals` holds the WJF channels' decimals.
// penOffset = pens taken by earlier files. On the ZTF paths a pen beyond 372 ends the merge
// quietly; on the others it throws std::out_of_range, as does a QN channel above 30 or a WJF
// channel above 80.
void MergeChannelScales(const ChannelTableSource& src, std::span<const int16_t> wjDecimals,
                        int32_t channelCount, int32_t dataKind, int16_t family, int32_t penOffset,
                        PenMergeFields pens, MarkScaleRange& mark);
// The merge of one DND file (channel i into pen i + penOffset); throws std::out_of_range beyond
// pen 372.
void MergeDndChannelScales(const FileImage& image, int32_t channelCount, int32_t penOffset,
                           PenScaleFields pens);

} // namespace recorder
