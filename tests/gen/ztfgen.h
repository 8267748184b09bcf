#pragma once
// Writers of recorder test files: masked images with any key, and whole ZTF data (or ZTA audit)
// files of either layout with chosen channels, values, alarms, markers, audit records,
// alarm-summary rows, signatures and instrument identity. The multiplier in force is used
// unless a ZtfPlan names another.
#include "platform/codepage.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/samplevalue.h"
#include "recorder/ztf/ztflayout.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

using recorder::SampleStatus;
using recorder::ztf::Layout;

// Masks a clear image in place: byte 8 := key, then RecorderMask from offset 12. The key is
// part of the header's check word: reseal (sealAll) before masking when it changes.
// multiplier 0 = the one in force.
void maskImage(QByteArray& image, uint8_t key, int multiplier = 0);
// Writes every check word (header and all records) from the header's own sizes and counts.
void sealAll(QByteArray& clearImage);

// Alarm byte of two levels: kind 0 = inactive, 1..7 = active with that kind.
constexpr uint8_t alarmByte(int lowKind, int highKind)
{
    return uint8_t((lowKind ? 1 | (lowKind & 7) << 1 : 0) | (highKind ? 0x10 | (highKind & 7) << 5 : 0));
}

// SampleWord of a value (0 or more) with the channel's decimals: the nearest mantissa and
// exponent. A status other than Value gives its reserved mantissa.
uint16_t encodeSampleWord(double value, int decimals);
uint16_t statusWord(SampleStatus s);
// Signed 16-bit fixed point of a value with the decimals, clamped to -32760..32760;
// statusCode gives the reserved code of a status.
int16_t encodeFixed(double value, int decimals);
int16_t statusCode(SampleStatus s);

// One sample of a data record as stored.
struct Sample {
    uint16_t word[2] = {0, 0}; // second only for data kind 4
    uint8_t alarm12 = 0;       // levels 1 and 2
    uint8_t alarm34 = 0;       // levels 3 and 4
    static Sample raw(uint16_t w, uint8_t a12 = 0, uint8_t a34 = 0) { return {{w, 0}, a12, a34}; }
};

struct ChannelPlan {
    QString tag;
    QString unit;
    QByteArray rawTag, rawUnit; // when set, stored as they are (recorder unit bytes, ...)
    int decimals = 1;
    bool sampleWord = false; // value kind: SampleWord, else fixed point
    int16_t scaleLow = 0;
    uint8_t scaleLowDp = 1;
    int16_t scaleHigh = 1000;
    uint8_t scaleHighDp = 1;
    uint8_t color = 0;
    int numberByte = -1; // byte at 44 + slot; -1 = slot - 1

    static ChannelPlan fixed(const QString& tag, const QString& unit, int decimals)
    {
        ChannelPlan c;
        c.tag = tag; c.unit = unit; c.decimals = decimals;
        return c;
    }
    static ChannelPlan word(const QString& tag, const QString& unit, int decimals)
    {
        ChannelPlan c = fixed(tag, unit, decimals);
        c.sampleWord = true;
        return c;
    }
    // The stored word of a value (or status) by this channel's kind and decimals.
    uint16_t encode(double value) const;
    uint16_t encode(SampleStatus s) const;
};

struct MarkerPlan {
    etc::RecorderSeconds time = 0;
    uint32_t tenths = 0;
    QString text;
    QByteArray rawText;
    int32_t number = 0;
};

struct AuditPlan {
    etc::RecorderSeconds time = 0;
    uint8_t tenths = 0;
    int32_t code = 0;
    uint8_t detail1 = 0, detail2 = 0, group = 255;
    uint32_t value1 = 0, value2 = 0; // raw 4-byte value fields
    QString user, text1, text2, shortText;
    int32_t number = 0;
    // A 4-byte value field: word, decimals, kind (0 = signed word).
    static uint32_t valueField(uint16_t word, uint8_t dp, uint8_t kind = 0)
    {
        return uint32_t(word) | uint32_t(dp) << 16 | uint32_t(kind) << 24;
    }
};

struct AlarmSummaryPlan {
    etc::RecorderSeconds on = 0;
    uint8_t onTenths = 0;
    etc::RecorderSeconds off = 0; // 0 = not restored
    uint8_t offTenths = 0;
    uint8_t channel = 0; // 0-based
    int level = 1;       // 1..4
    int type = 0;        // 0..15
};

struct SignaturePlan {
    QString level, signer;
    etc::RecorderSeconds time = 0;
    uint8_t tenths = 0;
};

struct ZtfPlan {
    Layout layout = Layout::N3V;
    QByteArray magic4; // the four magic bytes; empty = "N2V"/"N3V" and a NUL
    int32_t dataKind = 0; // 4 = two values a channel
    std::vector<ChannelPlan> channels;
    etc::RecorderSeconds start = 0; // RecorderTime seconds of record 1
    uint8_t startTenths = 0;
    uint32_t interval = 10; // tenths of a second
    QString instrumentName, settingsFile, serialNumber, cpuVersion;
    std::array<SignaturePlan, 4> signatures;
    std::vector<MarkerPlan> markers;
    std::vector<AuditPlan> audits;
    std::vector<AlarmSummaryPlan> alarms;

