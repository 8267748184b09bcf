#pragma once
// The tables the loaders fill, as a trend window holds them, for the loader tests, fuzzers and
// benchmarks: the load targets over them and the cells read back.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/csvload.h"

#include <QString>
#include <array>

namespace testsupport {

// What every loader fills: the record store, the channel table, the QN spans, the pens' scales
// and the time base.
struct LoadTables {
    platform::RecordStore grid;
    recorder::ChannelTable channels;
    recorder::QnSpanTable qn;
    std::array<QString, recorder::kChannelSlots + 1> low, high;
    std::array<int16_t, recorder::kChannelSlots + 1> decimals{};
    etc::SampleTimeBase timeBase;
    // The CSV loader's target over them.
    recorder::CsvLoadTarget csvTarget() { return {grid, channels, qn, {low, high, decimals}, timeBase}; }
    // Value cell of channel `col`, record `row`, with "." as the point (the cells follow the
    // user's number format); its alarm cell.
    QString value(int col, int row) const { return grid.text(2 * col, row).replace(u',', u'.'); }
    QString alarm(int col, int row) const { return grid.text(2 * col - 1, row); }
};

// The tables a binary load fills besides: the marks, the magic and the caption; its target.
struct LoadWindow : LoadTables {
    recorder::MarkStrokeTable marks;
    QString magic, caption;
    recorder::BinaryLoadTarget target{grid, channels, qn, {low, high, decimals}, marks, timeBase, magic, caption};
};

} // namespace testsupport
