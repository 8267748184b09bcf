#include "recorder/loaders/fieldreaders.h"

#include "platform/codepage.h"
#include "platform/oadate.h"
#include "recorder/recorderenv.h"
#include "recorder/time/utf8text.h"

#include <cmath>
#include <cstring>
#include <string>

namespace recorder {

// Two digits share a byte: bit 0 switches on the digit in bits 1 to 3, bit 4 the one in bits 5 to
// 7. 0x53 gives "12"; a digit switched off reads as 0 whatever its bits.
QString LoaderImage::ReadAlarmDigits(int32_t offset) const
{
    if (!has(offset, 1))
        return QStringLiteral("00");
    const uint8_t b = d_[size_t(offset)];
    const char first = (b & 1) ? char('0' + ((b >> 1) & 7)) : '0';
    const char second = (b & 0x10) ? char('0' + ((b >> 5) & 7)) : '0';
    return QString(QChar(first)) + QChar(second);
}

// A zero byte ends the text early, and the bytes after it need not exist. Without one, all n bytes
// must lie in the image, or the answer is empty rather than a cut text.
QString LoaderImage::ReadFixedText(int32_t offset, int16_t n) const
{
    if (offset < 0 || n <= 0)
        return {};
    std::string raw;
    for (int32_t i = 0; i < n; ++i) {
        const int64_t p = int64_t(offset) + i;
        if (!has(p, 1))
            return {}; // the field runs past the image before its end or a zero byte
        const uint8_t b = d_[size_t(p)];
        if (b == 0)
            break;
        raw.push_back(char(b));
    }
    return platform::decode(raw, platform::CodePage::Cp1252);
}

int32_t LoaderImage::MapUnitCharacter(int32_t code, int langIndex)
{
    const bool asJapanese = langIndex == 0 || langIndex == 3 || langIndex == 4 || langIndex == 5;
    switch (code) {
    case 4: return asJapanese ? 50 : 178;
    case 5: return asJapanese ? 51 : 179;
    case 6: return 50;
    case 7: return 51;
    case 8: return asJapanese ? 117 : 181;
    // Index 0 is tested first because it also belongs to the `asJapanese` group: 165 stays 165 for
    // index 0, becomes 46 for 3 to 5 and 183 for the rest.
    case 165: return langIndex == 0 ? 165 : asJapanese ? 46 : 183;
    case 223: return langIndex == 0 ? 223 : asJapanese ? 39 : 176;
    default: return code;
    }
}

int32_t LoaderImage::MapUnitCharacter(int32_t code) const
{
    return MapUnitCharacter(code, langIndex());
}

int32_t LoaderImage::ReadInt16BE(int32_t offset) const
{
    if (!has(offset, 2))
        return 0;
    // The narrowing restores the sign: bytes FF FE give -2, not 65534.
    return int16_t(d_[size_t(offset)] << 8 | d_[size_t(offset) + 1]);
}

float LoaderImage::ReadSingleLE(int32_t offset) const
{
    if (!has(offset, 4))
        return -200000.0f;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(d_[size_t(offset) + size_t(i)]) << (8 * i);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

int32_t LoaderImage::ReadSingleAsLong(int32_t offset) const
{
    // Checked here too, or a missing field would come back as -200000 from the float reader
    // instead of 0.
    if (!has(offset, 4))
        return 0;
    const double v = std::nearbyint(double(ReadSingleLE(offset)));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return 0; // also NaN
    return int32_t(v);
}

int32_t LoaderImage::ReadInt32LE(int32_t offset) const
{
    if (!has(offset, 4))
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(d_[size_t(offset) + size_t(i)]) << (8 * i);
    return int32_t(v);
}

// Values with the top bit set do not fit the signed result and become 0: FF FF FF FF gives 0.
int32_t LoaderImage::ReadUInt32LE(int32_t offset) const
{
    const int32_t v = ReadInt32LE(offset);
    return v < 0 ? 0 : v;
}

QString LoaderImage::ReadUtf8Text(int64_t position, int32_t n) const
{
    // A length of 0 is allowed and gives empty text.
    if (n < 0 || !has(position - 1, n))
        throw ReadError("text field beyond the image");
    return etc::CutAtNul(etc::Utf8ToText(d_.subspan(size_t(position - 1), size_t(n)), QString()));
}

double LoaderImage::ReadDndRecordTime(int32_t n, int32_t k) const
{
    // Records start after 64 + 32n bytes and are 4n + 8 bytes long, with k counting from 1: n = 2
    // and k = 3 give 128 + 2 * 16 = 160.
    const int64_t at = 64 + 32 * int64_t(n) + (int64_t(k) - 1) * (4 * int64_t(n) + 8);
    if (!has(at, 6))
        throw ReadError("record stamp beyond the image");
    int v[6];
    // Only the last two decimal digits of a byte count, so a first byte of 124 gives the year
    // 2024.
    for (int i = 0; i < 6; ++i)
        v[i] = d_[size_t(at) + size_t(i)] % 100;
    double oa = 0;
    if (!platform::oaFromParts(2000 + v[0], v[2], v[1], v[3], v[4], v[5], oa))
        throw ReadError("record stamp is no valid date");
    return oa;
}

} // namespace recorder
