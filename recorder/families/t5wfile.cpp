/*
 * Decodes the header and records of T5W recordings held in a file image. ReadHeader must return
 * None before records are read: it works out the record layout, checks it against the file length
 * and fills the decimals list. The length of that list is the number of columns RecordCells
 * writes, so both of its output arrays need LoadedColumns entries.
 */
#include "recorder/families/t5wfile.h"

#include "recorder/families/hg5.h"
#include "recorder/time/valueformat.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace recorder::t5w {

namespace {

// An offset that does not fit 32 bits becomes -1 instead of wrapping round to a position that
// belongs to other data.
int32_t at32(int64_t p) { return p >= 0 && p <= INT32_MAX ? int32_t(p) : -1; }

// Seconds from 1970-01-01 to 2000-01-01.
constexpr int64_t kUnixToRecorder = 946684800;

} // namespace

int32_t ReadT5wCorrection(const FileImage& img) { return img.ReadUInt32BE(2232); }

T5wFault T5wFile::ReadHeader(bool needInterval)
{
    h_ = T5wHeader();
    decimals_.clear();
    const int64_t len = img_.Size();
    h_.Magic = img_.ReadMagic4(0);
    if (len < 2236 || len > INT32_MAX)
        return T5wFault::HeaderCut;
    h_.Version = img_.ReadUInt16BE(2226);
    h_.HeaderLength = hg5::GetHg5HeaderLength(img_);
    h_.TableOffset = img_.ReadUInt32BE(4);
    h_.DataKind = img_.ReadUInt32BE(12);
    const int64_t sizeField = img_.ReadUInt32BE(16);
    h_.RecordSize = int32_t(std::min<int64_t>(sizeField + 4, INT32_MAX));
    h_.IntervalTenths = img_.ReadUInt32BE(40);
    // Milliseconds are the tenths times 100, a product that no longer fits 32 bits above 21474836.
    if (h_.IntervalTenths > INT32_MAX / 100)
        return T5wFault::HeaderDamaged;
    if (needInterval && h_.IntervalTenths == 0)
        return T5wFault::BadInterval;
    if (h_.HeaderLength < 2236 || h_.HeaderLength > len)
        return T5wFault::HeaderDamaged;
    if (len < int64_t(h_.HeaderLength) + 4)
        return T5wFault::NoRecord; // no first time stamp
    h_.ChannelCount = h_.Version > 2 ? img_.ReadUInt32BE(8) : int32_t(std::nearbyint(sizeField / 4.0));
    h_.BlockSize = h_.Version > 2 ? img_.ReadUInt16BE(h_.TableOffset + 14) : 52;
    h_.SampleSize = h_.DataKind == 2 ? 6 : 4;
    const int64_t columns = int64_t(h_.ChannelCount) * (h_.DataKind == 4 ? 2 : 1);
    if (columns > INT32_MAX / 8)
        return T5wFault::HeaderDamaged;
    h_.Columns = int32_t(columns);
    // The samples are placed by the column count: the record size must agree with it.
    if (int64_t(h_.RecordSize) != 4 + int64_t(h_.SampleSize) * columns)
        return T5wFault::RecordSizeMismatch;
    const int64_t whole = (len - h_.HeaderLength) / h_.RecordSize;
    // Without a count in the header the length counts the records, rounded (halves to even).
    h_.PartialRecord = std::nearbyint(double(len - h_.HeaderLength) / double(h_.RecordSize)) > double(whole);
    h_.RecordCount = h_.Version > 2 ? img_.ReadUInt32BE(20) : int32_t(whole);
    h_.WholeRecords = int32_t(std::min<int64_t>(h_.RecordCount, whole));

    // Start: the stamp plus the correction, in recorder seconds.
    const uint32_t stamp = uint32_t(img_.ReadInt32LE(h_.HeaderLength));
    // The stamp is widened as unsigned, so values past 2147483647 stay positive. A stamp of
    // 946684800 without correction gives 0, the start of 2000.
    h_.StartSeconds = int64_t(stamp) + ReadT5wCorrection(img_) - kUnixToRecorder;
    h_.StartDate = etc::SecondsToDate(h_.StartSeconds);
    h_.StartMsec = hg5::GetHg5StartMsec(img_);

    // Decimals per column from block q; 16-bit samples need 0..4.
    for (int64_t q = 1; q <= std::min<int64_t>(columns, kMaxLoadedColumns); ++q) {
        // Blocks lie BlockSize bytes apart: with 52, column 3 has its decimals at TableOffset +
        // 150.
        const int16_t d = int16_t(img_.ReadUInt16BE(at32(int64_t(h_.TableOffset) + 46 + int64_t(h_.BlockSize) * (q - 1))));
        if (h_.DataKind != 2 && (d < 0 || d > 4))
            return T5wFault::BadDecimals;
        decimals_.push_back(d);
    }
    return T5wFault::None;
}

int16_t T5wFile::ValueDecimals(int32_t q) const
{
    if (h_.DataKind == 2)
        return etc::kSingleDigits;
    return q >= 1 && q <= LoadedColumns() ? decimals_[size_t(q - 1)] : etc::kPenDecimals;
}

void T5wFile::RecordCells(int32_t r, uint16_t* alarms, platform::RecordCell* values) const
{
    // The 4 skips the time stamp: with a 2236-byte header and 12-byte records, the first sample of
    // record 2 is at 2252.
    const int64_t first = int64_t(h_.HeaderLength) + int64_t(h_.RecordSize) * (int64_t(r) - 1) + 4;
    const int32_t n = int32_t(decimals_.size());
    const bool floats = h_.DataKind == 2;
    for (int32_t q = 0; q < n; ++q) {
        const int64_t p = first + int64_t(h_.SampleSize) * q;
        if (floats) {
            values[q] = platform::RecordCell::floatSample(img_.ReadSingleLE(at32(p)));
        } else {
            values[q] = platform::RecordCell::sampleCode(img_.ReadInt16LE(at32(p)), decimals_[size_t(q)]);
        }
        const int b = img_.ReadByteAt(at32(p + 3));
        // Bits 0 to 3 become the four alarm digits, 9 for set: a byte of 5 gives 9, 0, 9, 0.
        alarms[q] = platform::alarmcell::fromDigits(b & 1 ? 9 : 0, b & 2 ? 9 : 0, b & 4 ? 9 : 0, b & 8 ? 9 : 0);
    }
}

} // namespace recorder::t5w
