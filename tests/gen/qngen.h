#pragma once
// Whole-file writers of the QN family (data files of both header sizes and both sample widths,
// channel entries and blocks, event companion files) and of WJF data files (unit words,
// decimals, values, alarm words). Header fields can be set apart from the content to make
// damaged files.
#include "recorder/time/timebase.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct QnChannelPlan {
    int number = 1;              // recorder channel number (1..30)
    char type = '0';             // block +0; "0" keeps tag, unit and colour in the 60-byte entry
    QByteArray spanHigh = "100.0", spanLow = "0.0"; // up to 6 characters
    QByteArray unit = "degC";    // up to 6 + 2 characters
    QByteArray tag = "TAG";      // up to 10 characters
    char color = '1';            // colour code digit
};

struct QnFilePlan {
    QByteArray magic = "QN01";                 // QN00/QN01: 4000-byte header; QN10/QN11: 4360
    QByteArray startDigits = "20240102030405"; // YYYYMMDDhhmmss at 16
    QByteArray intervalText = "00010";         // tenths of a second at 42
    char widthCode = '0';                      // "1": a minimum and a maximum a channel
    std::vector<QnChannelPlan> channels;
    // Channel list text at 58 (60 characters, blank-padded); empty = from the channels' numbers.
    QByteArray channelList;
    int32_t recordCount = 0;
    // Sample of record r, column q (both 0-based); 0 when not set.
    std::function<int16_t(int32_t record, int32_t column)> sampleFn;
    int32_t extraBytes = 0;   // a partial record after the last
    int64_t truncateTo = -1;  // the file cut to this many bytes

    // Adds channels numbered 1..n, each as `edit` makes it from the default plan.
    QnFilePlan& addChannels(int n, const std::function<void(QnChannelPlan&)>& edit)
    {
        for (int c = 1; c <= n; ++c) {
            QnChannelPlan ch;
            ch.number = c;
            edit(ch);
            channels.push_back(ch);
        }
        return *this;
    }
    int32_t headerLength() const { return magic.startsWith("QN1") ? 4360 : 4000; }
    int16_t family() const { return magic.startsWith("QN1") ? 12 : 6; }
    int32_t columns() const { return int32_t(channels.size()) * (widthCode == '1' ? 2 : 1); }
};
QByteArray buildQnFile(const QnFilePlan& plan);

// Raw sample of an engineering value of a span (low at -25000, high at +25000).
int16_t qnRaw(double value, double low, double high);

struct QnEventPlan {
    QByteArray stamp = "240102030405"; // YYMMDDhhmmss (12 characters)
    QByteArray text;                   // up to 30 characters; empty with an empty stamp: a blank record
};
// An event companion file: magic, then one 44-byte record an event.
QByteArray buildQnEvents(const std::vector<QnEventPlan>& events, const QByteArray& magic = "QN0M",
                         int32_t extraBytes = 0);

struct WjfFilePlan {
    QByteArray magic = "WJ30";
    std::array<uint16_t, 5> unitWords{0x1003, 0, 0x0001, 0, 0};
    std::array<int16_t, 60> decimals{}; // of positions 1..60
    uint32_t intervalMs = 1000;
    etc::RecorderSeconds start = 0;      // stamp of record 1; later records + interval
    int32_t recordCount = 0;
    int32_t recordSizeField = -1;        // R - 8 at 30; -1 = what the units need
    // Value of record r (0-based), channel i (0-based, in position order).
    std::function<int16_t(int32_t record, int32_t channel)> valueFn;
    // Alarm word of record r (0-based), unit u (1..5), level m (1..4).
    std::function<uint16_t(int32_t record, int unit, int level)> alarmFn;
    int32_t extraBytes = 0;
    int64_t truncateTo = -1;

    int32_t channelCount() const;
    int32_t recordSize() const; // R
};
QByteArray buildWjfFile(const WjfFilePlan& plan);

} // namespace gen

namespace gen {

struct T5wChannelPlan {
    int number = 1;
    QByteArray tag = "TAG", unit = "degC";
    uint16_t decimals = 1;       // block +30: the decimals of the column's values
    int16_t low = 0, high = 1000; // block +38, +40 with the scale decimals at +42
    int scaleDecimals = -1;       // block +42 and +48 (of the scale values); -1 = decimals
    uint16_t color = 1;
};

// A whole T5W file: header of layout version 1 (records at 6000) or 3 (counts at 8 and 20,
// block size at T + 14), channel blocks at T + 16, records of a little-endian stamp and one
// sample a column (16-bit value and two status bytes, or with data kind 2 a float and two
// bytes).
struct T5wFilePlan {
    int16_t version = 3;
    int32_t dataKind = 0;          // 2 floats, 4 two columns a channel
    uint32_t intervalTenths = 10;
    uint32_t correction = 0;       // BE at 2232
    uint32_t firstStamp = 1704067200; // LE seconds since 1970 of record 1
    std::vector<uint32_t> stamps;  // of the first records, when set; later ones step by the interval
    std::vector<T5wChannelPlan> channels;
    // The decimals of column q's values, written at +30 of block q (q = 1..): the loader reads
    // them there for every column, so data kind 4 reads two blocks a channel; blocks beyond the
    // channels' own get only this field. Empty: each channel's decimals in its own block.
    std::vector<uint16_t> columnDecimals;
    int32_t recordCount = 0;
    int32_t recordCountField = -1; // version 3: at 20; -1 = recordCount
    int32_t recordSizeField = -1;  // at 16 (R - 4); -1 = what the columns need
    // Sample of record r, column q (0-based): the 16-bit value and its status byte +3.
    std::function<int16_t(int32_t record, int32_t column)> valueFn;
    std::function<float(int32_t record, int32_t column)> floatFn;
    std::function<uint8_t(int32_t record, int32_t column)> statusFn;
    int32_t extraBytes = 0;
    int64_t truncateTo = -1;

    int32_t blockSize() const { return version >= 3 ? 72 : 52; }
    int32_t columns() const { return int32_t(channels.size()) * (dataKind == 4 ? 2 : 1); }
    int32_t sampleSize() const { return dataKind == 2 ? 6 : 4; }
    int32_t tableOffset() const { return 2240; }
    int32_t headerLength() const;
};
QByteArray buildT5wFile(const T5wFilePlan& plan);

} // namespace gen
