/*
 * Builds whole QN, WJF and T5W data files and QN event files in memory, with sample values drawn
 * from the plans' callbacks. The data file builders share one path: sizes come from the plan, a
 * zeroed header gets its fields, and one record buffer is filled and appended for each record.
 * Filler bytes and an optional cut come last, so a cut position counts from the start of the
 * finished file. A missing callback gives zero samples, and size overrides in a plan can make the
 * header disagree with the content.
 */
#include "tests/gen/qngen.h"

#include <QtAlgorithms>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace gen {

namespace {

// Writes at most `width` characters; a shorter text leaves the rest of the field as it was, so
// callers that need blanks pad the text first.
void put(QByteArray& b, int64_t at, const QByteArray& text, int width)
{
    for (int i = 0; i < width && i < text.size(); ++i)
        b[qsizetype(at + i)] = text[i];
}

void be16(QByteArray& b, int64_t at, uint16_t v)
{
    b[qsizetype(at)] = char(v >> 8);
    b[qsizetype(at + 1)] = char(v);
}

void be32(QByteArray& b, int64_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[qsizetype(at + i)] = char(v >> (24 - 8 * i));
}

// The filler goes in before the cut, so the cut may remove it again. A negative position, or one
// at or past the end, cuts nothing.
void finish(QByteArray& b, int32_t extraBytes, int64_t truncateTo)
{
    b.append(QByteArray(extraBytes, '\x11'));
    if (truncateTo >= 0 && truncateTo < b.size())
        b.truncate(qsizetype(truncateTo));
}

} // namespace

// Maps low to -25000 and high to 25000: on a scale of 0 to 100 the value 75 gives 12500. The ends
// of the scale must differ, and a value may lie at most about 15 % of the span outside it, or the
// result no longer fits 16 bits.
int16_t qnRaw(double value, double low, double high)
{
    return int16_t(std::lround((value - low) * 50000.0 / (high - low) - 25000.0));
}

QByteArray buildQnFile(const QnFilePlan& p)
{
    const int32_t H = p.headerLength();
    const int32_t cols = p.columns();
    QByteArray b(H, '\0');
    put(b, 0, p.magic, 4);
    put(b, 16, p.startDigits, 14);
    put(b, 42, p.intervalText, 5);
    b[48] = p.widthCode;
    QByteArray list = p.channelList;
    // An explicit list wins and need not match `channels`; otherwise the numbers are written as
    // two digits each, so channels 1 and 3 give "0103".
    if (list.isEmpty())
        for (const QnChannelPlan& c : p.channels)
            list += QByteArray::number(c.number).rightJustified(2, '0');
    put(b, 58, list.leftJustified(60, ' '), 60);

    // With family 6 the last byte written for channel 6 in the 60-byte entries is 182 + 300 + 45 =
    // 527, so these blocks start right behind it.
    const int64_t blocks = p.family() == 6 ? 528 : 888;
    for (size_t k = 0; k < p.channels.size(); ++k) {
        const QnChannelPlan& c = p.channels[k];
        const int i = int(k) + 1;
        // Placed by channel number, which starts at 1, not by position in the list: in family 6
        // channel 3 has its block at 528 + 168 = 696 and its entry at 182 + 120 = 302.
        const int64_t v = blocks + 84 * int64_t(c.number - 1);
        const int64_t e = 182 + 60 * int64_t(c.number - 1);
        b[qsizetype(v)] = c.type;
        const bool plain = c.type == '0';
        // Type '0' keeps its fields in the 60-byte entry, other types in the 84-byte block. The
        // spans have one more condition: for a type '0' channel listed beyond the family's count
        // they go to the block, while its unit, tag and color stay in the entry.
        const int64_t spans = plain && i <= p.family() ? e : v + 2;
        put(b, spans, c.spanHigh, 6);
        put(b, spans + 6, c.spanLow, 6);
        const int64_t unitAt = plain ? e + 24 : v + 30, tagAt = plain ? e + 30 : v + 36;
        const int64_t colorAt = plain ? e + 42 : v + 48;
        put(b, unitAt, c.unit.left(6).leftJustified(6, ' '), 6);
        // The unit is stored in two pieces: characters 7 and 8 lie 20 bytes after the first six,
        // beyond the tag and the color.
        put(b, unitAt + 20, c.unit.mid(6).leftJustified(2, ' '), 2);
        put(b, tagAt, c.tag.leftJustified(10, ' '), 10);
        b[qsizetype(colorAt)] = c.color;
    }
    QByteArray rec(2 * cols, '\0');
    b.reserve(qsizetype(H + int64_t(rec.size()) * p.recordCount + p.extraBytes));
    for (int32_t r = 0; r < p.recordCount; ++r) {
        for (int32_t q = 0; q < cols; ++q) {
            const uint16_t s = uint16_t(p.sampleFn ? p.sampleFn(r, q) : 0);
            // Samples are stored low byte first.
            rec[2 * q] = char(s & 0xFF);
            rec[2 * q + 1] = char(s >> 8);
        }
        b += rec;
    }
    finish(b, p.extraBytes, p.truncateTo);
    return b;
}

