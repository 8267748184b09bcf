/*
 * Turns an N2V or N3V image into a checked header and reads its records on request. load() unmasks
 * a raw file, passes it to decode() and tests the check words last; decode() can also be called
 * directly on an image already unmasked. decode() stores the position, size and count of each
 * section in header_, and marker(), audit(), alarmSummary() and decodeColumn() work from those.
 * They read through image_ or base_, which refer to the same bytes, so a decode has to succeed
 * before they are used.
 */
#include "recorder/ztf/ztffile.h"

#include "recorder/decoder/clsVDP.h"

#include <algorithm>
#include <cstdint>

namespace recorder::ztf {

const char* describe(ZtfError e)
{
    switch (e) {
    case ZtfError::None: return "no error";
    case ZtfError::ShortFile: return "file shorter than its header";
    case ZtfError::BadMagic: return "not an N2V or N3V data file";
    case ZtfError::HeaderLength: return "header length does not fit the file";
    case ZtfError::ChannelCount: return "more channels than the layout has slots";
    case ZtfError::DataRecordSize: return "data record too small for its channels";
    case ZtfError::DataSection: return "data records reach beyond the file";
    case ZtfError::MarkerSection: return "marker records reach beyond the file";
    case ZtfError::AuditSection: return "audit records reach beyond the file";
    case ZtfError::AlarmSection: return "alarm-summary records reach beyond the file";
    case ZtfError::Checksum: return "record check word wrong";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown error";
}

bool HeaderDescribesData(const ZtfHeader& h)
{
    // The product is taken in 64 bits so that the test itself cannot overflow. An interval of
    // 21474836 gives 2147483600 ms and passes; 21474837 does not.
    return h.channelCount > 0 && h.data.count > 0 && h.interval > 0 && int64_t(h.interval) * 100 <= INT32_MAX;
}

// Each check relies on the ones before it: file length, magic, header length, channel count, then
// the sections in file order. An error return leaves header_ filled only up to that point, so its
// contents count only after None.
ZtfError ZtfFile::decode(const RecorderImage& image, DecodeMode mode)
{
    const bool audit = mode == DecodeMode::Audit;
    image_ = image;
    // Taken from the member and not from the parameter, so that the pointer does not depend on the
    // caller's object; it has to be renewed whenever image_ is replaced.
    base_ = image_.bytes().data();
    header_ = ZtfHeader();
    checksumCode_ = 0;
    const RecorderImage& im = image_;
    const int64_t len = int64_t(im.size());
    if (len < Hdr::Interval + 4)
        return ZtfError::ShortFile;
    if (len > INT32_MAX) // file offsets are 32-bit
        return ZtfError::DataSection;

    ZtfHeader& h = header_;
    h.magic = im.image().left(4);
    const QByteArray m3 = h.magic.left(3);
    if (m3 != "N2V" && m3 != "N3V")
        return ZtfError::BadMagic;
    h.layout = m3 == "N3V" ? Layout::N3V : Layout::N2V;
    const LayoutOffsets& L = offsetsOf(h.layout);

    h.headerLength = im.getByteLong(Hdr::HeaderLength, 4);
    // The minimum depends on the layout, which is why the magic is resolved first. It lets the
    // field reads further down go without a length test of their own.
    if (h.headerLength < L.minHeaderLength() || h.headerLength > len)
        return ZtfError::HeaderLength;
    h.key = uint8_t(im.getByteLong(Hdr::Key, 1));
    // An audit decode forces the count to 0, which passes the slot check and leaves the channel
    // loop below with nothing to do.
    h.channelCount = audit ? 0 : im.getByteLong(Hdr::ChannelCount, 2) & 0xFF; // byte 11 takes no part
    if (h.channelCount > L.slotCount)
        return ZtfError::ChannelCount;
    h.dataKind = im.getByteLong(Hdr::DataKind, 4);
    // Bytes a channel takes in a record: one or two 16-bit values followed by two alarm bytes.
    stride_ = h.twoValues() ? 6 : 4;

    // Sections follow each other without gaps; positions come from sizes x counts.
    auto section = [&](int32_t sizeAt, int32_t countAt, int64_t pos) {
        Section s;
        s.offset = pos;
        s.size = im.getByteLong(sizeAt, 4);
        s.count = im.getByteLong(countAt, 4);
        return s;
    };
    // An empty section passes whatever its size field says. Otherwise a record needs at least the
    // two bytes of its check word, and the last record must end within the file.
    auto inside = [&](const Section& s) {
        return s.count == 0 || (s.size >= 2 && s.offset + int64_t(s.size) * s.count <= len);
    };
    auto next = [](const Section& s) { return s.offset + int64_t(s.size) * s.count; };
    // Each section starts where the one before it ends, so a wrong size or count would shift all
    // that follow. A 3000-byte header and 100 records of 42 bytes put the markers at 7200.
    h.data = section(Hdr::DataSize, Hdr::DataCount, h.headerLength);
    if (audit) {
        // inside() would refuse records of size 0 with a count, which audit files may have, so
        // only the end position is tested here.
        if (next(h.data) > len)
            return ZtfError::DataSection;
    } else {
        // The extra 2 is the check word: ten channels of two values need 6 * 10 + 2 = 62 bytes.
        if (h.data.count > 0 && h.data.size < stride_ * h.channelCount + 2)
            return ZtfError::DataRecordSize;
        if (!inside(h.data))
            return ZtfError::DataSection;
    }
    h.markers = section(Hdr::MarkerSize, Hdr::MarkerCount, next(h.data));
    if (!inside(h.markers))
        return ZtfError::MarkerSection;
    h.audit = section(L.auditSize, L.auditCount, next(h.markers));
    // The minimum size applies only in audit mode; in a data file shorter audit records are
    // accepted, and audit() leaves the fields they lack at their defaults.
    if (!inside(h.audit) || (audit && h.audit.count > 0 && h.audit.size < Audit::MinSize))
        return ZtfError::AuditSection;
    h.alarms = section(L.alarmSize, L.alarmCount, next(h.audit));
    if (!inside(h.alarms))
        return ZtfError::AlarmSection;

    // Every field below lies inside the header, which lies inside the image.
    h.startTime = im.getByteTime(Hdr::Start, 4);
    h.startMsec = im.getByteMill(Hdr::StartTenths, 4);
    h.interval = im.getByteLong(Hdr::Interval, 4);
    h.channels.resize(size_t(h.channelCount));
    // Every table has its own spacing per channel, so each offset is the table's start plus c
    // times that spacing. The slot check above keeps c inside the tables.
    for (int32_t c = 0; c < h.channelCount; ++c) {
        ChannelInfo& ch = h.channels[size_t(c)];
        const int32_t tagAt = L.tags + kTagWidth * c;
        const int32_t unitAt = L.units + kUnitSlot * c;
        const int32_t recAt = L.channelRecords + kChannelRecordSize * c;
        ch.tag = im.getByteCHR(tagAt, kTagWidth);
        ch.unit = im.getByteCHR(unitAt, L.unitWidth);
        ch.tagBytes = im.image().mid(tagAt, kTagWidth);
        ch.unitBytes = im.image().mid(unitAt, L.unitWidth);
        ch.valueKind = uint8_t(im.getByteLong(recAt + ChRec::ValueKind, 1));
        ch.scaleLow = int16_t(im.getByteLong(recAt + ChRec::ScaleLow, 2));
        ch.scaleLowDp = uint8_t(im.getByteLong(recAt + ChRec::ScaleLowDp, 1));
        ch.scaleHigh = int16_t(im.getByteLong(recAt + ChRec::ScaleHigh, 2));
        ch.scaleHighDp = uint8_t(im.getByteLong(recAt + ChRec::ScaleHighDp, 1));
        ch.color = uint8_t(im.getByteLong(recAt + ChRec::Color, 1));
        ch.decimals = uint8_t(im.getByteLong(L.decimals + kDecimalSlot * c, 1));
        ch.numberByte = uint8_t(im.getByteLong(Hdr::ChannelNumbers + c, 1));
    }
    h.instrumentName = im.getByteCHR(L.instrumentName, 18);
    h.settingsFileName = im.getByteCHR(L.settingsFile, 20);
    h.serialNumber = im.getByteCHR(L.serialNumber, 18);
    h.cpuVersion = im.getByteCHR(L.cpuVersion, 10);
    for (int32_t i = 0; i < kSignatureSlots; ++i) {
        Signature& s = h.signatures[size_t(i)];
        s.level = im.getByteCHR(L.signLevel + kSignLevelWidth * i, kSignLevelWidth);
        s.signer = im.getByteCHR(L.signerName + kSignerSlot * i, kSignerWidth);
        s.time = im.getByteTime(L.signTime + kSignTimeSlot * i, 4);
        s.msec = im.getByteMill(L.signTenths + kSignTimeSlot * i, 4);
    }
    return ZtfError::None;
}

ZtfError ZtfFile::load(QByteArray fileBytes)
{
    // Magic and length are taken before the buffer is moved into the reader, because fileBytes no
    // longer holds the data afterwards.
    const QByteArray m3 = fileBytes.left(3);
    const qsizetype len = fileBytes.size();
    clsVDP reader;
    reader.iniByteArry(std::move(fileBytes));
    if (len < Hdr::Interval + 4)
        return ZtfError::ShortFile;
    if (m3 != "N2V" && m3 != "N3V")
        return ZtfError::BadMagic;
    // Has to come before decode(), which expects unmasked bytes.
    reader.MaskCancel();
    // Structure first: a hostile header gets its own error rather than a check-word code.
    const ZtfError e = decode(reader);
    if (e != ZtfError::None)
        return e;
    const int32_t code = reader.SumCheck();
    if (code != SumOk) {
        // Stored after decode(), which resets the code. header_ stays filled on this path, though
        // the file is reported as failed.
        checksumCode_ = code;
        return ZtfError::Checksum;
    }
    return ZtfError::None;
}

// Nothing is range-checked here: c must be a decoded channel, slot 0 or, with two values a
// channel, 1, and r0 + n must not exceed recordCount(). The value kind is tested once outside the
// loops, as it is the same for the whole column.
void ZtfFile::decodeColumn(int32_t c, int slot, int32_t r0, int32_t n, double* values,
                           SampleStatus* status) const
{
    const ChannelInfo& ch = header_.channels[size_t(c)];
    // Points at the wanted value in record r0; adding the record size then reaches the same field
    // of the next record.
    const uint8_t* p = recordPtr(r0) + stride_ * c + 2 * slot;
    const int64_t step = header_.data.size;
    const int dec = ch.decimals;
    if (ch.valueKind) {
        for (int32_t i = 0; i < n; ++i, p += step) {
            // The bytes are joined low byte first. Bytes 71 0F form 0x0F71: mantissa 123,
            // direction bit set, exponent 1, so with one decimal the value is 12.3 / 10 = 1.23.
            const SampleValue v = decodeSampleWord(uint16_t(p[0] | p[1] << 8), dec);
            values[i] = v.value;
            status[i] = v.status;
        }
    } else {
        for (int32_t i = 0; i < n; ++i, p += step) {
            const int16_t code = int16_t(p[0] | p[1] << 8);
            // Ordinary codes are scaled right here, 1234 with two decimals giving 12.34. Reserved
            // ones go to decodeSampleCode: 32766 yields value 0 with status Burn.
            if (code >= -32760 && code <= 32760) {
                values[i] = dec ? double(code) / pow10i(dec) : double(code);
                status[i] = SampleStatus::Value;
            } else {
                const SampleValue v = decodeSampleCode(code, dec);
                values[i] = v.value;
                status[i] = v.status;
            }
        }
    }
}

MarkerRecord ZtfFile::marker(int32_t i) const
{
    const Section& s = header_.markers;
    const int64_t at = recordAt(s, i);
    MarkerRecord m;
    if (at < 0)
        return m;
    // Records may be shorter than the full field list, so each field is tested by itself and keeps
    // its default when it does not fit. A four-byte field at offset 40 needs a record of at least
    // 46 bytes, check word included.
    if (fits(s, Marker::Time, 4))
        m.time = image_.getByteTime(int32_t(at + Marker::Time), 4);
    // The sub-second is a u32 of tenths; read by the field rule (2^31 or more reads as 0).
    if (fits(s, Marker::Tenths, 4))
        m.msec = int32_t(std::min<int64_t>(int64_t(image_.getByteLong(int32_t(at + Marker::Tenths), 4)) * 100,
                                           INT32_MAX));
    if (fits(s, Marker::Text, Marker::TextWidth))
        m.text = image_.getByteCHR(int32_t(at + Marker::Text), Marker::TextWidth);
    if (fits(s, Marker::Number, 4))
        m.number = image_.getByteLong(int32_t(at + Marker::Number), 4);
    return m;
}

AuditRecord ZtfFile::audit(int32_t i) const
{
    const Section& s = header_.audit;
    AuditRecord a;
    const int64_t at = recordAt(s, i);
    if (at < 0)
        return a;
    a.offset = at;
    // The narrowing loses nothing, since decode() refuses files longer than INT32_MAX.
    const int32_t o = int32_t(at);
    auto u32 = [&](int32_t f) { return u32At(at + f); };
    // Any exception from getDec2 is turned into the placeholder text, so one undecodable value
    // does not cost the rest of the record.
    auto dec2 = [&](int32_t f) {
        try {
            return image_.getDec2(o + f, 4);
        } catch (...) {
            return QStringLiteral("*****");
        }
    };
    if (fits(s, Audit::Time, 4))
        a.time = image_.getByteTime(o + Audit::Time, 4);
    // Room for four bytes is required, but only the first one is read as the tenths.
    if (fits(s, Audit::Tenths, 4))
        a.tenths = image_.getByteLong(o + Audit::Tenths, 1);
    if (fits(s, Audit::Code, 4))
        a.code = image_.getByteLong(o + Audit::Code, 4);
    // One test on Group stands for all three bytes, which relies on Detail1 and Detail2 lying no
    // later in the record.
    if (fits(s, Audit::Group, 1)) {
        a.detail1 = uint8_t(image_.getByteLong(o + Audit::Detail1, 1));
        a.detail2 = uint8_t(image_.getByteLong(o + Audit::Detail2, 1));
        a.group = uint8_t(image_.getByteLong(o + Audit::Group, 1));
    }
    if (fits(s, Audit::Value1, 4)) {
        a.value1 = u32(Audit::Value1);
        a.value1Text = dec2(Audit::Value1);
    }
    if (fits(s, Audit::Value2, 4)) {
        a.value2 = u32(Audit::Value2);
        a.value2Text = dec2(Audit::Value2);
    }
    if (fits(s, Audit::User, Audit::UserWidth))
        a.user = image_.getByteCHR(o + Audit::User, Audit::UserWidth);
    // The code has to be read before the texts because it sets their widths: 75 splits the area
    // into two texts, any other code has one. A code that did not fit stays 0 and takes the
    // single-text path.
    const bool code75 = a.code == 75;
    const int32_t w1 = code75 ? Audit::Text1Width75 : Audit::Text1Width;
    if (fits(s, Audit::Text1, w1))
        a.text1 = image_.getByteCHR(o + Audit::Text1, w1);
    if (code75 && fits(s, Audit::Text2, Audit::Text2Width))
        a.text2 = image_.getByteCHR(o + Audit::Text2, Audit::Text2Width);
    if (fits(s, Audit::ShortText, Audit::ShortTextWidth))
        a.shortText = image_.getByteCHR(o + Audit::ShortText, Audit::ShortTextWidth);
    if (fits(s, Audit::Number, 4))
        a.number = image_.getByteLong(o + Audit::Number, 4);
    return a;
}

AlarmSummaryRecord ZtfFile::alarmSummary(int32_t i) const
{
    const Section& s = header_.alarms;
    AlarmSummaryRecord r;
    const int64_t at = recordAt(s, i);
    if (at < 0)
        return r;
    const int32_t o = int32_t(at);
    if (fits(s, AlarmSum::OnTime, 4))
        r.onTime = image_.getByteTime(o + AlarmSum::OnTime, 4);
    if (fits(s, AlarmSum::OnTenths, 4))
        r.onMsec = image_.getByteMill(o + AlarmSum::OnTenths, 4);
    if (fits(s, AlarmSum::OffTime, 4))
        r.offTime = image_.getByteTime(o + AlarmSum::OffTime, 4);
    if (fits(s, AlarmSum::OffTenths, 4))
        r.offMsec = image_.getByteMill(o + AlarmSum::OffTenths, 4);
    // Testing Code alone also covers Channel, as long as Channel does not lie after it. A code of
    // 0x23 later reads as level 4 and type 2.
    if (fits(s, AlarmSum::Code, 1)) {
        r.channel = uint8_t(image_.getByteLong(o + AlarmSum::Channel, 1));
        r.code = uint8_t(image_.getByteLong(o + AlarmSum::Code, 1));
    }
    return r;
}

} // namespace recorder::ztf
