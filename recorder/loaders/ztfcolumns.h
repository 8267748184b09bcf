#pragma once
// How the records of a ZTF data file become grid columns: one column a value (two a channel in
// data kind 4), a value cell and an alarm cell a record. Shared by the load and by the decode
// ahead of it at start-up, so that both write the very same cells.
#include "platform/chart/chartseries.h"
#include "platform/grid/recordstore.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/ztf/ztffile.h"

#include <atomic>
#include <optional>
#include <cstdint>
#include <vector>

namespace recorder {

struct ZtfColumn {
    int32_t channel; // 0-based
    int slot;        // the channel's first or second value
    bool alarms;     // the alarm cells of the channel go with its first value
    bool word;       // SampleWord values, else fixed point
    int decimals;
    bool operator==(const ZtfColumn&) const = default;
};

// The columns of a file's records, in grid order.
std::vector<ZtfColumn> ZtfColumnPlan(const ztf::ZtfHeader& h);

// Decodes records k0 .. k1 - 1 into values[q][k - base] and alarms[q][k - base] for every
// column q of `plan`. Throws std::invalid_argument for decimals out of range, as the cell does.
void DecodeZtfColumns(const ztf::ZtfFile& f, const std::vector<ZtfColumn>& plan, const AlarmByteCodes& codes,
                      int32_t k0, int32_t k1, int32_t base, platform::RecordCell* const* values,
                      uint16_t* const* alarms);

// Every record of a file decoded into its columns, packed as the grid holds them (a column
// pair a column of the plan).
struct DecodedZtfColumns {
    int32_t records = 0;
    int maskMultiplier = 0; // the mask the image was taken off with
    std::vector<ZtfColumn> plan;
    std::vector<platform::RecordStore::PackedPair> pairs;
    // The envelope and statistics of each pair's value column as a channel series over the
    // records reads them (holes for cells without a number), when worked out ahead; empty, or
    // nothing for a column whose numbers need their texts.
    std::vector<std::optional<chart::PreparedSeries>> prepared;
    // The alarm states of the pairs' channels (pair k as channel k + 1) at kAheadAlarmLevels
    // levels, when worked out ahead without fault.
    std::optional<AlarmStates> alarmStates;
};

// The alarm levels the states worked out ahead have: the windows' four.
constexpr int32_t kAheadAlarmLevels = 4;

// Decodes the records of `f` whole, its columns shared out over `threads` threads (this one and
// threads - 1 of its own, joined before it returns); throws as DecodeZtfColumns, and
// DecodeAbandoned when `abandoned` is set before the end.
struct DecodeAbandoned {};
DecodedZtfColumns DecodeAllZtfColumns(const ztf::ZtfFile& f, int threads = 1,
                                      const std::atomic<bool>* abandoned = nullptr);

// Fills d.prepared and d.alarmStates, the columns shared out over `threads` threads as above;
// leaves them empty when `abandoned` is set before the end.
void PrepareZtfColumnSeries(DecodedZtfColumns& d, int threads = 1, const std::atomic<bool>* abandoned = nullptr);

} // namespace recorder
