/*
 * Decodes the header, stamps and values of a DND file from its in-memory image. ReadHeader has to
 * succeed first: it sets the record geometry and the per-channel scales that RecordSeconds and
 * RecordCells index by.
 */
#include "recorder/families/dndfile.h"

#include "recorder/recorderenv.h"

#include <climits>
#include <cmath>

namespace recorder::dnd {

namespace {

int32_t at32(int64_t p) { return p >= 0 && p <= INT32_MAX ? int32_t(p) : -1; }

} // namespace

DndFault DndFile::ReadHeader()
{
    h_ = DndHeader();
    decimals_.clear();
    scales_.clear();
    const int64_t len = img_.Size();
    if (len < 4 || len > INT32_MAX)
        return DndFault::HeaderCut;
    const float field = img_.ReadSingleLE(0);
    // A count beyond what a file under 2 GB can hold is damage, not channels.
    if (!std::isfinite(field) || field < 0.5f || field > float(INT32_MAX / 64))
        return DndFault::HeaderDamaged;
    // Halves round to even, so 0.5 passes the test above but becomes 0 here, which the next check
    // refuses.
    const int64_t n = int64_t(std::nearbyint(double(field)));
    if (n < 1)
        return DndFault::HeaderDamaged;
    h_.FileChannels = n;
    h_.Channels = int32_t(std::min<int64_t>(n, kMaxLoadedChannels));
    h_.ChannelLimit = n >= kMaxLoadedChannels;
    // The header is eight records long: for N = 10 a record has 48 bytes and the header 384.
    h_.HeaderLength = 64 + 32 * n;
    h_.RecordSize = 4 * n + 8;
    if (len < h_.HeaderLength)
        return DndFault::HeaderCut;
    h_.WholeRecords = int32_t((len - h_.HeaderLength) / h_.RecordSize);
    // The file's length counts its records rounded (halves to even): spare bytes under half a
    // record leave no record out.
    h_.PartialRecord = std::nearbyint(double(len - h_.HeaderLength) / double(h_.RecordSize)) > double(h_.WholeRecords);
    for (int32_t k = 1; k <= h_.Channels; ++k) {
        // Skips seven records and a six-byte stamp, 7 * (4n + 8) + 6 = 28n + 62; for n = 10 the
        // first channel's decimals lie at 342.
        const int32_t d = img_.ReadSingleAsLong(at32(62 + 28 * n + 4 * (int64_t(k) - 1)));
        if (d < 0 || d > 4)
            return DndFault::BadDecimals;
        decimals_.push_back(int16_t(d));
        scales_.push_back(std::pow(10.0, d));
    }
    return DndFault::None;
}

std::optional<etc::RecorderSeconds> DndFile::RecordSeconds(int32_t r) const
{
    if (r < 1 || r > h_.WholeRecords)
        return std::nullopt;
    try {
        // Takes the file's own channel count, not the capped one, since that sets the record
        // width.
        return etc::DateToSeconds(img_.ReadDndRecordTime(int32_t(h_.FileChannels), r));
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

bool DndFile::RecordCells(int32_t r, uint16_t* alarms, platform::RecordCell* values) const
{
    // The 6 steps over the stamp. The record number is not checked here, so callers keep it within
    // 1..WholeRecords.
    const int64_t first = h_.HeaderLength + h_.RecordSize * (int64_t(r) - 1) + 6;
    for (int32_t k = 0; k < h_.Channels; ++k) {
        const double v = double(img_.ReadSingleLE(at32(first + 4 * int64_t(k)))) * scales_[size_t(k)];
        const double code = std::nearbyint(v);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // Cells of earlier channels are already written by then.
        if (!(code >= double(INT32_MIN) && code <= double(INT32_MAX)))
            return false;
        values[k] = platform::RecordCell::sampleCode(int32_t(code), decimals_[size_t(k)]);
        alarms[k] = platform::alarmcell::kNone;
    }
    return true;
}

} // namespace recorder::dnd
