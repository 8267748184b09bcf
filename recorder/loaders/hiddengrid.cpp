#include "recorder/loaders/hiddengrid.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/grid/valuetext.h"
#include "recorder/loaders/fieldreaders.h"
#include "recorder/recorderenv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace recorder {

namespace vt = platform::valuetext;
using platform::RecordStore;

SampleValue decodeFloatSample(float v)
{
    // The sample is what its grid text says: a status word, or the number of its general text
    // (12.3, not the float's 12.300000190734863).
    const QString t = vt::floatStatusText(v);
    const int st = vt::statusOf(t);
    if (st >= 0)
        return {0, SampleStatus(st + 1)};
    double value = double(v);
    vt::parseNumber(t, value);
    return {value, SampleStatus::Value};
}

int storeStatus(SampleStatus s)
{
    // SampleStatus lists the words in the store's order, after Value.
    return s == SampleStatus::Value ? -1 : int(s) - 1;
}

QString statusWord(SampleStatus s)
{
    const int st = storeStatus(s);
    return st < 0 ? QString() : vt::statusWord(vt::Status(st));
}

uint16_t alarmCodeOfBytes(uint8_t levels12, uint8_t levels34)
{
    // Digits of every byte value, read once through the loaders' own reader.
    static const std::array<uint8_t, 512> digits = [] {
        std::array<uint8_t, 512> t{};
        for (int b = 0; b < 256; ++b) {
            const uint8_t one = uint8_t(b);
            const QString d = LoaderImage(std::span<const uint8_t>(&one, 1)).ReadAlarmDigits(0);
            t[size_t(2 * b)] = uint8_t(d[0].digitValue());
            t[size_t(2 * b + 1)] = uint8_t(d[1].digitValue());
        }
        return t;
    }();
    return platform::alarmcell::fromDigits(digits[2 * levels12], digits[2 * levels12 + 1],
                                           digits[2 * levels34], digits[2 * levels34 + 1]);
}

AlarmByteCodes::AlarmByteCodes()
{
    // Level 1-2 digits are the cell's high byte, level 3-4 digits its low byte, each from its
    // own alarm byte alone.
    for (int b = 0; b < 256; ++b)
        half_[size_t(b)] = uint8_t(alarmCodeOfBytes(uint8_t(b), 0) >> 8);
}

void ResetGrid(RecordStore& grid)
{
    grid.Reset();
    // The value texts read in the user's format, as the scales and time fractions do.
    grid.setDecimalSeparator(recorder::locale().decimalSep);
}

void SetGridExtents(RecordStore& grid, int32_t recordCount, int32_t channelCount)
{
    grid.SetMaxRows(std::max(recordCount, 0));
    grid.SetMaxCols(2 * std::clamp(channelCount, 0, kMaxGridChannels));
}

int32_t GridChannels(int columns)
{
    return std::min(int32_t(std::nearbyint(std::max(columns, 0) / 2.0)), int32_t(kMaxGridChannels));
}

GridFileWriter::GridFileWriter(RecordStore& grid, int32_t firstRow, int32_t lastRow,
                               int32_t columnOffset, int32_t channels)
    : paste_(grid, firstRow, columnOffset, channels), channels_(channels)
{
    // Step 1: the grid holds the file's rows and columns before its records arrive; columns
    // past the 744th cannot exist and their cells are dropped.
    if (lastRow > grid.MaxRows())
        grid.SetMaxRows(std::min(lastRow, RecordStore::kMaxRows));
    const int64_t cols = 2 * (int64_t(columnOffset) + channels);
    if (cols > grid.MaxCols())
        grid.SetMaxCols(int(std::min<int64_t>(cols, RecordStore::kMaxCols)));
    grid.ReserveRows(lastRow);
}

void GridFileWriter::AddRecord(const uint16_t* alarms, const platform::RecordCell* values)
{
    paste_.addRecord(alarms, values);
}

int32_t GridFileWriter::Finish() { return paste_.finish(); }

// ---- AlarmStates ----------------------------------------------------------------------------

void AlarmStates::Reset(int32_t channels, int32_t records, int32_t levels)
{
    if (channels < 0 || records < 0 || levels < 0)
        throw std::out_of_range("negative alarm-state bounds");
    channels_ = channels;
    records_ = records;
    levels_ = levels;
    const size_t cells = size_t(channels) * size_t(records);
    packed_.clear();
    bytes_.clear();
    if (packed())
        packed_.assign(cells);
    else
        bytes_.assign(cells * size_t(levels));
}

template <class T>
void AlarmStates::ZeroedArray<T>::assign(size_t n)
{
    p_.reset();
    n_ = 0;
    if (n == 0)
        return;
    T* p = static_cast<T*>(std::calloc(n, sizeof(T)));
    if (!p)
        throw std::bad_alloc();
    p_.reset(p);
    n_ = n;
}

