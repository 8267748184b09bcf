#pragma once
// Bounds-checked decoder of masked ZTF data files (N2V and N3V): header, data records, markers,
// audit records and alarm summary, read from an unmasked image through the clsVDP readers.
// Every section, record and channel field is checked against the image before it is read.
#include "recorder/decoder/recorderimage.h"
#include "recorder/ztf/samplevalue.h"
#include "recorder/ztf/ztflayout.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstring>
#include <vector>

namespace recorder::ztf {

enum class ZtfError : uint8_t {
    None,
    ShortFile,      // shorter than the fixed header fields
    BadMagic,       // not "N2V" or "N3V"
    HeaderLength,   // header length outside the file or too short for its own fields
    ChannelCount,   // more channels than the layout has slots
    DataRecordSize, // a data record cannot hold its channels and check word
    DataSection,    // a section reaches beyond the file
    MarkerSection,
    AuditSection,
    AlarmSection,
    Checksum,       // SumCheck failed (see checksumCode)
};
// A short English description for logs.
const char* describe(ZtfError e);

struct Section {
    int64_t offset = 0; // first record
    int32_t size = 0;   // bytes a record
    int32_t count = 0;  // records
};

struct ChannelInfo {
    QString tag;          // getByteCHR of the 16-byte tag
    QString unit;         // getByteCHR of the unit (8 bytes N2V, 9 N3V)
    QByteArray tagBytes;  // the stored bytes, for readers with their own character mapping
    QByteArray unitBytes;
    uint8_t valueKind = 0; // 0 = signed 16-bit fixed point, else SampleWord
    int16_t scaleLow = 0;
    uint8_t scaleLowDp = 0;
    int16_t scaleHigh = 0;
    uint8_t scaleHighDp = 0;
    uint8_t color = 0;     // index into the 48-entry palette
    uint8_t decimals = 0;
    uint8_t numberByte = 0; // byte at 44 + slot: the default tag is "No" + (byte + 1)
};

struct Signature {
    QString level;
    QString signer;
    double time = 0; // automation date; 0 when no time is set
    int32_t msec = 0;
};

struct ZtfHeader {
    Layout layout = Layout::N2V;
    QByteArray magic; // four bytes
    int32_t headerLength = 0;
    uint8_t key = 0;
    int32_t channelCount = 0;
    int32_t dataKind = 0; // 4 = two values a channel
    Section data, markers, audit, alarms;
    double startTime = 0; // automation date; 0 when no time is set
    int32_t startMsec = 0;
    int32_t interval = 0; // tenths of a second as stored
    std::vector<ChannelInfo> channels; // channel 1 at index 0
    QString instrumentName, settingsFileName, serialNumber, cpuVersion;
    std::array<Signature, kSignatureSlots> signatures;
    bool twoValues() const { return dataKind == 4; }
};

struct MarkerRecord {
    double time = 0;
    int32_t msec = 0;
    QString text;
    int32_t number = 0;
};

struct AuditRecord {
    int64_t offset = 0; // of the record in the file, for code-specific fields
    double time = 0;
    int32_t tenths = 0;
    int32_t code = 0;
    uint8_t detail1 = 0, detail2 = 0, group = 0;
    uint32_t value1 = 0, value2 = 0; // the raw 4-byte value fields
    QString value1Text, value2Text;  // as getDec2 reads them ("*****" when they do not decode)
    QString user;
    QString text1; // 64 characters (40 for code 75)
    QString text2; // code 75 only
    QString shortText;
    int32_t number = 0;
};

struct AlarmSummaryRecord {
    double onTime = 0; // 0 = none
    int32_t onMsec = 0;
    double offTime = 0; // 0 = not restored
    int32_t offMsec = 0;
    uint8_t channel = 0; // 0-based
    uint8_t code = 0;
    int level() const { return (code & 15) + 1; }
    int type() const { return code >> 4; }
};

// One sample of a data record.
struct RawSample {
    uint16_t word[2] = {0, 0}; // second word only for data kind 4
    uint8_t alarm12 = 0;       // alarm levels 1 and 2
    uint8_t alarm34 = 0;       // alarm levels 3 and 4
};

// Whether a decoded header describes data at all: channels, records and an interval that the
// time base can hold (milliseconds in 32 bits). Intact check words over anything else mean a
// damaged file.
bool HeaderDescribesData(const ZtfHeader& h);

// What a decode is for. An audit file (ZTA) shares the header, but its data section only
// locates what follows: data records of size 0 with a count are accepted, channels are not
// read, and audit records must hold every field the audit readers use.
enum class DecodeMode : uint8_t { Data, Audit };

class ZtfFile {
public:
    // Decodes an unmasked image (after MaskCancel). Does not test the check words: call
    // SumCheck first, or use load(). The image is shared, not copied.
    ZtfError decode(const RecorderImage& image, DecodeMode mode = DecodeMode::Data);
    // Reads a raw file image: unmask, SumCheck, decode. On ZtfError::Checksum,
    // checksumCode() holds the SumCheck code.
    // Pass the buffer with std::move to unmask it in place.
    ZtfError load(QByteArray fileBytes);
    int32_t checksumCode() const { return checksumCode_; }