// A four-character magic followed by 44-byte records: 12 of stamp, 30 of text and two blanks. Two
// events make 4 + 88 = 92 bytes before the extra bytes, which are '9' characters here.
QByteArray buildQnEvents(const std::vector<QnEventPlan>& events, const QByteArray& magic, int32_t extraBytes)
{
    QByteArray b = magic.left(4).leftJustified(4, ' ');
    for (const QnEventPlan& e : events) {
        QByteArray rec(44, ' ');
        put(rec, 0, e.stamp, 12);
        put(rec, 12, e.text, 30);
        b += rec;
    }
    b.append(QByteArray(extraBytes, '9'));
    return b;
}

// Counts the low 12 bits alone; the upper four of a unit word switch alarm levels, not channels.
int32_t WjfFilePlan::channelCount() const
{
    int32_t n = 0;
    for (uint16_t w : unitWords)
        n += qPopulationCount(uint32_t(w & 0x0FFF));
    return n;
}

// For a single unit word 0x1003 this is 8 + 2 * (2 + 1) = 14 bytes. A given size field replaces
// the count even if the unit words need more.
int32_t WjfFilePlan::recordSize() const
{
    if (recordSizeField >= 0)
        return recordSizeField + 8;
    int32_t n = 8;
    for (uint16_t w : unitWords)
        n += 2 * (qPopulationCount(uint32_t(w & 0x0FFF)) + qPopulationCount(uint32_t(w >> 12)));
    return n;
}

QByteArray buildWjfFile(const WjfFilePlan& p)
{
    QByteArray b(208, '\0');
    put(b, 0, p.magic, 4);
    const int32_t R = p.recordSize();
    be16(b, 30, uint16_t(R - 8));
    be32(b, 32, p.intervalMs);
    for (int u = 0; u < 5; ++u)
        be16(b, 36 + 2 * u, p.unitWords[size_t(u)]);
    // Twelve decimals a unit with a gap of eight bytes after each unit: position 13 goes to 48 +
    // 24 + 8 = 80, and position 60 ends at 199, inside the 208-byte header.
    for (int d = 1; d <= 60; ++d) {
        const int u = (d - 1) / 12;
        be16(b, 48 + 2 * (d - 1) + 8 * u, uint16_t(p.decimals[size_t(d - 1)]));
    }
    b.reserve(qsizetype(208 + int64_t(R) * p.recordCount + p.extraBytes));
    QByteArray rec(R, '\0');
    for (int32_t r = 0; r < p.recordCount; ++r) {
        rec.fill('\0');
        // Cut to whole seconds from the total elapsed time, so 500 ms gives offsets 0, 0, 1, 1.
        // The product is formed in 64 bits.
        be32(rec, 4, uint32_t(p.start + int64_t(r) * p.intervalMs / 1000));
        int64_t at = 8;
        int32_t i = 0;
        // Within a unit the values come first, then its alarm words; the channel index i runs on
        // across the units.
        for (int u = 1; u <= 5; ++u) {
            const uint16_t w = p.unitWords[size_t(u - 1)];
            for (int bit = 0; bit < 12; ++bit)
                if (w & (1u << bit)) {
                    if (at + 2 <= R)
                        be16(rec, at, uint16_t(p.valueFn ? p.valueFn(r, i) : 0));
                    // Advances even when the word had no room, so a record size set too small
                    // drops the last words and does not shift the others.
                    at += 2;
                    ++i;
                }
            // Level m belongs to bit 11 + m, that is bits 12 to 15.
            for (int m = 1; m <= 4; ++m)
                if (w & (1u << (11 + m))) {
                    if (at + 2 <= R)
                        be16(rec, at, p.alarmFn ? p.alarmFn(r, u, m) : 0);
                    at += 2;
                }
        }
        b += rec;
    }
    finish(b, p.extraBytes, p.truncateTo);
    return b;
}

} // namespace gen