template <class T>
AlarmStates::ZeroedArray<T>& AlarmStates::ZeroedArray<T>::operator=(const ZeroedArray& o)
{
    if (this != &o) {
        assign(o.n_);
        if (n_ > 0)
            std::memcpy(p_.get(), o.p_.get(), n_ * sizeof(T));
    }
    return *this;
}

template <class T>
void AlarmStates::ZeroedArray<T>::Free::operator()(T* p) const
{
    std::free(p);
}

template class AlarmStates::ZeroedArray<uint16_t>;
template class AlarmStates::ZeroedArray<uint8_t>;

size_t AlarmStates::index(int32_t channel, int32_t record, int32_t level) const
{
    if (channel < 1 || channel > channels_ || record < 1 || record > records_ || level < 1 || level > levels_)
        throw std::out_of_range("alarm state index outside the table");
    return cellIndex(channel, record);
}

uint8_t AlarmStates::at(int32_t channel, int32_t record, int32_t level) const
{
    const size_t i = index(channel, record, level);
    if (packed())
        return uint8_t(packed_[i] >> (16 - 4 * level) & 15);
    return bytes_[i * size_t(levels_) + size_t(level - 1)];
}

void AlarmStates::set(int32_t channel, int32_t record, int32_t level, uint8_t digit)
{
    const size_t i = index(channel, record, level);
    if (packed()) {
        const int shift = 16 - 4 * level;
        packed_[i] = uint16_t((packed_[i] & ~(15 << shift)) | (digit & 15) << shift);
    } else {
        bytes_[i * size_t(levels_) + size_t(level - 1)] = digit;
    }
}

bool AlarmStates::any(int32_t channel, int32_t record, int32_t levels) const
{
    const size_t i = cellIndex(channel, record);
    levels = std::min(levels, levels_);
    if (packed())
        return levels > 0 && (packed_[i] >> (16 - 4 * levels)) != 0;
    for (int32_t l = 0; l < levels; ++l)
        if (bytes_[i * size_t(levels_) + size_t(l)])
            return true;
    return false;
}

int32_t AlarmStates::nextAlarm(int32_t channel, int32_t from, int32_t to, int32_t levels) const
{
    levels = std::min(levels, levels_);
    if (levels <= 0 || from > to)
        return std::max(from, to + 1);
    if (!packed()) {
        for (int32_t r = from; r <= to; ++r)
            if (any(channel, r, levels))
                return r;
        return to + 1;
    }
    const uint16_t mask = uint16_t(0xFFFFu << (16 - 4 * levels));
    const uint16_t* p = &packed_[cellIndex(channel, from)];
    const size_t n = size_t(to - from) + 1;
    // Four cells a step: most records of most channels are in no alarm.
    const uint64_t mask4 = uint64_t(mask) * 0x0001000100010001ull;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        if (w & mask4)
            break;
    }
    for (; i < n; ++i)
        if (p[i] & mask)
            return from + int32_t(i);
    return to + 1;
}

namespace {

// A byte of an alarm cell code (two characters, digit + 1 or 0 for none) as two state digits.
constexpr std::array<uint8_t, 256> kStateByte = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const int hi = b >> 4, lo = b & 15;
        const int dh = hi >= 1 && hi <= 10 ? hi - 1 : 0, dl = lo >= 1 && lo <= 10 ? lo - 1 : 0;
        t[size_t(b)] = uint8_t(dh << 4 | dl);
    }
    return t;
}();

// A cell pasted as text: every character a level, non-digits 0.
bool textStates(const QString& t, int32_t levels, AlarmStates& states, int32_t c, int32_t r)
{
    if (t.size() > levels)
        return false;
    for (int l = 1; l <= t.size(); ++l)
        states.set(c, r, l, uint8_t(t[l - 1].isDigit() ? t[l - 1].digitValue() : 0));
    return true;
}

} // namespace

// Fills the states of channel c, records 1..records, from its alarm codes (read(firstRow, n, out)
// a block at a time; text(row) for a code that stands for a text): false when a cell has more
// characters than levels, or when `ask` says no before a block.
template <class ReadCodes, class TextOf>
bool fillChannelStates(const ReadCodes& read, const TextOf& text, int32_t c, int32_t records, int32_t levels,
                       AlarmStates& states, const std::function<bool()>& ask)
{
    constexpr int32_t kBlock = 65536;
    // Characters past the last level fail the build: the nibbles below level `levels`.
    const uint16_t beyond = levels >= 4 ? 0 : uint16_t(0xFFFF >> (4 * levels));
    std::vector<uint16_t> codes(size_t(std::clamp(records, 0, kBlock)));
    for (int32_t r0 = 1; r0 <= records; r0 += kBlock) {
        if (ask && !ask())
            return false;
        const int32_t n = std::min(kBlock, records - r0 + 1);
        read(r0, n, codes.data());
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t code = codes[size_t(k)];
            if (code == platform::alarmcell::kEmpty)
                continue;
            const int32_t r = r0 + k;
            if (code == platform::alarmcell::kText) {
                if (!textStates(text(r), levels, states, c, r))
                    return false;
                continue;
            }
            if (code & beyond)
                return false; // more characters than levels
            const uint16_t digits = uint16_t(kStateByte[code >> 8] << 8 | kStateByte[code & 0xFF]);
            if (states.packed()) {
                states.packed_[states.cellIndex(c, r)] = uint16_t(digits & ~beyond);
            } else {
                for (int l = 1; l <= 4; ++l)
                    if (const uint8_t d = uint8_t(digits >> (16 - 4 * l) & 15))
                        states.set(c, r, l, d);
            }
        }
    }
    return true;
}

