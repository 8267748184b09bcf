/*
 * Turns plans of four recorder file families into byte images and writes such images to disk. Each
 * builder first works out the header length and record size, allocates the whole image filled with
 * zeros, and then sets fields at fixed offsets, so whatever is not set reads as zero. The size
 * must therefore be settled first, as most of the put helpers do not check their offsets. Binary
 * fields are big-endian in WJF and T5W headers, while T5W stamps and DND floats are little-endian.
 * Size fields given in a plan win over derived ones, which lets an image contradict itself on
 * purpose.
 */
#include "tests/gen/headergen.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

namespace gen {
namespace {

// The caller must make sure that both bytes lie inside the image.
void putBe16(QByteArray& b, int64_t at, uint16_t v)
{
    b.data()[at] = char(v >> 8);
    b.data()[at + 1] = char(v);
}
void putBe32(QByteArray& b, int64_t at, uint32_t v)
{
    putBe16(b, at, uint16_t(v >> 16));
    putBe16(b, at + 2, uint16_t(v));
}
void putLe32(QByteArray& b, int64_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.data()[at + i] = char(v >> (8 * i));
}
// Copies the whole of s without a length check; callers cut the text to its field first.
void putBytes(QByteArray& b, int64_t at, const QByteArray& s) { std::memcpy(b.data() + at, s.constData(), size_t(s.size())); }

} // namespace

// Counts all 16 bits of a word alike: 0x1003 has two positions and one level on, three bits, hence
// 6 bytes.
int32_t WjfPlan::recordSizeFromUnits() const
{
    int32_t n = 0;
    for (uint16_t w : unitWords)
        n += std::popcount(unsigned(w));
    return 2 * n;
}

// The default plan has one bit set, so the size field is 2, a record takes 2 + 8 = 10 bytes and
// the image 208 + 10 = 218.
QByteArray buildWjf(const WjfPlan& s)
{
    const int32_t sizeField = s.recordSizeField >= 0 ? s.recordSizeField : s.recordSizeFromUnits();
    const int64_t r = int64_t(sizeField) + 8;
    QByteArray b(qsizetype(208 + r * s.recordCount + s.extraBytes), '\0');
    putBytes(b, 0, s.magic.left(4));
    putBe16(b, 30, uint16_t(sizeField));
    putBe32(b, 32, s.intervalMs);
    for (int u = 0; u < 5; ++u)
        putBe16(b, 36 + 2 * u, s.unitWords[size_t(u)]);
    // The interval is rounded up to whole seconds for the stamps: 1000 ms steps by 1 s, 1500 ms by
    // 2 s and 100 ms by 1 s.
    for (int32_t j = 0; j < s.recordCount; ++j)
        putBe32(b, 208 + r * j + 4, uint32_t(s.firstRecordTime + j * ((s.intervalMs + 999) / 1000)));
    // Without records the first time is still stored if `extraBytes` leaves room for eight bytes
    // after the header.
    if (s.recordCount == 0 && b.size() >= 216)
        putBe32(b, 212, uint32_t(s.firstRecordTime));
    return b;
}

// Stops at the first blank pair or the first pair holding anything but digits and blanks, and at
// 30 channels. "010203" gives 3; a single character left at the end is not counted.
int32_t QnPlan::channelCount() const
{
    int n = 0;
    while (2 * n + 1 < channelPairs.size() && n < 30) {
        const char a = channelPairs[2 * n], c = channelPairs[2 * n + 1];
        if ((a == ' ' && c == ' ') || !((a == ' ' || std::isdigit(uchar(a))) && (c == ' ' || std::isdigit(uchar(c)))))
            break;
        ++n;
    }
    return n;
}

QByteArray buildQn(const QnPlan& s)
{
    int32_t h = s.headerLength;
    if (h < 0)
        h = (s.magic == "QN10" || s.magic == "QN11") ? 4360 : 4000;
    // Width code '1' means two columns a channel, which doubles the derived record length.
    const int32_t columns = s.channelCount() * (s.widthCode == '1' ? 2 : 1);
    const int64_t r = s.recordLength >= 0 ? s.recordLength : 2 * columns;
    // 118 is the end of the channel list (58 + 60), so the fixed fields fit even when the plan
    // asks for a shorter header.
    QByteArray b(qsizetype(std::max<int64_t>(h, 118) + r * s.recordCount + s.extraBytes), '\0');
    putBytes(b, 0, s.magic.left(4));
    putBytes(b, 16, s.startDigits.left(14));
    putBytes(b, 42, s.intervalText.left(5));
    b[48] = s.widthCode;
    putBytes(b, 58, s.channelPairs.left(60).leftJustified(60, ' '));
    return b;
}

QByteArray buildT5w(const T5wPlan& s)
{
    const int64_t h = s.headerLength();
    const int64_t r = int64_t(s.recordBytes) + 4;
    // 2236 is the end of the last fixed field. A smaller header length moves the records forward
    // but does not shrink the image below that.
    QByteArray b(qsizetype(std::max<int64_t>(h, 2236) + r * s.recordCount + s.extraBytes), '\0');
    putBytes(b, 0, "HG5");
    putBe32(b, 16, s.recordBytes);
    putBe32(b, 40, s.intervalTenths);
    putBe32(b, 2220, s.headerLengthField);
    putBe16(b, 2226, uint16_t(s.version));
    putBe32(b, 2232, s.correction);
    uint32_t stamp = 1704067200; // 2024-01-01 00:00:00
    // Stamps {100, 200} with four records give 100, 200, 201, 202. With an empty list record 0
    // takes the start value unchanged.
    for (int32_t j = 0; j < s.recordCount; ++j) {
        if (size_t(j) < s.stamps.size())
            stamp = s.stamps[size_t(j)];
        else if (j > 0)
            ++stamp;
        putLe32(b, h + r * j, stamp);
    }
    return b;
}

// The test is a negated "in range" because comparisons with NaN are false, so NaN ends in the 0
// branch as well. The upper bound keeps the conversion to int32_t in range.
int32_t DndPlan::channels() const
{
    // A field that is no count (NaN, negative, huge) lays the file out as one without channels.
    if (!(channelField >= 0 && channelField < 1e6f))
        return 0;
    return int32_t(std::nearbyint(channelField));
}

// Computed in UTC, so no daylight saving change shifts a stamp. The year is kept as one byte from
// 2000, so results must stay within 2000 to 2255.
DndTime dndTimeAfter(const DndTime& t, int64_t seconds)
{
    const QDateTime at = QDateTime(QDate(2000 + t.yy, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC)
                             .addSecs(seconds);
    DndTime r;
    r.yy = uint8_t(at.date().year() - 2000);
    r.month = uint8_t(at.date().month());
    r.day = uint8_t(at.date().day());
    r.hour = uint8_t(at.time().hour());
    r.minute = uint8_t(at.time().minute());
    r.second = uint8_t(at.time().second());
    return r;
}

DndPlan dndPlan(int channels, int32_t records, const DndTime& start, int32_t stepSeconds, const QByteArray& tag,
                const QByteArray& unit, float high, float decimals)
{
    DndPlan p;
    p.channelField = float(channels);
    p.recordCount = records;
    p.start = start;
    p.stepSeconds = stepSeconds;
    for (int c = 1; c <= channels; ++c) {
        p.tags.push_back(tag + QByteArray::number(c));
        p.units.push_back(unit);
        p.lows.push_back(0);
        p.highs.push_back(high);
        p.decimals.push_back(decimals);
    }
    return p;
}

QByteArray buildDnd(const DndPlan& s)
{
    const int64_t n = s.channels();
    // The header is exactly eight records long: for 3 channels r is 20 and the header 160 bytes.
    const int64_t header = 32 * n + 64, r = 4 * n + 8;
    QByteArray b(qsizetype(header + r * s.recordCount + s.extraBytes), '\0');
    auto putFloat = [&](int64_t at, float v) {
        if (at < 0 || at + 4 > b.size())
            return;
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        putLe32(b, at, bits);
    };
    putFloat(0, s.channelField);
    // Header record k (0..7), cell i (1-based).
    auto cell = [&](int k, int64_t i) { return r * k + 6 + 4 * (i - 1); };
    for (int64_t i = 1; i <= n; ++i) {
        const size_t x = size_t(i - 1);
        if (x < s.tags.size()) {
            // Padded or cut to eight bytes, then split over header records 0 and 1, four bytes in
            // the channel's cell of each.
            const QByteArray t = s.tags[x].leftJustified(8, '\0', true);
            putBytes(b, cell(0, i), t.left(4));
            putBytes(b, cell(1, i), t.mid(4, 4));
        }
        if (x < s.units.size()) {
            const QByteArray u = s.units[x].leftJustified(6, '\0', true);
            putBytes(b, cell(2, i), u.left(4));
            putBytes(b, cell(3, i), u.mid(4, 2));
        }
        if (x < s.lows.size())
            putFloat(cell(5, i), s.lows[x]);
        if (x < s.highs.size())
            putFloat(cell(6, i), s.highs[x]);
        if (x < s.decimals.size())
            putFloat(cell(7, i), s.decimals[x]);
    }
    // Also runs on past recordCount while `times` has entries, so a stamp can land in the extra
    // bytes; the size check ends it at the end of the image.
    for (int32_t j = 0; j < s.recordCount || size_t(j) < s.times.size(); ++j) {
        const int64_t at = header + r * int64_t(j);
        if (at + 6 > b.size())
            break;
        DndTime t;
        if (size_t(j) < s.times.size())
            t = s.times[size_t(j)];
        else if (s.times.empty() && s.stepSeconds > 0)
            t = dndTimeAfter(s.start, int64_t(j) * s.stepSeconds);
        else
            continue;
        // The day comes before the month here, unlike in the argument order of dates elsewhere.
        const uint8_t bytes[6] = {t.yy, t.day, t.month, t.hour, t.minute, t.second};
        std::memcpy(b.data() + at, bytes, 6);
    }
    // Values follow the six stamp bytes; the last two bytes of a record stay zero.
    if (s.valueFn)
        for (int32_t j = 1; j <= s.recordCount; ++j)
            for (int64_t c = 1; c <= n; ++c)
                putFloat(header + r * (j - 1) + 6 + 4 * (c - 1), s.valueFn(j, int32_t(c)));
    return b;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace gen