    const ZtfHeader& header() const { return header_; }
    int32_t recordCount() const { return header_.data.count; }
    int32_t channelCount() const { return header_.channelCount; }
    int valuesPerChannel() const { return header_.twoValues() ? 2 : 1; }
    // File offset just after the last section (the alarm summary); bytes beyond it are no
    // part of the file.
    int64_t end() const { return header_.alarms.offset + int64_t(header_.alarms.size) * header_.alarms.count; }

    // Sample of record r (0-based) and channel c (0-based, channel 1 at 0); both checked at decode.
    RawSample sample(int32_t r, int32_t c) const
    {
        const uint8_t* p = recordPtr(r) + stride_ * c;
        RawSample s;
        s.word[0] = uint16_t(p[0] | p[1] << 8);
        if (header_.twoValues()) {
            s.word[1] = uint16_t(p[2] | p[3] << 8);
            s.alarm12 = p[4];
            s.alarm34 = p[5];
        } else {
            s.alarm12 = p[2];
            s.alarm34 = p[3];
        }
        return s;
    }
    // Value of one word by the channel's value kind and decimals.
    SampleValue value(int32_t r, int32_t c, int slot = 0) const
    {
        const uint8_t* p = recordPtr(r) + stride_ * c + 2 * slot;
        const uint16_t w = uint16_t(p[0] | p[1] << 8);
        const ChannelInfo& ch = header_.channels[size_t(c)];
        return ch.valueKind ? decodeSampleWord(w, ch.decimals) : decodeSampleCode(int16_t(w), ch.decimals);
    }
    // Records r0 .. r0+n-1 of one channel's slot into values and statuses (n values each).
    void decodeColumn(int32_t c, int slot, int32_t r0, int32_t n, double* values,
                      SampleStatus* status) const;

    MarkerRecord marker(int32_t i) const;
    AuditRecord audit(int32_t i) const;
    AlarmSummaryRecord alarmSummary(int32_t i) const;

private:
    const uint8_t* recordPtr(int32_t r) const
    {
        return base_ + header_.data.offset + int64_t(header_.data.size) * r;
    }
    // The u32 at a file offset already checked to lie inside the image.
    uint32_t u32At(int64_t at) const
    {
        const uint8_t* p = base_ + at;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // File offset of record i of a section, or -1 when there is no such record.
    static int64_t recordAt(const Section& sec, int32_t i)
    {
        return i >= 0 && i < sec.count ? sec.offset + int64_t(sec.size) * i : -1;
    }
    // A field of `width` bytes at `at` inside a record of `sec`: readable when it ends before
    // the record's check word.
    static bool fits(const Section& sec, int32_t at, int32_t width)
    {
        return at + width <= sec.size - 2;
    }

    RecorderImage image_;
    const uint8_t* base_ = nullptr;
    int32_t stride_ = 4;
    ZtfHeader header_;
    int32_t checksumCode_ = 0;
};

} // namespace recorder::ztf