namespace gen {

namespace {

void le32(QByteArray& b, int64_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[qsizetype(at + i)] = char(v >> (8 * i));
}

// The two unnamed namespaces of this source are one and the same, so this helper cannot reuse the
// name and signature of be16 above.
void be16t(QByteArray& b, int64_t at, uint16_t v)
{
    b[qsizetype(at)] = char(v >> 8);
    b[qsizetype(at + 1)] = char(v);
}

void be32t(QByteArray& b, int64_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[qsizetype(at + i)] = char(v >> (24 - 8 * i));
}

} // namespace

// Sized for the longer of the two lists, since both write into the same blocks. The usual 6000 or
// 2400 bytes grow when the table needs more.
int32_t T5wFilePlan::headerLength() const
{
    const int32_t blocks = int32_t(std::max(channels.size(), columnDecimals.size()));
    const int32_t end = tableOffset() + 16 + blockSize() * blocks;
    return version == 1 ? std::max(6000, end) : std::max(2400, end);
}

QByteArray buildT5wFile(const T5wFilePlan& p)
{
    const int32_t H = p.headerLength(), T = p.tableOffset(), M = p.blockSize();
    const int32_t cols = p.columns(), size = p.sampleSize();
    // The size field does not count the four stamp bytes, hence the + 4 here and the R - 4 in the
    // header.
    const int32_t R = p.recordSizeField >= 0 ? p.recordSizeField + 4 : 4 + size * cols;
    QByteArray b(H, '\0');
    b.replace(0, 4, "HG5 ");
    be32t(b, 4, uint32_t(T));
    be32t(b, 8, uint32_t(p.channels.size()));
    be32t(b, 12, uint32_t(p.dataKind));
    be32t(b, 16, uint32_t(R - 4));
    be32t(b, 20, uint32_t(p.recordCountField >= 0 ? p.recordCountField : p.recordCount));
    be32t(b, 40, p.intervalTenths);
    // Version 1 gets a number here that is not the header length; its records still start at H.
    be32t(b, 2220, p.version == 1 ? 1234u : uint32_t(H));
    be16t(b, 2226, uint16_t(p.version));
    be32t(b, 2232, p.correction);
    be16t(b, T + 14, uint16_t(M));
    for (size_t i = 0; i < p.channels.size(); ++i) {
        const T5wChannelPlan& c = p.channels[i];
        const int64_t k = T + 16 + int64_t(M) * int64_t(i);
        be16t(b, k + 2, uint16_t(c.number));
        // Padded and cut to exactly 12, so the replacement does not change the header's length.
        b.replace(qsizetype(k + 4), 12, c.tag.leftJustified(12, ' ', true));
        b.replace(qsizetype(k + 16), 12, c.unit.leftJustified(12, ' ', true));
        be16t(b, k + 30, c.decimals);
        be16t(b, k + 38, uint16_t(c.low));
        be16t(b, k + 40, uint16_t(c.high));
        const uint16_t scaleDecimals = c.scaleDecimals < 0 ? c.decimals : uint16_t(c.scaleDecimals);
        be16t(b, k + 42, scaleDecimals);
        be16t(b, k + 48, scaleDecimals);
        be16t(b, k + 50, c.color);
        // Past a short block of a header that ends right after the table, these fields have no room.
        if (k + 64 <= b.size()) {
            // Widened with the sign: -5 is FFFB in the 16-bit field at k + 38 and FFFFFFFB here.
            be32t(b, k + 56, uint32_t(int32_t(c.low)));
            be32t(b, k + 60, uint32_t(int32_t(c.high)));
        }
    }
    // Runs after the channels and writes to the same place as their decimals, so these values win.
    for (size_t q = 0; q < p.columnDecimals.size(); ++q)
        be16t(b, T + 16 + int64_t(M) * int64_t(q) + 30, p.columnDecimals[q]);
    b.reserve(qsizetype(H + int64_t(R) * p.recordCount + p.extraBytes));
    QByteArray rec(R, '\0');
    uint32_t stamp = p.firstStamp;
    // Tenths are cut to whole seconds, with at least one: 25 gives 2 and 5 gives 1.
    const uint32_t step = std::max<uint32_t>(1, p.intervalTenths / 10);
    for (int32_t r = 0; r < p.recordCount; ++r) {
        rec.fill('\0');
        // Listed stamps come first; later records go on from the last one by `step`.
        if (size_t(r) < p.stamps.size())
            stamp = p.stamps[size_t(r)];
        else if (r > 0)
            stamp += step;
        le32(rec, 0, stamp);
        // Stops at the first column that would not fit wholly, so a record size set too small is
        // never overrun.
        for (int32_t q = 0; q < cols && 4 + size * (q + 1) <= R; ++q) {
            const int64_t at = 4 + int64_t(size) * q;
            if (p.dataKind == 2) {
                const float f = p.floatFn ? p.floatFn(r, q) : 0.0f;
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                le32(rec, at, bits);
            } else {
                const uint16_t v = uint16_t(p.valueFn ? p.valueFn(r, q) : 0);
                rec[qsizetype(at)] = char(v & 0xFF);
                rec[qsizetype(at + 1)] = char(v >> 8);
            }
            if (p.statusFn && p.dataKind != 2) // a float's byte +3 is its own
                rec[qsizetype(at + 3)] = char(p.statusFn(r, q));
        }
        b += rec;
    }
    // As in the other builders the filler is added before the cut.
    b.append(QByteArray(p.extraBytes, '\x22'));
    if (p.truncateTo >= 0 && p.truncateTo < b.size())
        b.truncate(qsizetype(p.truncateTo));
    return b;
}

} // namespace gen
