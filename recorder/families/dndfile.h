#pragma once
// DND data files: little-endian records of 4N + 8 bytes (a six-byte date stamp, N float cells,
// two spare bytes); the first eight records are the header (channel count, tags, units, scales,
// decimals), every later one a sampling instant of whole seconds.
//
// Every read stays inside the file image; only whole records are decoded. Channels after the
// 128th are left out (each record still advances by the file's own width). Stamps become
// recorder seconds by arithmetic, never through a date text.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/time/timebase.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace recorder::dnd {

constexpr int32_t kMaxLoadedChannels = 128;

enum class DndFault {
    None,
    HeaderCut,     // shorter than its header
    HeaderDamaged, // a channel count that is no whole positive number
    BadDecimals,   // a loaded channel with decimals outside 0..4
};

struct DndHeader {
    int64_t FileChannels = 0;   // N, the count float rounded (halves to even)
    int32_t Channels = 0;       // C: N, at most 128
    bool ChannelLimit = false;  // N is 128 or more
    int64_t HeaderLength = 0;   // 64 + 32N
    int64_t RecordSize = 0;     // 4N + 8
    int32_t WholeRecords = 0;   // data records whole in the file
    bool PartialRecord = false; // the length counts a record that is not whole
};

class DndFile {
public:
    explicit DndFile(const FileImage& image) : img_(image) {}

    DndFault ReadHeader();
    const DndHeader& Header() const { return h_; }
    // Decimals of the loaded channels (channel k at k - 1), from header record 7.
    const std::vector<int16_t>& Decimals() const { return decimals_; }

    // Stamp of data record r (1-based) in recorder seconds; nothing when it lies outside the
    // file or is no valid date.
    std::optional<etc::RecorderSeconds> RecordSeconds(int32_t r) const;
    // Record r (1..WholeRecords): alarm "0000" and the value cell of every loaded channel, the
    // float times 10^d rounded (halves to even) as a sample code. False when a value is no
    // number or does not fit a 32-bit code.
    bool RecordCells(int32_t r, uint16_t* alarms, platform::RecordCell* values) const;

private:
    const FileImage& img_;
    DndHeader h_;
    std::vector<int16_t> decimals_;
    std::vector<double> scales_; // 10^d of each loaded channel
};

} // namespace recorder::dnd
