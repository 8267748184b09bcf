#pragma once
// The trend window's hidden data grid as the loaders fill it: one row a record (row 1 the record
// at the window's start), two columns a channel (2c-1 the alarm digits, level 1 first; 2c the
// value text or status word), kept typed in a platform::RecordStore. Also the float-sample
// decoder and AlarmStates, which is rebuilt from the grid's alarm digits.
#include "platform/grid/recordstore.h"
#include "recorder/ztf/samplevalue.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace recorder {

constexpr int kMaxGridChannels = 372; // 744 grid columns

// Float samples of the binary families: the number of their general text (as the grid cell
// reads), or the status of the reserved values 100000 "OVER", 200000 "BURN", -100000 "UNDER"
// and -200000 "N.DATA" (compared by that text).
SampleValue decodeFloatSample(float v);
// The status word of a sample ("" for a value; eight blanks for SampleStatus::Blank).
QString statusWord(SampleStatus s);
// The store's status of a sample status (SampleStatus::Value has none: -1).
int storeStatus(SampleStatus s);

// Alarm cell of the two alarm bytes of a ZTF sample (levels 1-2, then 3-4), each byte read as
// ReadAlarmDigits reads it.
uint16_t alarmCodeOfBytes(uint8_t levels12, uint8_t levels34);
// The same for a loop over many samples: each byte's half of the cell looked up in a table made
// once from alarmCodeOfBytes.
class AlarmByteCodes {
public:
    AlarmByteCodes();
    uint16_t code(uint8_t levels12, uint8_t levels34) const
    {
        return uint16_t(half_[levels12] << 8 | half_[levels34]);
    }

private:
    std::array<uint8_t, 256> half_;
};

// Step 5 of the paste protocol: the first file of a load starts from the empty grid.
void ResetGrid(platform::RecordStore& grid);
// The grid's extents after a load: RecordCount rows and 2 x ChannelCount columns.
void SetGridExtents(platform::RecordStore& grid, int32_t recordCount, int32_t channelCount);
// The channels a load counts in a grid of `columns` columns (two a channel, half of an odd count
// rounded to even, at most kMaxGridChannels): the rule a load sets its channel counts by and a
// saved view's grid is judged by.
int32_t GridChannels(int columns);

// The records of one file written with the placement of the paste protocol: the grid is first
// grown to hold rows firstRow..lastRow and the file's columns; then records are written ten at
// a time into columns 2*offset+1 .. 2*(offset+channels), the remainder after the last record.
class GridFileWriter {
public:
    GridFileWriter(platform::RecordStore& grid, int32_t firstRow, int32_t lastRow,
                   int32_t columnOffset, int32_t channels);
    // One record: one alarm code and one value cell a channel.
    void AddRecord(const uint16_t* alarms, const platform::RecordCell* values);
    // `records` records at once, a column a channel (RecordPaste::addColumns).
    void AddColumns(int32_t records, const uint16_t* const* alarms, const platform::RecordCell* const* values,
                    const platform::RecordStore::Parallel& parallel = {})
    {
        paste_.addColumns(records, alarms, values, parallel);
    }
    // Every record of the file at once, packed (RecordPaste::adoptColumns); false, and nothing
    // written, when the grid cannot take them over as they are.
    bool AdoptColumns(std::vector<platform::RecordStore::PackedPair>& pairs) { return paste_.adoptColumns(pairs); }
    // Writes the remainder block; returns the last row written (firstRow - 1 when none).
    int32_t Finish();
    int32_t Channels() const { return channels_; }

private:
    platform::RecordPaste paste_;
    int32_t channels_;
};

