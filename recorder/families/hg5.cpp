/*
 * Reads big-endian header fields and derives the first record's milliseconds by counting the
 * records that repeat its stamp. The start time needs the header length to find that first record.
 */
#include "recorder/families/hg5.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace recorder::hg5 {

int32_t GetHg5HeaderLength(const FileImage& img)
{
    if (!img.has(2220, 8))
        return 0;
    if (img.ReadInt16BE(2226) == 1)
        return 6000;
    return img.ReadUInt32BE(2220);
}

int16_t GetHg5StartMsec(const FileImage& img)
{
    if (!img.has(40, 4))
        return 0;
    const int64_t interval = int64_t(img.ReadUInt32BE(40)) * 100;
    if (interval >= 1000)
        return 0;
    const int64_t h = GetHg5HeaderLength(img);
    if (h <= 0 || !img.has(2226, 2))
        return 0;
    const int64_t c = img.ReadInt16BE(2226) < 3 ? int64_t(std::nearbyint(img.ReadUInt32BE(16) / 4.0))
                                                 : int64_t(img.ReadUInt32BE(8));
    // A record is a four-byte stamp and four bytes per channel, so a size of 4 or less means no
    // channels.
    const int64_t size = 4 * c + 4;
    if (!img.has(h, 4) || size <= 4)
        return 0;
    const uint8_t* base = img.image().data();
    int n = 0;
    for (int i = 1; i <= 15; ++i) {
        const int64_t p = h + size * i;
        if (!img.has(p, 4) || std::memcmp(base + h, base + p, 4) != 0)
            break;
        ++n;
    }
    // With 100 ms records and five sharing the first stamp, n is 4 and the result is 1000 - 500 =
    // 500.
    const int64_t ms = 1000 - (n + 1) * interval;
    return int16_t(ms < 0 ? 0 : ms);
}

QString ReadAlarmFlags4(const FileImage& img, int32_t offset)
{
    if (offset < 0 || offset == INT32_MAX || !img.has(int64_t(offset) + 1, 1))
        return QStringLiteral("0000");
    const int b = img.ReadByteAt(offset + 1);
    QString s(4, u'0');
    // Bit 0 sets the leftmost character: a byte of 5 gives "9090".
    for (int i = 0; i < 4; ++i)
        if (b & (1 << i))
            s[i] = u'9';
    return s;
}

} // namespace recorder::hg5
