// ZTF decoder and the loaders' field readers over hostile images. The input is the clear image
// (so the fuzzer reaches the structure); the load path masks it first and reads it back.
#include "recorder/decoder/clsVDP.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/loaders/fieldreaders.h"
#include "recorder/recorderenv.h"
#include "recorder/ztf/ztffile.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace recorder;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

namespace {

// Needs a file whose decode or load returned None. The caps on records and events bound the run
// time on large counts.
void walk(const ztf::ZtfFile& z)
{
    const int32_t records = std::min(z.recordCount(), 2000);
    // At least one element, so the decoder gets valid pointers even with no records.
    std::vector<double> v(size_t(std::max(records, 1)));
    std::vector<SampleStatus> st(v.size());
    for (int32_t c = 0; c < z.channelCount(); ++c) {
        for (int slot = 0; slot < z.valuesPerChannel(); ++slot)
            z.decodeColumn(c, slot, 0, records, v.data(), st.data());
        for (int32_t r = 0; r < records; ++r) {
            z.sample(r, c);
            z.value(r, c, z.valuesPerChannel() - 1);
        }
    }
    const ztf::ZtfHeader& h = z.header();
    // Runs from -1 up to the count itself, so the index before the first and the one past the last
    // are both tried: a count of 3 visits -1 to 3. The audit and alarm loops do the same.
    for (int32_t i = -1; i <= std::min(h.markers.count, 200); ++i)
        z.marker(i);
    for (int32_t i = -1; i <= std::min(h.audit.count, 200); ++i)
        z.audit(i);
    for (int32_t i = -1; i <= std::min(h.alarms.count, 200); ++i)
        z.alarmSummary(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray clear(reinterpret_cast<const char*>(data), qsizetype(size));
    clsVDP image;
    image.iniByteArry(clear);
    ztf::ZtfFile z;
    // A refusal is a normal outcome; only an image that decodes is walked.
    if (z.decode(image) == ztf::ZtfError::None)
        walk(z);

    // Masking works on a copy, because the clear image is the fuzzer's input as it stands. The
    // size test also guarantees that byte 8, which is passed to the mask, exists.
    QByteArray masked = clear;
    if (masked.size() > 12)
        RecorderMask::applyMask({reinterpret_cast<uint8_t*>(masked.data()), size_t(masked.size())}, 12,
                                uint8_t(masked[8]), RecorderMask::MaskMultiplier());
    ztf::ZtfFile loaded;
    if (loaded.load(std::move(masked)) == ztf::ZtfError::None)
        walk(loaded);

    LoaderImage li({data, size});
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (size_t i = 0; i + 2 < size && i < 48; i += 2) {
        // Two bytes, low one first, less 8: the offsets run from -8 to 65527, so they fall before
        // the image and past its end too. Bytes 4 and 0 give -4.
        const int32_t off = int32_t(data[i] | data[i + 1] << 8) - 8;
        li.ReadAlarmDigits(off);
        li.ReadFixedText(off, int16_t(data[i] % 40));
        li.ReadInt16BE(off);
        li.ReadSingleLE(off);
        li.ReadSingleAsLong(off);
        li.ReadInt32LE(off);
        li.ReadUInt32LE(off);
        li.ReadMarkNumber(off);
        LoaderImage::MapUnitCharacter(off, data[i] % 12);
        // These two readers may throw ReadError. The calls above have no handler, so an exception
        // from one of them ends the run as a crash.
        try { li.ReadUtf8Text(off, data[i + 1] % 40); } catch (const ReadError&) {}
        try { li.ReadDndRecordTime(data[i] % 130, off); } catch (const ReadError&) {}
    }
    return 0;
}