// AlarmStates of a window: the alarm digit of every channel (1..Channels), record (1..Records)
// and alarm level (1..Levels); 0 = no alarm, else the alarm's digit. Up to four levels are kept
// in two bytes a channel and record (a nibble a level, level 1 highest), more in a byte a level.
class AlarmStates {
public:
    // Re-creates the table with every element 0.
    void Reset(int32_t channels, int32_t records, int32_t levels);
    int32_t Channels() const { return channels_; }
    int32_t Records() const { return records_; }
    int32_t Levels() const { return levels_; }
    // Out-of-range indexes throw std::out_of_range.
    uint8_t at(int32_t channel, int32_t record, int32_t level) const;
    void set(int32_t channel, int32_t record, int32_t level, uint8_t digit);
    // Whether any of levels 1..levels of one channel and record holds an alarm, unchecked.
    bool any(int32_t channel, int32_t record, int32_t levels) const;
    // The first record of from..to (1-based, inside the table) of one channel for which any
    // answers true; to + 1 when none. Scans the packed table several records a step.
    int32_t nextAlarm(int32_t channel, int32_t from, int32_t to, int32_t levels) const;
    size_t MemoryBytes() const { return packed_.size() * sizeof(uint16_t) + bytes_.size(); }

private:
    template <class ReadCodes, class TextOf>
    friend bool fillChannelStates(const ReadCodes&, const TextOf&, int32_t, int32_t, int32_t, AlarmStates&,
                                  const std::function<bool()>&);
    size_t index(int32_t channel, int32_t record, int32_t level) const;
    size_t cellIndex(int32_t channel, int32_t record) const { return size_t(channel - 1) * size_t(records_) + size_t(record - 1); }
    bool packed() const { return levels_ <= 4; }
    int32_t channels_ = 0, records_ = 0, levels_ = 0;
    // Zeroed by the system as its pages are first touched: no pass over tens of megabytes
    // before the fill, which polls between its blocks, and untouched pages cost nothing.
    template <class T>
    class ZeroedArray {
    public:
        ZeroedArray() = default;
        ZeroedArray(const ZeroedArray& o) { *this = o; }
        ZeroedArray& operator=(const ZeroedArray& o);
        ZeroedArray(ZeroedArray&&) noexcept = default;
        ZeroedArray& operator=(ZeroedArray&&) noexcept = default;
        void assign(size_t n);
        void clear() { assign(0); }
        size_t size() const { return n_; }
        T& operator[](size_t i) { return p_.get()[i]; }
        const T& operator[](size_t i) const { return p_.get()[i]; }

    private:
        struct Free {
            void operator()(T* p) const;
        };
        std::unique_ptr<T, Free> p_;
        size_t n_ = 0;
    };
    ZeroedArray<uint16_t> packed_; // levels <= 4
    ZeroedArray<uint8_t> bytes_;   // more levels
};

// Rebuilds `states` from the alarm cells of the whole grid (its rows and odd columns). Fails
// (false, every state 0) when the grid has more rows than recordCount or more columns than
// 2 x channelCount, or an alarm cell is longer than `levels` characters.
bool BuildAlarmStates(const platform::RecordStore& grid, int32_t channelCount, int32_t recordCount,
                      int32_t levels, AlarmStates& states);
// The same, walking channels 1..channelCount and records 1..recordCount instead of the grid's
// extents; fails only on an alarm cell longer than `levels` characters. The cells are read a
// column block at a time; `keepGoing` is asked between blocks, and when it says no the build
// stops (false, every state 0). With `parallel`, channels of up to 512 K records are built a
// group at a time, a channel a thread, `keepGoing` asked before each group.
bool BuildAlarmStatesFor(const platform::RecordStore& grid, int32_t channelCount, int32_t recordCount,
                         int32_t levels, AlarmStates& states, const std::function<bool()>& keepGoing = {},
                         const platform::RecordStore::Parallel& parallel = {});

// Fills the states of `channel` (records 1..the pair's rows) from a decoded column pair, as
// BuildAlarmStatesFor fills them from a grid whose alarm column 2 x channel - 1 is the pair's;
// `states` is Reset for the pair's rows and `levels` already, and other threads may fill other
// channels meanwhile. False when a code has more characters than levels (the channel's states
// are then of no use) or the table does not fit the pair.
bool FillAlarmStatesOfPair(const platform::RecordStore::PackedPair& pair, int32_t channel, int32_t levels,
                           AlarmStates& states);

// BuildAlarmStatesFor, unless `ahead` holds states worked out ahead for the very cells of the
// grid, with channelCount channels, recordCount records and `levels` levels: those are taken
// instead. `ahead` is left empty either way.
bool TakeAlarmStatesOrBuild(std::optional<AlarmStates>& ahead, const platform::RecordStore& grid,
                            int32_t channelCount, int32_t recordCount, int32_t levels, AlarmStates& states,
                            const std::function<bool()>& keepGoing = {},
                            const platform::RecordStore::Parallel& parallel = {});

} // namespace recorder
