#pragma once
// The tables a binary load fills, as a trend window holds them, for the loader tests: the load
// target over them and the cells read back.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"

#include <QString>
#include <array>

namespace testsupport {

struct LoadWindow {
    platform::RecordStore grid;
    recorder::ChannelTable channels;
    recorder::QnSpanTable qn;
    std::array<QString, recorder::kChannelSlots + 1> low, high;
    std::array<int16_t, recorder::kChannelSlots + 1> decimals{};
    recorder::MarkStrokeTable marks;
    etc::SampleTimeBase timeBase;
    QString magic, caption;
    recorder::BinaryLoadTarget target{grid, channels, qn, {low, high, decimals}, marks, timeBase, magic, caption};
    // Value cell of channel `col`, record `row`, with "." as the point (the cells follow the
    // user's number format); its alarm cell.
    QString value(int col, int row) const { return grid.text(2 * col, row).replace(u',', u'.'); }
    QString alarm(int col, int row) const { return grid.text(2 * col - 1, row); }
};

} // namespace testsupport