// Fills the states of channels 1..channels and records 1..records from the grid, a block of
// each alarm column at a time. With `parallel`, channels of up to kParallelRecords records are
// filled in groups of about kGroupCells cells, each group's channels a thread each, `keepGoing`
// asked before each group instead of each block.
static bool fillAlarmStates(const RecordStore& grid, int32_t channels, int32_t records, int32_t levels, AlarmStates& states,
                     const std::function<bool()>& keepGoing, const RecordStore::Parallel& parallel)
{
    constexpr int32_t kParallelRecords = 1 << 19;
    constexpr int64_t kGroupCells = 4 << 20;
    // One channel's states; false when a cell has more characters than levels, or when
    // `ask` says no before a block.
    auto fillChannel = [&](int32_t c, const std::function<bool()>& ask) {
        const int col = 2 * c - 1;
        return fillChannelStates([&](int32_t r0, int32_t n, uint16_t* out) { grid.ReadAlarmCodes(col, r0, n, out); },
                                 [&](int32_t r) { return grid.text(col, r); }, c, records, levels, states, ask);
    };
    if (!parallel || records > kParallelRecords) {
        for (int32_t c = 1; c <= channels; ++c)
            if (!fillChannel(c, keepGoing))
                return false;
        return true;
    }
    // Each channel's states are its own part of the table.
    const int32_t perGroup = int32_t(std::clamp<int64_t>(kGroupCells / std::max(records, 1), 1, std::max(channels, 1)));
    for (int32_t first = 1; first <= channels; first += perGroup) {
        const int32_t n = std::min(perGroup, channels - first + 1);
        if (keepGoing && !keepGoing())
            return false;
        std::vector<char> filled(static_cast<size_t>(n), 0);
        parallel(n, [&](int k) { filled[size_t(k)] = fillChannel(first + k, {}) ? 1 : 0; });
        if (std::find(filled.begin(), filled.end(), 0) != filled.end())
            return false;
    }
    return true;
}

bool BuildAlarmStates(const RecordStore& grid, int32_t channelCount, int32_t recordCount,
                      int32_t levels, AlarmStates& states)
{
    states.Reset(channelCount, recordCount, levels);
    if (grid.MaxRows() > recordCount || grid.MaxCols() > 2 * channelCount)
        return false;
    // Odd columns 1..MaxCols: an odd last column still belongs to channel (k + 1) / 2.
    const int32_t channels = (grid.MaxCols() + 1) / 2;
    if (!fillAlarmStates(grid, channels, grid.MaxRows(), levels, states, {}, {})) {
        states.Reset(channelCount, recordCount, levels);
        return false;
    }
    return true;
}

bool FillAlarmStatesOfPair(const RecordStore::PackedPair& pair, int32_t channel, int32_t levels, AlarmStates& states)
{
    if (channel < 1 || channel > states.Channels() || pair.rows() != states.Records() || levels != states.Levels())
        return false;
    // A pair holds compact codes only, never a text.
    return fillChannelStates([&](int32_t r0, int32_t n, uint16_t* out) { pair.ReadAlarmCodes(r0 - 1, n, out); },
                             [](int32_t) { return QString(); }, channel, pair.rows(), levels, states, {});
}

bool TakeAlarmStatesOrBuild(std::optional<AlarmStates>& ahead, const RecordStore& grid, int32_t channelCount,
                            int32_t recordCount, int32_t levels, AlarmStates& states,
                            const std::function<bool()>& keepGoing, const RecordStore::Parallel& parallel)
{
    std::optional<AlarmStates> taken = std::move(ahead);
    ahead.reset();
    if (taken && taken->Channels() == channelCount && taken->Records() == recordCount && taken->Levels() == levels) {
        states = std::move(*taken);
        return true;
    }
    return BuildAlarmStatesFor(grid, channelCount, recordCount, levels, states, keepGoing, parallel);
}

bool BuildAlarmStatesFor(const RecordStore& grid, int32_t channelCount, int32_t recordCount,
                         int32_t levels, AlarmStates& states, const std::function<bool()>& keepGoing,
                         const RecordStore::Parallel& parallel)
{
    states.Reset(channelCount, recordCount, levels);
    if (!fillAlarmStates(grid, channelCount, recordCount, levels, states, keepGoing, parallel)) {
        states.Reset(channelCount, recordCount, levels);
        return false;
    }
    return true;
}

} // namespace recorder
