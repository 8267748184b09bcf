#pragma once
// Writer of the older recorders' unmasked data files ("VD1", "VD2", "VD3"): header tables of the
// 44- or 56-channel layout, a plain run of samples, 44-byte markers and 14-byte event records.
// Sizes and counts can be set apart from the content to make damaged files.
#include "tests/gen/ztfgen.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct VdEventPlan {
    uint32_t field0 = 0; // first point: RecorderTime seconds; later points: records back
    uint32_t field4 = 0; // first point: tenths; later points: a number
    uint16_t y = 0;      // thousandths of the value axis
    uint8_t kind = 0, link = 0, orientation = 0; // byte 10: bits 0-3, 4-5, 6-7
    uint8_t color = 0, penWidth = 0;             // byte 11: bits 0-3, 4-7
    uint16_t last = 0;
};

struct VdPlan {
    QByteArray magic = "VD2 "; // four bytes; "VD3" selects the 56-channel layout
    int32_t dataKind = 0;      // 4 = two values a channel
    std::vector<ChannelPlan> channels;
    etc::RecorderSeconds start = 0;
    uint8_t startTenths = 0;
    uint32_t interval = 10; // tenths of a second
    QString instrumentName;
    std::vector<MarkerPlan> markers;
    std::vector<VdEventPlan> events;
    platform::CodePage textCodePage = platform::CodePage::Cp1252;

    int32_t recordCount = 0;
    // Sample of record r, channel c (both 0-based); zeros when not set.
    std::function<Sample(int32_t record, int32_t channel)> sampleFn;

    // Header fields apart from the content: -1 = what the content gives.
    int32_t headerLength = -1;   // default 2532 (holds both layouts' fields)
    int32_t recordSize = -1;     // default 4C (6C with data kind 4)
    int32_t recordCountField = -1;
    int32_t markerCountField = -1;
    int32_t channelCountField = -1;
    int32_t eventCountField = -1; // at 2530 in every layout
    // The file cut to this many bytes (-1 = whole).
    int64_t truncateTo = -1;

    bool wide() const { return magic.startsWith("VD3"); }
    VdPlan& addChannel(const ChannelPlan& c) { channels.push_back(c); return *this; }
    VdPlan& setStart(int y, int mo, int d, int h, int mi, int s, uint8_t tenths = 0)
    {
        start = recorderSeconds(y, mo, d, h, mi, s);
        startTenths = tenths;
        return *this;
    }
    VdPlan& setRecords(int32_t count, std::function<Sample(int32_t, int32_t)> fn)
    {
        recordCount = count;
        sampleFn = std::move(fn);
        return *this;
    }
};

// Byte offsets of the parts of a built file.
struct VdOffsets {
    int64_t records, markers, events, end;
};
VdOffsets vdOffsets(const VdPlan& plan);

QByteArray buildVd(const VdPlan& plan);
bool writeVd(const QString& path, const VdPlan& plan);

} // namespace gen
