#include "recorder/loaders/hiddengrid.h"

#include "platform/grid/valuetext.h"
#include "recorder/loaders/fieldreaders.h"
#include "recorder/recorderenv.h"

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
    states_.assign(size_t(channels) * size_t(records) * size_t(levels), 0);
    states_.shrink_to_fit();
}

size_t AlarmStates::index(int32_t channel, int32_t record, int32_t level) const
{
    if (channel < 1 || channel > channels_ || record < 1 || record > records_ || level < 1 || level > levels_)
        throw std::out_of_range("alarm state index outside the table");
    return (size_t(channel - 1) * size_t(records_) + size_t(record - 1)) * size_t(levels_) + size_t(level - 1);
}

uint8_t AlarmStates::at(int32_t channel, int32_t record, int32_t level) const
{
    return states_[index(channel, record, level)];
}

uint8_t& AlarmStates::at(int32_t channel, int32_t record, int32_t level)
{
    return states_[index(channel, record, level)];
}

namespace {

// Fills the states of channels 1..channels and records 1..records from the grid.
bool fillStates(const RecordStore& grid, int32_t channels, int32_t records, int32_t levels, AlarmStates& states)
{
    for (int32_t c = 1; c <= channels; ++c) {
        const int col = 2 * c - 1;
        for (int32_t r = 1; r <= records; ++r) {
            const uint16_t code = grid.AlarmCode(col, r);
            if (code == platform::alarmcell::kEmpty)
                continue;
            if (code == platform::alarmcell::kText) {
                // A cell pasted as text: every character a level, non-digits 0.
                const QString t = grid.text(col, r);
                if (t.size() > levels)
                    return false;
                for (int l = 1; l <= t.size(); ++l)
                    states.at(c, r, l) = uint8_t(t[l - 1].isDigit() ? t[l - 1].digitValue() : 0);
                continue;
            }
            for (int l = 1; l <= 4; ++l) {
                const int d = grid.AlarmDigit(col, r, l);
                if (l > levels) {
                    if (code >> (16 - 4 * l) & 15)
                        return false; // more characters than levels
                } else if (d) {
                    states.at(c, r, l) = uint8_t(d);
                }
            }
        }
    }
    return true;
}

} // namespace

bool BuildAlarmStates(const RecordStore& grid, int32_t channelCount, int32_t recordCount,
                      int32_t levels, AlarmStates& states)
{
    states.Reset(channelCount, recordCount, levels);
    if (grid.MaxRows() > recordCount || grid.MaxCols() > 2 * channelCount)
        return false;
    // Odd columns 1..MaxCols: an odd last column still belongs to channel (k + 1) / 2.
    const int32_t channels = (grid.MaxCols() + 1) / 2;
    if (!fillStates(grid, channels, grid.MaxRows(), levels, states)) {
        states.Reset(channelCount, recordCount, levels);
        return false;
    }
    return true;
}

bool BuildAlarmStatesFor(const RecordStore& grid, int32_t channelCount, int32_t recordCount,
                         int32_t levels, AlarmStates& states)
{
    states.Reset(channelCount, recordCount, levels);
    if (!fillStates(grid, channelCount, recordCount, levels, states)) {
        states.Reset(channelCount, recordCount, levels);
        return false;
    }
    return true;
}

} // namespace recorder
