#include "tests/gen/qngen.h"

#include <QtAlgorithms>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace gen {

namespace {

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

void finish(QByteArray& b, int32_t extraBytes, int64_t truncateTo)
{
    b.append(QByteArray(extraBytes, '\x11'));
    if (truncateTo >= 0 && truncateTo < b.size())
        b.truncate(qsizetype(truncateTo));
}

} // namespace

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
    if (list.isEmpty())
        for (const QnChannelPlan& c : p.channels)
            list += QByteArray::number(c.number).rightJustified(2, '0');
    put(b, 58, list.leftJustified(60, ' '), 60);

    const int64_t blocks = p.family() == 6 ? 528 : 888;
    for (size_t k = 0; k < p.channels.size(); ++k) {
        const QnChannelPlan& c = p.channels[k];
        const int i = int(k) + 1;
        const int64_t v = blocks + 84 * int64_t(c.number - 1);
        const int64_t e = 182 + 60 * int64_t(c.number - 1);
        b[qsizetype(v)] = c.type;
        const bool plain = c.type == '0';
        const int64_t spans = plain && i <= p.family() ? e : v + 2;
        put(b, spans, c.spanHigh, 6);
        put(b, spans + 6, c.spanLow, 6);
        const int64_t unitAt = plain ? e + 24 : v + 30, tagAt = plain ? e + 30 : v + 36;
        const int64_t colorAt = plain ? e + 42 : v + 48;
        put(b, unitAt, c.unit.left(6).leftJustified(6, ' '), 6);
        put(b, unitAt + 20, c.unit.mid(6).leftJustified(2, ' '), 2);
        put(b, tagAt, c.tag.leftJustified(10, ' '), 10);
        b[qsizetype(colorAt)] = c.color;
    }
    QByteArray rec(2 * cols, '\0');
    b.reserve(qsizetype(H + int64_t(rec.size()) * p.recordCount + p.extraBytes));
    for (int32_t r = 0; r < p.recordCount; ++r) {
        for (int32_t q = 0; q < cols; ++q) {
            const uint16_t s = uint16_t(p.sampleFn ? p.sampleFn(r, q) : 0);
            rec[2 * q] = char(s & 0xFF);
            rec[2 * q + 1] = char(s >> 8);
        }
        b += rec;
    }
    finish(b, p.extraBytes, p.truncateTo);
    return b;
}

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

int32_t WjfFilePlan::channelCount() const
{
    int32_t n = 0;
    for (uint16_t w : unitWords)
        n += qPopulationCount(uint32_t(w & 0x0FFF));
    return n;
}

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
    for (int d = 1; d <= 60; ++d) {
        const int u = (d - 1) / 12;
        be16(b, 48 + 2 * (d - 1) + 8 * u, uint16_t(p.decimals[size_t(d - 1)]));
    }
    b.reserve(qsizetype(208 + int64_t(R) * p.recordCount + p.extraBytes));
    QByteArray rec(R, '\0');
    for (int32_t r = 0; r < p.recordCount; ++r) {
        rec.fill('\0');
        be32(rec, 4, uint32_t(p.start + int64_t(r) * p.intervalMs / 1000));
        int64_t at = 8;
        int32_t i = 0;
        for (int u = 1; u <= 5; ++u) {
            const uint16_t w = p.unitWords[size_t(u - 1)];
            for (int bit = 0; bit < 12; ++bit)
                if (w & (1u << bit)) {
                    if (at + 2 <= R)
                        be16(rec, at, uint16_t(p.valueFn ? p.valueFn(r, i) : 0));
                    at += 2;
                    ++i;
                }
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
