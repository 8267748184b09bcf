/*
 * Turns a VdPlan into the bytes of a data file: header tables, samples, markers, then events.
 * vdOffsets places the parts from the header fields as the plan sets them, and buildVd writes into
 * one zero-filled image at those places, so whatever is not written stays zero. Samples follow the
 * real channel and record counts instead, which lets a plan make header and content disagree.
 * Cutting to length comes last, once every write has had its room.
 */
#include "tests/gen/vdgen.h"

#include "platform/files.h"
#include "tests/gen/genbytes.h"

#include <cstring>

namespace gen {

namespace {

constexpr int32_t kDefaultHeader = 2532;
constexpr int32_t kEventCountAt = 2530;

// Byte offsets of the header tables in one layout. The tables adjoin: with 44 slots, tags at 88
// plus 44 x 16 bytes give units at 792, and 44 x 9 more give records at 1188.
struct Tables {
    int32_t slotCount, tags, units, unitWidth, records, decimals, name;
};
constexpr Tables k44{44, 88, 792, 8, 1188, 1892, 1980};
constexpr Tables k56{56, 100, 996, 9, 1500, 2396, 2508};

using bytes::put16;
using bytes::put32;
using bytes::put8;
// Copies at most `width` bytes and adds no padding; a shorter text relies on the zeros already in
// the image.
void putBytes(QByteArray& a, int64_t at, int width, const QByteArray& bytes)
{
    for (int i = 0; i < width && i < bytes.size(); ++i)
        put8(a, at + i, uint8_t(bytes[i]));
}
// Raw bytes, when given, replace the text and skip the encoding, so a test can store bytes the
// code page would not produce.
QByteArray textBytes(const QString& text, const QByteArray& raw, platform::CodePage cp)
{
    return raw.isEmpty() ? QByteArray::fromStdString(platform::encode(text, cp)) : raw;
}

int32_t headerOf(const VdPlan& s) { return s.headerLength >= 0 ? s.headerLength : kDefaultHeader; }
// Size as the header states it: 3 channels give 12 bytes, or 18 with data kind 4. An explicit 0 is
// kept, since only a negative field means "computed".
int32_t recordSizeOf(const VdPlan& s)
{
    return s.recordSize >= 0 ? s.recordSize : (s.dataKind == 4 ? 6 : 4) * int32_t(s.channels.size());
}

} // namespace

VdOffsets vdOffsets(const VdPlan& s)
{
    VdOffsets o;
    o.records = headerOf(s);
    // Markers follow the records as the header counts them.
    const int32_t n = s.recordCountField >= 0 ? s.recordCountField : s.recordCount;
    // Widened before multiplying, so a large record count does not overflow 32 bits. Two 4-byte
    // channels and 10 records after the default header put the markers at 2532 + 80 = 2612.
    o.markers = o.records + int64_t(recordSizeOf(s)) * n;
    o.events = o.markers + 44 * int64_t(s.markers.size());
    o.end = o.events + 14 * int64_t(s.events.size());
    return o;
}

QByteArray buildVd(const VdPlan& s)
{
    const Tables& T = s.wide() ? k56 : k44;
    const VdOffsets o = vdOffsets(s);
    const int32_t nch = int32_t(s.channels.size());
    const bool two = s.dataKind == 4;
    const int32_t stride = two ? 6 : 4;
    // The samples written follow the channel count; a record size set apart only moves the
    // markers.
    const int64_t samplesEnd = o.records + int64_t(stride) * nch * s.recordCount;
    // The largest of three ends: a shortened header still has room for the field at 2530, and
    // samples fit even when the header counts fewer records than are written.
    QByteArray img(qsizetype(std::max({o.end, samplesEnd, int64_t(kDefaultHeader)})), '\0');

    putBytes(img, 0, 4, s.magic.leftJustified(4, '\0', true));
    put32(img, 4, uint32_t(headerOf(s)));
    put32(img, 8, uint32_t(s.channelCountField >= 0 ? s.channelCountField : nch));
    put32(img, 12, uint32_t(s.dataKind));
    put32(img, 16, uint32_t(recordSizeOf(s)));
    put32(img, 20, uint32_t(s.recordCountField >= 0 ? s.recordCountField : s.recordCount));
    put32(img, 24, 44);
    put32(img, 28, uint32_t(s.markerCountField >= 0 ? s.markerCountField : int32_t(s.markers.size())));
    put32(img, 32, uint32_t(s.start));
    put8(img, 36, s.startTenths);
    put32(img, 40, s.interval);
    // Channels past the table's slots get no header entry, but they still count in the channel
    // field and still have samples.
    for (int32_t c = 0; c < nch && c < T.slotCount; ++c) {
        const ChannelPlan& ch = s.channels[size_t(c)];
        put8(img, 44 + c, uint8_t(ch.numberByte >= 0 ? ch.numberByte : c));
        putBytes(img, T.tags + 16 * c, 16, textBytes(ch.tag, ch.rawTag, s.textCodePage));
        // Slots are 9 bytes apart in both layouts; the 44-channel one fills 8 of them, so its
        // ninth byte stays zero.
        putBytes(img, T.units + 9 * c, T.unitWidth, textBytes(ch.unit, ch.rawUnit, s.textCodePage));
        const int64_t rec = T.records + 16 * c;
        put8(img, rec, ch.sampleWord ? 1 : 0);
        put16(img, rec + 4, uint16_t(ch.scaleLow));
        put8(img, rec + 6, ch.scaleLowDp);
        put16(img, rec + 8, uint16_t(ch.scaleHigh));
        put8(img, rec + 10, ch.scaleHighDp);
        put8(img, rec + 13, ch.color);
        put8(img, T.decimals + 2 * c, uint8_t(ch.decimals));
    }
    putBytes(img, T.name, 16, textBytes(s.instrumentName, {}, s.textCodePage));
    put16(img, kEventCountAt,
          uint16_t(s.eventCountField >= 0 ? s.eventCountField : int32_t(s.events.size())));

    for (int32_t r = 0; r < s.recordCount; ++r) {
        for (int32_t c = 0; c < nch; ++c) {
            const Sample v = s.sampleFn ? s.sampleFn(r, c) : Sample{};
            // Samples run record by record without gaps. With data kind 4 and 2 channels, record
            // 1, channel 1 lies 6 x (1 x 2 + 1) = 18 bytes into the samples.
            const int64_t at = o.records + int64_t(stride) * (int64_t(r) * nch + c);
            put16(img, at, v.word[0]);
            if (two)
                put16(img, at + 2, v.word[1]);
            // The alarm bytes are the last two of the sample: +2 and +3 after one word, +4 and +5
            // after two.
            put8(img, at + stride - 2, v.alarm12);
            put8(img, at + stride - 1, v.alarm34);
        }
    }
    for (size_t i = 0; i < s.markers.size(); ++i) {
        const MarkerPlan& m = s.markers[i];
        const int64_t at = o.markers + 44 * int64_t(i);
        put32(img, at, uint32_t(m.time));
        put32(img, at + 4, m.tenths);
        putBytes(img, at + 8, 32, textBytes(m.text, m.rawText, s.textCodePage));
        put32(img, at + 40, uint32_t(m.number));
    }
    for (size_t i = 0; i < s.events.size(); ++i) {
        const VdEventPlan& e = s.events[i];
        const int64_t at = o.events + 14 * int64_t(i);
        put32(img, at, e.field0);
        put32(img, at + 4, e.field4);
        put16(img, at + 8, e.y);
        // Each part is masked to its own bits so that a large value cannot spill into its
        // neighbour. Kind 2, link 1, orientation 3 give 2 + 16 + 192 = 210.
        put8(img, at + 10, uint8_t((e.kind & 15) | (e.link & 3) << 4 | (e.orientation & 3) << 6));
        put8(img, at + 11, uint8_t((e.color & 15) | (e.penWidth & 15) << 4));
        put16(img, at + 12, e.last);
    }
    if (s.truncateTo >= 0 && s.truncateTo < img.size())
        img.truncate(qsizetype(s.truncateTo));
    return img;
}

bool writeVd(const QString& path, const VdPlan& plan)
{
    return platform::writeFileAtomic(path, buildVd(plan));
}

} // namespace gen
