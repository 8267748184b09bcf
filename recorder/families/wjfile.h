#pragma once
// Data files of the WJ recorder family ("WJ30", "WJ31", "WJ10", extension WJF): a 208-byte
// big-endian header naming the switched-on channels and alarm levels of up to five units of
// twelve channels, then records holding, unit after unit, the channels' SampleCodes and one
// alarm word a switched-on level.
//
// Every read stays inside the file image; only whole records are decoded. A header whose record
// size cannot hold its channels and alarm words, or whose decimals the value format cannot
// write, is refused.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/time/timebase.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace recorder::wj {

constexpr int32_t kWjHeaderLength = 208;
constexpr int32_t kWjMapChannels = 80;

// WjChannelMap: the channels a WJ header switches on, in position order, and its units' levels.
struct WjChannelMap {
    std::array<QString, kWjMapChannels + 1> Names;       // 1..: "CH" + position
    std::array<int16_t, kWjMapChannels + 1> Numbers{};   // position 1..60
    std::array<int16_t, kWjMapChannels + 1> Decimals{};
    std::array<std::array<int16_t, 5>, 6> GroupFlags{};  // [unit 1..5][level 1..4]: -1 on
    std::array<int16_t, 6> GroupFlagCount{};             // levels on a unit
    std::array<int16_t, 6> GroupChannelCount{};          // channels on a unit
    int32_t Count = 0;                                   // channels in the map

    QStringList ChannelNames() const;
    std::vector<int16_t> DecimalsList() const; // channels 1..Count at 0..Count - 1
};

void ClearWjChannelMap(WjChannelMap& map);
// Decimals of position n (1..60): big-endian 16-bit at 48 + 2(n - 1) + 8(unit - 1).
int16_t ReadWjChannelDecimals(const FileImage& img, int32_t n);
void BuildWjChannelMap(const FileImage& img, WjChannelMap& map);

enum class WjFault {
    None,
    HeaderCut,          // shorter than the header
    NoRecord,           // a whole header, but not the first record's time stamp (the start)
    RecordSizeMismatch, // a record too small for its channels and alarm words
    BadInterval,        // an interval of 0 where the window takes its interval from the file
    BadDecimals,        // a channel with decimals outside 0..4
};

struct WjHeader {
    QString Magic;
    int32_t RecordSize = 0;  // R
    int32_t IntervalMs = 0;
    uint32_t StartSeconds = 0; // first record's stamp, RecorderTime seconds
    double StartDate = 0;
    int32_t ChannelCount = 0;
    int32_t WholeRecords = 0;
    bool PartialRecord = false;
};

class WjFile {
public:
    explicit WjFile(const FileImage& image) : img_(image) {}

    // Clears and builds `map`, then reads and checks the header.
    WjFault ReadHeader(WjChannelMap& map, bool needInterval);
    const WjHeader& Header() const { return h_; }

    // Record r (1..WholeRecords): alarm code and SampleCode cell of every channel.
    void RecordCells(int32_t r, uint16_t* alarms, platform::RecordCell* values) const;

private:
    struct Channel {
        int32_t valueAt = 0;      // offset in the record
        int32_t bit = 0;          // bit of the unit's alarm words
        int16_t decimals = 0;
        std::array<int32_t, 4> levelAt{}; // offset of the level's word in the record, -1 off
    };
    const FileImage& img_;
    WjHeader h_;
    std::vector<Channel> ch_;
};

} // namespace recorder::wj