    // Records: either `samples` (record-major, records x channels) or `sampleFn`.
    int32_t recordCount = 0;
    std::vector<Sample> samples;
    std::function<Sample(int32_t record, int32_t channel)> sampleFn;

    uint8_t key = 0x5A;
    int multiplier = 0; // 0 = the one in force
    platform::CodePage textCodePage = platform::CodePage::Cp1252;

    // Sizes; 0 = the smallest that holds every field.
    int32_t headerLength = 0;
    int32_t dataRecordSize = 0;
    int32_t markerRecordSize = 0;
    int32_t auditRecordSize = 0;
    int32_t alarmRecordSize = 0;
    // Data records of size 0 with a count (an audit file's empty data section).
    bool emptyDataRecords = false;

    ZtfPlan& addChannel(const ChannelPlan& c) { channels.push_back(c); return *this; }
    ZtfPlan& setStart(int y, int mo, int d, int h, int mi, int s, uint8_t tenths = 0);
    // Fills `recordCount` records by fn.
    ZtfPlan& setRecords(int32_t count, std::function<Sample(int32_t, int32_t)> fn)
    {
        recordCount = count; sampleFn = std::move(fn); samples.clear();
        return *this;
    }
    // Record r's sample of channel c (from `samples` or `sampleFn`; zeros otherwise).
    Sample sampleAt(int32_t r, int32_t c) const;
};

// Recorder seconds of a calendar time.
etc::RecorderSeconds recorderSeconds(int y, int mo, int d, int h, int mi, int s);

// A sample of one fixed-point value with `decimals` decimals, no alarm.
inline Sample fixedSample(double value, int decimals = 1)
{
    Sample x;
    x.word[0] = uint16_t(encodeFixed(value, decimals));
    return x;
}
// Adds `n` fixed-point channels "<tag>1".."<tag>n" in `unit` with `decimals` decimals to a ZTF
// or VD plan.
template <class Plan>
Plan& addFixedChannels(Plan& s, int n, const QString& tag = QStringLiteral("CH"),
                       const QString& unit = QStringLiteral("degC"), int decimals = 1)
{
    for (int c = 0; c < n; ++c)
        s.addChannel(ChannelPlan::fixed(tag + QString::number(c + 1), unit, decimals));
    return s;
}
// Fills `count` records of a ZTF or VD plan with fixed-point values value(r, c) (both from 0)
// of `decimals` decimals, no alarms.
template <class Plan>
Plan& setFixedRecords(Plan& s, int32_t count, std::function<double(int32_t r, int32_t c)> value, int decimals = 1)
{
    return s.setRecords(count, [value = std::move(value), decimals](int32_t r, int32_t c) {
        return fixedSample(value(r, c), decimals);
    });
}
// The plant file the window tests open: `channels` fixed-point channels "CH1".. (degC, one
// decimal) of instrument `instrument`, one record a second from 2024-06-01 08:<minute>:00 and
// `records` records of value(r, c) (none: 50 + 40 sin((r + 20 c) / 30)), no alarms.
ZtfPlan plantPlan(int channels, int32_t records, std::function<double(int32_t r, int32_t c)> value = {},
                  const QString& instrument = {}, int minute = 0);

// The clear image with every check word written.
QByteArray buildClear(const ZtfPlan& plan);
// The file as a recorder writes it: clear image, check words, mask.
QByteArray buildZtf(const ZtfPlan& plan);
bool writeZtf(const QString& path, const ZtfPlan& plan);

// Offsets of the sections in a built file (for tests that damage one).
struct SectionOffsets {
    int64_t data, markers, audit, alarms;
    int32_t dataSize, markerSize, auditSize, alarmSize;
};
SectionOffsets sectionOffsets(const ZtfPlan& plan);

// A large file without writing it: a masked header of `channels` fixed-point channels counting
// `records` records (at most INT32_MAX in the header), extended sparse to the size all of them
// take, so that only the header holds anything. False when it cannot be written.
bool writeSparseZtf(const QString& path, int64_t records, int channels);
// How many records of `channels` channels such a file of `bytes` bytes holds.
int64_t sparseZtfRecords(int64_t bytes, int channels);

// ZTA audit files: the data file's header and sections without channels. The data records
// only move the later sections: `dataRecords` filler records of `fillerSize` bytes, or, with
// fillerSize 0, a data section of size 0 with that count.
ZtfPlan ztaPlan(Layout layout, int32_t dataRecords = 0, int32_t fillerSize = 0);
// Damaged audit files made from a sound plan.
enum class ZtaDamage {
    AuditByte,     // one byte of the first audit record flipped (its check word fails)
    MarkerByte,    // one byte of the first marker record flipped (its check word fails)
    DataByte,      // one byte of the first data record flipped (data records are not checked)
    OtherMagic,    // "VD1 " in place of the magic
    Truncated,     // the last audit record cut in half
    CountPastEnd,  // an audit count past the end of the file (header check word intact)
};
QByteArray buildDamagedZta(const ZtfPlan& plan, ZtaDamage damage);

} // namespace gen
