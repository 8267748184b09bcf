/*
 * Builds ZTF files from a plan, with variants that are damaged or very large. buildClear lays out
 * header, data, markers, audit and alarm records in a zeroed image, and sealAll then adds the
 * check words by walking the sizes and counts found in that header. maskImage comes after sealing,
 * because sealAll has to read clear fields and the check words are made over clear bytes. sizesOf
 * and sectionOffsets are shared by the builders, so a change of record size moves all later
 * sections alike.
 */
#include "tests/gen/ztfgen.h"

#include "platform/files.h"
#include "recorder/decoder/recordermask.h"
#include "tests/gen/genbytes.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace gen {

using namespace recorder::ztf;

namespace {

// data() detaches a shared QByteArray, so writes through this pointer do not reach other copies of
// it.
uint8_t* bytesOf(QByteArray& a) { return reinterpret_cast<uint8_t*>(a.data()); }

using bytes::put16;
using bytes::put32;
using bytes::put8;
// Reads little-endian on any host. The bytes are taken as unsigned first, so one of 0x80 or more
// is not sign-extended into the higher bits. The caller makes sure that four bytes exist at `at`.
uint32_t get32(const QByteArray& a, int64_t at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(a.constData()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Cuts the encoded bytes, not the characters, to `width`; a shorter text leaves the rest of the
// field as it was, zero in a new image. Non-empty `raw` is stored as given, without encoding.
void putText(QByteArray& a, int64_t at, int width, const QString& text, const QByteArray& raw,
             platform::CodePage cp)
{
    const QByteArray bytes = raw.isEmpty() ? QByteArray::fromStdString(platform::encode(text, cp)) : raw;
    const int n = std::min<int>(width, int(bytes.size()));
    std::memcpy(bytesOf(a) + at, bytes.constData(), size_t(n));
}

struct Sizes {
    int32_t header, data, marker, audit, alarm;
};

// Zero in a plan's size field means "use the default", so a data record of size 0 needs the
// separate emptyDataRecords flag, which wins over dataRecordSize. The default data record is the
// samples plus a 2-byte check word: 3 channels with data kind 4 take 3 x 6 + 2 = 20 bytes.
Sizes sizesOf(const ZtfPlan& s)
{
    const LayoutOffsets& L = offsetsOf(s.layout);
    const int32_t stride = s.dataKind == 4 ? 6 : 4;
    return {s.headerLength ? s.headerLength : L.minHeaderLength(),
            s.emptyDataRecords ? 0 : s.dataRecordSize ? s.dataRecordSize : stride * int32_t(s.channels.size()) + 2,
            s.markerRecordSize ? s.markerRecordSize : Marker::MinSize,
            s.auditRecordSize ? s.auditRecordSize : Audit::MinSize,
            s.alarmRecordSize ? s.alarmRecordSize : AlarmSum::MinSize};
}

} // namespace

// Stores the key in the image and masks it in place from kDataMaskStart on. A multiplier of 0
// selects the one RecorderMask supplies. Images of 8 bytes or fewer are left unchanged.
void maskImage(QByteArray& image, uint8_t key, int multiplier)
{
    if (image.size() <= 8)
        return;
    put8(image, RecorderMask::kDataKeyOffset, key);
    RecorderMask::applyMask(std::span<uint8_t>(bytesOf(image), size_t(image.size())),
                            RecorderMask::kDataMaskStart, key,
                            multiplier ? multiplier : RecorderMask::MaskMultiplier());
}

// Seals the header, then each record of the four sections in file order. It takes everything from
// the image itself, so it must run before masking and after the last field is written.
void sealAll(QByteArray& img)
{
    if (img.size() < 32)
        return;
    // Only the image is passed in, so the second magic byte decides where the audit and alarm
    // fields are: '3' means N3V, anything else N2V.
    const bool n3v = img[1] == '3';
    const LayoutOffsets& L = n3v ? kN3V : kN2V;
    const int64_t len = img.size();
    const int64_t h = get32(img, Hdr::HeaderLength);
    if (h < 2 || h > len)
        return;
    RecordChecksum::seal(bytesOf(img), size_t(h));
    int64_t pos = h;
    const int32_t at[4][2] = {{Hdr::DataSize, Hdr::DataCount},
                              {Hdr::MarkerSize, Hdr::MarkerCount},
                              {L.auditSize, L.auditCount},
                              {L.alarmSize, L.alarmCount}};
    // The order of this table is the order of the sections in the file, since `pos` runs on from
    // one section into the next.
    for (const auto& sc : at) {
        // A shortened header may end before these fields; what lies there would then be record
        // data, not a size and count.
        if (sc[1] + 4 > h)
            return;
        const int64_t size = get32(img, sc[0]);
        const int64_t count = get32(img, sc[1]);
        // Stops at the end of the image when the count claims more records than exist, and skips
        // records too small for the 2-byte check word.
        for (int64_t r = 0; r < count && size >= 2 && pos + size <= len; ++r, pos += size)
            RecordChecksum::seal(bytesOf(img) + pos, size_t(size));
    }
}

// Packs a value as a mantissa from bit 5 up, a divide flag in bit 4 and a power of ten in bits 0
// to 3. With 1 decimal, 1.25 scales to 12.5, is multiplied once to 125, and becomes 125 x 32 + 16
// + 1 = 4017. With 2 decimals, 123.4 scales to 12340, is divided twice to 123.4, and becomes 123 x
// 32 + 2 = 3938.
uint16_t encodeSampleWord(double value, int decimals)
{
    // Written as a negation so that NaN also gives 0, along with zero and negative values.
    if (!(value > 0))
        return 0;
    double t = value * recorder::pow10i(decimals);
    int x = 0;
    bool divide = false;
    // Below 1016.5 the mantissa rounds to 1016 at most; 1017 to 1023 are the status codes of
    // statusWord. The limit of 15 on `x` keeps the exponent within its four bits.
    if (t >= 1016.5) {
        while (t >= 1016.5 && x < 15) {
            t /= 10;
            ++x;
        }
    } else {
        // More digits of the mantissa while the value is not whole.
        while (std::fabs(t - std::nearbyint(t)) > 1e-9 * std::max(1.0, t) && t * 10 < 1016.5 && x < 15) {
            t *= 10;
            ++x;
            divide = true;
        }
    }
    // The cap matters when the loop stopped at exponent 15 with `t` still too large: the mantissa
    // must not turn into a status code.
    const int m = std::min(1016, int(std::nearbyint(t)));
    return uint16_t(m << 5 | (divide ? 0x10 : 0) | x);
}

// Relies on the order of SampleStatus: the seven states from NData on map to mantissas 1017 to
// 1023. Reordering the enum would change the words written.
uint16_t statusWord(SampleStatus s)
{
    const int i = int(s) - int(SampleStatus::NData);
    if (s == SampleStatus::Value || i < 0 || i > 6)
        return uint16_t(1017 << 5); // no word of its own: N.DATA
    return uint16_t((1017 + i) << 5);
}

// Clamping to ±32760 keeps ordinary values off the codes that statusCode gives out at both ends of
// the range. With 1 decimal, 50.04 becomes 500, and 5000 is held at 32760.
int16_t encodeFixed(double value, int decimals)
{
    const double v = std::nearbyint(value * recorder::pow10i(decimals));
    return int16_t(std::clamp(v, -32760.0, 32760.0));
}

// EtcErr and Blank have no code of their own and leave the switch for the shared 32762. Value
// gives 0, the same as a measured zero.
int16_t statusCode(SampleStatus s)
{
    switch (s) {
    case SampleStatus::Over: return 32767;
    case SampleStatus::Burn: return 32766;
    case SampleStatus::RjErr: return 32765;
    case SampleStatus::CalErr: return 32764;
    case SampleStatus::NData: return -32766;
    case SampleStatus::Under: return -32767;
    case SampleStatus::Overflw: return -32768;
    case SampleStatus::Value: return 0;
    case SampleStatus::EtcErr:
    case SampleStatus::Blank: break;
    }
    return 32762;
}

uint16_t ChannelPlan::encode(double value) const
{
    return sampleWord ? encodeSampleWord(value, decimals) : uint16_t(encodeFixed(value, decimals));
}

// The status must take the same form as the channel's values, so `sampleWord` chooses here too.
// The signed code is kept bit for bit: NData on a fixed channel is -32766, stored as 32770.
uint16_t ChannelPlan::encode(SampleStatus s) const
{
    return sampleWord ? statusWord(s) : uint16_t(statusCode(s));
}

// Plain calendar seconds since the start of 2000, with no time zone or daylight saving. 2 January
// 2000, 01:00:05 gives 86400 + 3600 + 5 = 90005. QDate counts 0 days for an invalid date, leaving
// just the time of day.
etc::RecorderSeconds recorderSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return QDate(2000, 1, 1).daysTo(QDate(y, mo, d)) * 86400 + h * 3600 + mi * 60 + s;
}

ZtfPlan& ZtfPlan::setStart(int y, int mo, int d, int h, int mi, int s, uint8_t tenths)
{
    start = recorderSeconds(y, mo, d, h, mi, s);
    startTenths = tenths;
    return *this;
}

ZtfPlan plantPlan(int channels, int32_t records, std::function<double(int32_t r, int32_t c)> value,
                  const QString& instrument, int minute)
{
    ZtfPlan s;
    s.setStart(2024, 6, 1, 8, minute, 0);
    s.interval = 10;
    s.instrumentName = instrument;
    addFixedChannels(s, channels);
    // The default curve stays between 10 and 90, and each channel runs 20 records ahead of the one
    // before, so channels can be told apart.
    if (!value)
        value = [](int32_t r, int32_t c) { return 50 + 40 * std::sin((r + 20 * c) / 30.0); };
    return setFixedRecords(s, records, std::move(value));
}

// A filled `samples` list wins over sampleFn. It is ordered record by record: with 4 channels,
// record 2, channel 1 is entry 9. Entries past its end, and a plan with neither source, give a
// default Sample.
Sample ZtfPlan::sampleAt(int32_t r, int32_t c) const
{
    const size_t n = channels.size();
    if (!samples.empty()) {
        const size_t i = size_t(r) * n + size_t(c);
        return i < samples.size() ? samples[i] : Sample{};
    }
    return sampleFn ? sampleFn(r, c) : Sample{};
}

// Offsets follow the plan's real record counts, not any count patched into the header later.
// Callers use them to find a record in a built image.
SectionOffsets sectionOffsets(const ZtfPlan& s)
{
    const Sizes z = sizesOf(s);
    SectionOffsets o;
    o.data = z.header;
    o.markers = o.data + int64_t(z.data) * s.recordCount;
    o.audit = o.markers + int64_t(z.marker) * int64_t(s.markers.size());
    o.alarms = o.audit + int64_t(z.audit) * int64_t(s.audits.size());
    o.dataSize = z.data;
    o.markerSize = z.marker;
    o.auditSize = z.audit;
    o.alarmSize = z.alarm;
    return o;
}

// Gives the sealed but unmasked image, which the damage and sparse writers need so that they can
// change fields before masking.
QByteArray buildClear(const ZtfPlan& s)
{
    const LayoutOffsets& L = offsetsOf(s.layout);
    const Sizes z = sizesOf(s);
    const SectionOffsets o = sectionOffsets(s);
    const int64_t total = o.alarms + int64_t(z.alarm) * int64_t(s.alarms.size());
    QByteArray img(qsizetype(total), '\0');
    const platform::CodePage cp = s.textCodePage;
    const int32_t nch = int32_t(s.channels.size());

    const QByteArray magic = s.magic4.isEmpty()
        ? QByteArray(s.layout == Layout::N3V ? "N3V" : "N2V", 3) + '\0' : s.magic4.left(4);
    std::memcpy(img.data(), magic.constData(), size_t(magic.size()));
    put32(img, Hdr::HeaderLength, uint32_t(z.header));
    put8(img, Hdr::Key, s.key);
    put16(img, Hdr::ChannelCount, uint16_t(nch));
    put32(img, Hdr::DataKind, uint32_t(s.dataKind));
    put32(img, Hdr::DataSize, uint32_t(z.data));
    put32(img, Hdr::DataCount, uint32_t(s.recordCount));
    put32(img, Hdr::MarkerSize, uint32_t(z.marker));
    put32(img, Hdr::MarkerCount, uint32_t(s.markers.size()));
    put32(img, Hdr::Start, uint32_t(s.start));
    put8(img, Hdr::StartTenths, s.startTenths);
    put32(img, Hdr::Interval, s.interval);

    // Channels beyond the layout's slots are left out of these tables, though the channel count
    // and the data records still include them.
    for (int32_t c = 0; c < nch && c < L.slotCount; ++c) {
        const ChannelPlan& ch = s.channels[size_t(c)];
        put8(img, Hdr::ChannelNumbers + c, uint8_t(ch.numberByte >= 0 ? ch.numberByte : c));
        putText(img, L.tags + kTagWidth * c, kTagWidth, ch.tag, ch.rawTag, cp);
        putText(img, L.units + kUnitSlot * c, L.unitWidth, ch.unit, ch.rawUnit, cp);
        const int32_t rec = L.channelRecords + kChannelRecordSize * c;
        put8(img, rec + ChRec::ValueKind, ch.sampleWord ? 1 : 0);
        put16(img, rec + ChRec::ScaleLow, uint16_t(ch.scaleLow));
        put8(img, rec + ChRec::ScaleLowDp, ch.scaleLowDp);
        put16(img, rec + ChRec::ScaleHigh, uint16_t(ch.scaleHigh));
        put8(img, rec + ChRec::ScaleHighDp, ch.scaleHighDp);
        put8(img, rec + ChRec::Color, ch.color);
        put8(img, L.decimals + kDecimalSlot * c, uint8_t(ch.decimals));
    }
    putText(img, L.instrumentName, 18, s.instrumentName, {}, cp);
    putText(img, L.settingsFile, 20, s.settingsFile, {}, cp);
    for (int i = 0; i < kSignatureSlots; ++i) {
        const SignaturePlan& g = s.signatures[size_t(i)];
        putText(img, L.signLevel + kSignLevelWidth * i, kSignLevelWidth, g.level, {}, cp);
        putText(img, L.signerName + kSignerSlot * i, kSignerWidth, g.signer, {}, cp);
        put32(img, L.signTime + kSignTimeSlot * i, uint32_t(g.time));
        put8(img, L.signTenths + kSignTimeSlot * i, g.tenths);
    }
    put32(img, L.auditSize, uint32_t(z.audit));
    put32(img, L.auditCount, uint32_t(s.audits.size()));
    put32(img, L.alarmSize, uint32_t(z.alarm));
    put32(img, L.alarmCount, uint32_t(s.alarms.size()));
    putText(img, L.serialNumber, 18, s.serialNumber, {}, cp);
    putText(img, L.cpuVersion, 10, s.cpuVersion, {}, cp);

    const bool two = s.dataKind == 4;
    const int32_t stride = two ? 6 : 4;
    // Written through one pointer: a file of millions of records is made in a few seconds, also
    // under the sanitizers.
    uint8_t* const records = bytesOf(img) + o.data;
    // The last two bytes belong to the check word, so a 12-byte record with 4-byte samples holds
    // (12 - 2) / 4 = 2 channels. For size 0 the division truncates to 0 and nothing is written.
    const int32_t fits = std::min(nch, (z.data - 2) / stride);
    for (int32_t r = 0; r < s.recordCount; ++r) {
        // Each record starts from its own index, not from where the last one ended, so bytes left
        // over in an oversized record stay zero.
        uint8_t* at = records + int64_t(z.data) * r;
        for (int32_t c = 0; c < fits; ++c, at += stride) {
            const Sample v = s.sampleAt(r, c);
            at[0] = uint8_t(v.word[0]);
            at[1] = uint8_t(v.word[0] >> 8);
            if (two) {
                at[2] = uint8_t(v.word[1]);
                at[3] = uint8_t(v.word[1] >> 8);
            }
            at[stride - 2] = v.alarm12;
            at[stride - 1] = v.alarm34;
        }
    }
    // Records are built whole, then cut to the record size (a short record keeps what fits
    // before its check word).
    auto place = [&](int64_t at, int32_t size, int32_t minSize, auto&& fill) {
        // At least the minimum size, so that `fill` can write every field even when the plan asks
        // for a shorter record.
        QByteArray rec(std::max(size, minSize), '\0');
        fill(rec);
        // Leaves the last two bytes for sealAll; a 20-byte record copies 18. A record longer than
        // the minimum is zero after its fields.
        std::memcpy(bytesOf(img) + at, rec.constData(), size_t(std::max(0, size - 2)));
    };
    for (size_t i = 0; i < s.markers.size(); ++i) {
        const MarkerPlan& m = s.markers[i];
        place(o.markers + int64_t(z.marker) * int64_t(i), z.marker, Marker::MinSize, [&](QByteArray& r) {
            put32(r, Marker::Time, uint32_t(m.time));
            put32(r, Marker::Tenths, m.tenths);
            putText(r, Marker::Text, Marker::TextWidth, m.text, m.rawText, cp);
            put32(r, Marker::Number, uint32_t(m.number));
        });
    }
    for (size_t i = 0; i < s.audits.size(); ++i) {
        const AuditPlan& a = s.audits[i];
        place(o.audit + int64_t(z.audit) * int64_t(i), z.audit, Audit::MinSize, [&](QByteArray& r) {
            put32(r, Audit::Time, uint32_t(a.time));
            put8(r, Audit::Tenths, a.tenths);
            put32(r, Audit::Code, uint32_t(a.code));
            put8(r, Audit::Detail1, a.detail1);
            put8(r, Audit::Detail2, a.detail2);
            put8(r, Audit::Group, a.group);
            put32(r, Audit::Value1, a.value1);
            put32(r, Audit::Value2, a.value2);
            putText(r, Audit::User, Audit::UserWidth, a.user, {}, cp);
            // Code 75 has its own width for the first text and is the one code that stores a
            // second; for other codes `text2` is dropped.
            const bool code75 = a.code == 75;
            putText(r, Audit::Text1, code75 ? Audit::Text1Width75 : Audit::Text1Width, a.text1, {}, cp);
            if (code75)
                putText(r, Audit::Text2, Audit::Text2Width, a.text2, {}, cp);
            putText(r, Audit::ShortText, Audit::ShortTextWidth, a.shortText, {}, cp);
            put32(r, Audit::Number, uint32_t(a.number));
        });
    }
    for (size_t i = 0; i < s.alarms.size(); ++i) {
        const AlarmSummaryPlan& a = s.alarms[i];
        place(o.alarms + int64_t(z.alarm) * int64_t(i), z.alarm, AlarmSum::MinSize, [&](QByteArray& r) {
            put32(r, AlarmSum::OnTime, uint32_t(a.on));
            put8(r, AlarmSum::OnTenths, a.onTenths);
            put32(r, AlarmSum::OffTime, uint32_t(a.off));
            put8(r, AlarmSum::OffTenths, a.offTenths);
            put8(r, AlarmSum::Channel, a.channel);
            // The level is stored from 0 in the low four bits, the type in the high four: level 2
            // with type 3 gives 1 + 48 = 49.
            put8(r, AlarmSum::Code, uint8_t(((a.level - 1) & 15) | (a.type & 15) << 4));
        });
    }
    sealAll(img);
    return img;
}

QByteArray buildZtf(const ZtfPlan& plan)
{
    QByteArray img = buildClear(plan);
    maskImage(img, plan.key, plan.multiplier);
    return img;
}

// A filler size of 0 has to go through emptyDataRecords, because 0 in dataRecordSize would bring
// back the computed size.
ZtfPlan ztaPlan(Layout layout, int32_t dataRecords, int32_t fillerSize)
{
    ZtfPlan p;
    p.layout = layout;
    p.recordCount = dataRecords;
    if (fillerSize > 0)
        p.dataRecordSize = fillerSize;
    else
        p.emptyDataRecords = true;
    // Filler records: a recognisable pattern, never read as values.
    p.setRecords(dataRecords, [](int32_t r, int32_t) { return Sample::raw(uint16_t(r)); });
    return p;
}

// Byte damage is done after sealing and before masking, so the stored check word no longer matches
// its record. A plan without the records concerned comes out undamaged.
QByteArray buildDamagedZta(const ZtfPlan& plan, ZtaDamage damage)
{
    ZtfPlan p = plan;
    // The magic is changed in the plan, before the build, so the header is sealed with it in
    // place.
    if (damage == ZtaDamage::OtherMagic)
        p.magic4 = QByteArray("VD1 ", 4);
    QByteArray img = buildClear(p);
    const SectionOffsets o = sectionOffsets(p);
    const LayoutOffsets& L = offsetsOf(p.layout);
    switch (damage) {
    case ZtaDamage::AuditByte:
        if (!p.audits.empty())
            bytesOf(img)[o.audit + Audit::User] ^= 0x21;
        break;
    case ZtaDamage::MarkerByte:
        if (!p.markers.empty())
            bytesOf(img)[o.markers + 4] ^= 0x21;
        break;
    case ZtaDamage::DataByte:
        if (p.recordCount > 0 && o.dataSize > 0)
            bytesOf(img)[o.data] ^= 0x21;
        break;
    case ZtaDamage::CountPastEnd:
        put32(img, L.auditCount, uint32_t(p.audits.size() + 1000));
        // The header is sealed again so that only the count is wrong: its check word matches,
        // while the audit section claims 1000 records too many.
        RecordChecksum::seal(bytesOf(img), size_t(get32(img, Hdr::HeaderLength)));
        break;
    case ZtaDamage::OtherMagic:
    case ZtaDamage::Truncated:
        break;
    }
    maskImage(img, p.key, p.multiplier);
    // Cut after masking, from the end of the file: half an audit record, which falls inside the
    // last one when no alarm records follow, or a single byte when there are no audits.
    if (damage == ZtaDamage::Truncated)
        img.chop(p.audits.empty() ? 1 : o.auditSize / 2);
    return img;
}

bool writeZtf(const QString& path, const ZtfPlan& plan)
{
    return platform::writeFileAtomic(path, buildZtf(plan));
}

namespace {

// Shared by the writer and the record calculation below, so both work with the same header length
// and record size. One record is enough, as only the header of the built image is kept.
ZtfPlan sparsePlan(int channels)
{
    ZtfPlan s;
    for (int c = 0; c < channels; ++c)
        s.addChannel(ChannelPlan::fixed(QStringLiteral("T%1").arg(c), QStringLiteral("C"), 1));
    s.setRecords(1, [](int32_t, int32_t) { return Sample::raw(1); });
    return s;
}

} // namespace

// Makes a file of huge length cheaply: only the masked header is written, and resize() extends the
// file with zero bytes in place of the records.
bool writeSparseZtf(const QString& path, int64_t records, int channels)
{
    const ZtfPlan s = sparsePlan(channels);
    QByteArray clear = buildClear(s);
    const SectionOffsets at = sectionOffsets(s);
    // The header's count stops at INT32_MAX, while the file length below still uses the full
    // `records`.
    put32(clear, Hdr::DataCount, uint32_t(std::min<int64_t>(records, INT32_MAX)));
    QByteArray head = clear.left(int(at.data));
    maskImage(head, s.key);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() &&
           f.resize(at.data + int64_t(at.dataSize) * records);
}

// The reverse of writeSparseZtf: how many whole records fit in a file of `bytes`. The division
// rounds down, so room for the header and two and a half records gives 2.
int64_t sparseZtfRecords(int64_t bytes, int channels)
{
    const SectionOffsets at = sectionOffsets(sparsePlan(channels));
    return (bytes - at.data) / at.dataSize;
}

} // namespace gen
