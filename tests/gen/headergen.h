#pragma once
// Writers of the header bytes of the unmasked recorder families (WJF, QN family, T5W, DND) as
// far as detection, summaries and channel counts read them; the record areas are zeros except
// for the time stamps these readers look at. `extraBytes` appends a partial record.
#include "recorder/time/timebase.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct WjfPlan {
    QByteArray magic = "WJ30";
    std::array<uint16_t, 5> unitWords{0x0001, 0, 0, 0, 0}; // bits 0-11 positions, 12-15 alarm levels
    int32_t recordSizeField = -1;                          // BE 16-bit at 30 (R - 8); -1 = from the unit words
    uint32_t intervalMs = 1000;
    etc::RecorderSeconds firstRecordTime = 0;              // BE 32-bit at 212
    int32_t recordCount = 1;
    int32_t extraBytes = 0;
    // R - 8 of the unit words: two bytes a switched-on position and a switched-on level.
    int32_t recordSizeFromUnits() const;
};
QByteArray buildWjf(const WjfPlan& s);

struct QnPlan {
    QByteArray magic = "QN00";
    QByteArray startDigits = "20240102030405"; // 14 characters at 16
    QByteArray intervalText = "00010";         // 5 characters at 42
    char widthCode = '0';                      // at 48
    QByteArray channelPairs = "010203";        // up to 60 characters at 58, blanks after
    int32_t headerLength = -1;                 // -1 = by magic (4000 / 4360, else 4000)
    int32_t recordCount = 1;
    int32_t recordLength = -1;                 // -1 = 2 bytes a column
    int32_t extraBytes = 0;
    int32_t channelCount() const;
};
QByteArray buildQn(const QnPlan& s);

struct T5wPlan {
    int16_t version = 3;           // BE 16-bit at 2226; 1 puts the records at 6000
    uint32_t headerLengthField = 2400; // BE 32-bit at 2220
    uint32_t recordBytes = 16;     // BE 32-bit at 16 (B; records are B + 4 bytes)
    uint32_t intervalTenths = 10;  // BE 32-bit at 40
    uint32_t correction = 0;       // BE 32-bit at 2232
    // LE 32-bit Unix seconds of each record; records beyond the list repeat its last stamp + 1 s
    // steps. Empty: 2024-01-01 00:00:00 onwards, one second apart.
    std::vector<uint32_t> stamps;
    int32_t recordCount = 1;
    int32_t extraBytes = 0;
    int64_t headerLength() const { return version == 1 ? 6000 : headerLengthField; }
};
QByteArray buildT5w(const T5wPlan& s);

// A DND record's date bytes: year - 2000, day, month, hour, minute, second.
struct DndTime {
    uint8_t yy = 24, day = 1, month = 1, hour = 0, minute = 0, second = 0;
};
struct DndPlan {
    float channelField = 3.0f;   // LE float at 0
    std::vector<DndTime> times;  // of records 1, 2, ...; later records get zeros
    int32_t recordCount = 2;
    int32_t extraBytes = 0;
    int32_t channels() const;    // the field rounded, halves to even
    // Whole files: header cells of channel i at i - 1 (missing ones stay zero): tag (8
    // characters), unit (6), scale low and high as stored (x 10^d) and the decimals float.
    std::vector<QByteArray> tags, units;
    std::vector<float> lows, highs, decimals;
    // Value of record r (1-based), channel c (1-based); none: zeros.
    std::function<float(int32_t r, int32_t c)> valueFn;
    // Records 1..recordCount stamped `start` + (r - 1) x `stepSeconds` when `times` is empty
    // and stepSeconds > 0.
    DndTime start;
    int32_t stepSeconds = 0;
};
QByteArray buildDnd(const DndPlan& s);
// A plan of `channels` channels "<tag>1".. in `unit` (scale 0 to `high` as stored, `decimals`
// decimals) and `records` records every `stepSeconds` from `start`; no values yet.
DndPlan dndPlan(int channels, int32_t records, const DndTime& start, int32_t stepSeconds, const QByteArray& tag = "CH",
                const QByteArray& unit = "degC", float high = 1000, float decimals = 1);
// The stamp `seconds` after `t` (whole calendar arithmetic).
DndTime dndTimeAfter(const DndTime& t, int64_t seconds);

bool writeBytes(const QString& path, const QByteArray& bytes);

} // namespace gen
