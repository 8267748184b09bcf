/*
 * Decodes WJ recordings from a file image in two stages. The header's unit words are first turned
 * into a map of the switched-on channels and levels, and ReadHeader then turns that map into byte
 * offsets within a record, kept in ch_. RecordCells works from these offsets alone, so it needs a
 * ReadHeader that returned None and output arrays with one entry for each mapped channel.
 */
#include "recorder/families/wjfile.h"

#include <cmath>
#include <QtAlgorithms>
#include <climits>

namespace recorder::wj {

namespace {

int32_t at32(int64_t p) { return p >= 0 && p <= INT32_MAX ? int32_t(p) : -1; }

} // namespace

QStringList WjChannelMap::ChannelNames() const
{
    QStringList out;
    for (int32_t i = 1; i <= Count; ++i)
        out << Names[size_t(i)];
    return out;
}

// Entry 0 of the map is a placeholder, so the copy starts at entry 1; an empty map gives an empty
// list.
std::vector<int16_t> WjChannelMap::DecimalsList() const
{
    return std::vector<int16_t>(Decimals.begin() + 1, Decimals.begin() + Count + 1);
}

void ClearWjChannelMap(WjChannelMap& map) { map = WjChannelMap(); }

int16_t ReadWjChannelDecimals(const FileImage& img, int32_t n)
{
    const int32_t g = 1 + (n - 1) / 12;
    // Each unit takes 24 bytes of decimals and 8 more before the next unit's: position 13, the
    // first of unit 2, is read at 80.
    return int16_t(img.ReadInt16BE(48 + 2 * (n - 1) + 8 * (g - 1)));
}

void BuildWjChannelMap(const FileImage& img, WjChannelMap& map)
{
    ClearWjChannelMap(map);
    std::array<uint16_t, 6> w{};
    for (int g = 1; g <= 5; ++g)
        w[size_t(g)] = uint16_t(img.ReadInt16BE(36 + 2 * (g - 1)));
    for (int g = 1; g <= 5; ++g) {
        for (int j = 1; j <= 4; ++j) {
            // Bits 12 to 15 of a unit word switch levels 1 to 4, the low twelve bits its channels.
            // A word of 0x3005 means levels 1 and 2, and the unit's first and third channel.
            const bool on = w[size_t(g)] & (1u << (11 + j));
            map.GroupFlags[size_t(g)][size_t(j)] = on ? -1 : 0;
            map.GroupFlagCount[size_t(g)] += on ? 1 : 0;
        }
        map.GroupChannelCount[size_t(g)] = int16_t(qPopulationCount(uint32_t(w[size_t(g)] & 0x0FFF)));
    }
    for (int n = 1; n <= 60; ++n) {
        const int g = 1 + (n - 1) / 12;
        const int b = n - 1 - 12 * (g - 1);
        if (!(w[size_t(g)] & (1u << b)))
            continue;
        // Channels that are off leave no gap: if only positions 1 and 15 are on, they become
        // entries 1 and 2, and Numbers keeps the 15.
        const int k = ++map.Count;
        map.Names[size_t(k)] = QStringLiteral("CH%1").arg(n);
        map.Numbers[size_t(k)] = int16_t(n);
        map.Decimals[size_t(k)] = ReadWjChannelDecimals(img, n);
    }
}

WjFault WjFile::ReadHeader(WjChannelMap& map, bool needInterval)
{
    h_ = WjHeader();
    ch_.clear();
    const int64_t len = img_.Size();
    h_.Magic = img_.ReadMagic4(0);
    if (len < kWjHeaderLength || len > INT32_MAX)
        return WjFault::HeaderCut;
    BuildWjChannelMap(img_, map);
    h_.RecordSize = img_.ReadUInt16BE(30) + 8;
    h_.IntervalMs = img_.ReadUInt32BE(32);
    h_.ChannelCount = map.Count;
    if (needInterval && h_.IntervalMs == 0)
        return WjFault::BadInterval;

    // Offsets of every channel's value and alarm words inside a record.
    int32_t a = 0, i = 0;
    for (int u = 1; u <= 5; ++u) {
        const int32_t n = map.GroupChannelCount[size_t(u)];
        const int32_t last = i + n; // the unit's last channel
        for (int32_t k = 1; k <= n; ++k) {
            ++i;
            Channel c;
            c.valueAt = 8 + 2 * (i - 1) + a;
            c.bit = map.Numbers[size_t(i)] - 12 * (u - 1) - 1;
            c.decimals = map.Decimals[size_t(i)];
            int32_t level = 0;
            for (int m = 1; m <= 4; ++m) {
                // Only switched-on levels take a word, so level numbers the words present: with
                // levels 2 and 4 on, level 4 is the second word.
                if (map.GroupFlags[size_t(u)][size_t(m)] == -1)
                    c.levelAt[size_t(m - 1)] = 8 + 2 * (last - 1) + 2 * (++level) + a;
                else
                    c.levelAt[size_t(m - 1)] = -1;
            }
            if (c.decimals < 0 || c.decimals > 4)
                return WjFault::BadDecimals;
            ch_.push_back(c);
        }
        // Added once a unit, after its channels, and also for a unit that has levels but no
        // channels.
        a += 2 * map.GroupFlagCount[size_t(u)];
    }
    // The values and alarm words must lie inside the record, or they are read from the next.
    if (h_.RecordSize < 8 + 2 * i + a)
        return WjFault::RecordSizeMismatch;
    // The first stamp ends at byte 216, so a shorter file has no start to read.
    if (len < kWjHeaderLength + 8)
        return WjFault::NoRecord; // no first record: no start
    h_.StartSeconds = uint32_t(img_.ReadInt32BE(212));
    h_.StartDate = etc::SecondsToDate(etc::RecorderSeconds(h_.StartSeconds));
    const int64_t body = len - kWjHeaderLength;
    h_.WholeRecords = int32_t(body / h_.RecordSize);
    // The record count is the length past byte 207 over the record size, rounded (halves to
    // even): a record that count takes in and the file does not hold whole was left out.
    h_.PartialRecord = std::nearbyint(double(body + 1) / double(h_.RecordSize)) > double(h_.WholeRecords);
    return WjFault::None;
}

void WjFile::RecordCells(int32_t r, uint16_t* alarms, platform::RecordCell* values) const
{
    const int64_t first = kWjHeaderLength + int64_t(h_.RecordSize) * (int64_t(r) - 1);
    const int32_t n = int32_t(ch_.size());
    for (int32_t q = 0; q < n; ++q) {
        const Channel& c = ch_[size_t(q)];
        values[q] = platform::RecordCell::sampleCode(img_.ReadInt16BE(at32(first + c.valueAt)), c.decimals);
        int d[4];
        for (int m = 0; m < 4; ++m) {
            const int32_t at = c.levelAt[size_t(m)];
            // The shift binds before the mask. Sign extension of the word only touches bits 16 and
            // up, while the channel bit is 0 to 11.
            d[m] = at >= 0 && (uint32_t(img_.ReadInt16BE(at32(first + at))) >> c.bit & 1u) ? 9 : 0;
        }
        alarms[q] = platform::alarmcell::fromDigits(d[0], d[1], d[2], d[3]);
    }
}

} // namespace recorder::wj
