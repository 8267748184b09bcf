/*
 * Turns the raw bytes of a settings image into numbers and display text. The caller keeps the
 * position and passes it by reference; the Read methods fetch their bytes through take, which
 * checks the range and moves the position on, so fields have to be read in the order they are
 * stored. Several readers hand the raw number to a Format method, which can also be used alone.
 * Data that cannot be decoded ends the read with a DecodeStop carrying an offset, and fields
 * reported by Zeroed come back as empty text in the readers that ask for it.
 */
#include "parameters/vdsreader.h"

#include "recorder/recorderenv.h"

#include <QStringList>
#include <array>
#include <mutex>

namespace {

// A single-byte text converts byte by byte: one table of 256 characters per code page, built once.
const std::array<QString, 256>& byteTable(platform::CodePage cp)
{
    // The code page's numeric value is the index, so it must lie in 0 to 2. call_once lets several
    // threads ask for the same table at once; after that it is only read, and the returned
    // reference stays valid.
    static std::array<QString, 256> tables[3];
    static std::once_flag once[3];
    const int i = int(cp);
    std::call_once(once[i], [&] {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            tables[i][size_t(b)] = platform::decode(std::string_view(&c, 1), cp);
        }
    });
    return tables[i];
}

// The digits of |v|, at least `width` of them, with `sep` before the last two, four, ... digits
// (`groups` separators): the number formats "00:00", "00/00/00" and "00:00:00".
QString digitFormat(int64_t v, int groups, QChar sep)
{
    QString digits = QString::number(v < 0 ? -v : v).rightJustified(2 * (groups + 1), QLatin1Char('0'));
    // Separators go in from the right, and g - 1 allows for those already inserted. With two
    // groups 50307 is padded to 050307, then becomes 0503/07 and 05/03/07.
    for (int g = 1; g <= groups; ++g)
        digits.insert(digits.size() - 2 * g - (g - 1), sep);
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

// The padding keeps each part at two digits when parts are joined: 7, 5 and 9 must give 070509,
// not 759. Parts are expected in 0 to 99.
QString two(int32_t v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

VdsReader::VdsReader(std::span<const uint8_t> image, platform::CodePage cp, std::function<QString(int)> paramText)
    : image_(image), cp_(cp), paramText_(std::move(paramText))
{
}

// The pointer leads into the image or into zeros_, which a later call may overwrite, so use the
// bytes before taking the next field.
const uint8_t* VdsReader::take(int32_t& pos, int32_t width)
{
    // From zeroFrom_ on, bytes read as 0, even past the end of the image. With zeroFrom_ at 100,
    // four bytes from 98 give the two real bytes and two zeros.
    if (zeroFrom_ >= 0 && pos >= 0 && width >= 0 && int64_t(pos) + width > zeroFrom_) {
        zeros_.assign(size_t(width), 0);
        for (int64_t i = pos; i < zeroFrom_ && i < int64_t(image_.size()); ++i)
            zeros_[size_t(i - pos)] = image_[size_t(i)];
        pos += width;
        return zeros_.data();
    }
    // The sum is made in 64 bits so that a large position cannot wrap round the check. On a throw
    // pos still stands at the start of the field.
    if (pos < 0 || width < 0 || int64_t(pos) + width > int64_t(image_.size()))
        throw DecodeStop{DecodeStop::PastEnd, pos};
    const uint8_t* p = image_.data() + pos;
    pos += width;
    return p;
}

void VdsReader::Skip(int32_t& pos, int32_t width) { take(pos, width); }

int32_t VdsReader::ReadValue(int32_t& pos, int32_t width)
{
    const uint8_t* p = take(pos, width);
    // One byte is unsigned, 0 to 255. Wider fields give a signed big-endian number from their
    // first two bytes, so FF FE is -2; further bytes are passed over.
    if (width == 1)
        return p[0];
    if (width < 1)
        return 0;
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

QString VdsReader::ReadByteText(int32_t& pos, int32_t width)
{
    // Bytes 41 00 42 00 00 give "AB": the first 0 is dropped and the second ends the text. The
    // position still moves by the full width.
    const uint8_t* p = take(pos, width);
    const auto& table = byteTable(cp_);
    QString out;
    for (int32_t i = 0; i < width; ++i) {
        if (p[i] == 0) {
            // A 0 byte ends the text when it is the last one or another 0 follows; otherwise it
            // is dropped and the next byte counts.
            if (i == width - 1 || p[i + 1] == 0)
                break;
            continue;
        }
        out += table[p[i]];
    }
    return out;
}

QString VdsReader::ReadWordText(int32_t& pos, int32_t width)
{
    const uint8_t* p = take(pos, width);
    QString out;
    // An odd last byte is ignored.
    for (int32_t i = 0; i + 1 < width; i += 2) {
        const char16_t u = char16_t(p[i] << 8 | p[i + 1]);
        if (u == 0)
            break;
        // The recorders store ohm and micro at these two Latin-1 places.
        out += u == 0x00B4 ? QChar(0x03A9) : u == 0x00B5 ? QChar(0x03BC) : QChar(u);
    }
    return out;
}

QString VdsReader::ReadDecimal(int32_t& pos)
{
    if (Zeroed(pos, 4)) {
        pos += 4;
        return {};
    }
    const int32_t at = pos;
    const uint8_t* p = take(pos, 4);
    try {
        // Bytes 0 and 1 hold the signed value and byte 2 the number of decimals; 04 D2 with 2
        // decimals shows 12 and 34 around the locale's separator.
        return FormatDecimal(int16_t(uint16_t(p[0] << 8 | p[1])), p[2]);
    } catch (DecodeStop& s) {
        // FormatDecimal knows no position and throws with offset -1, so the start of the field is
        // filled in here.
        s.offset = at;
        throw;
    }
}

QString VdsReader::ReadScaledValue(int32_t& pos, int32_t displayKind)
{
    if (displayKind == 0)
        return ReadDecimal(pos);
    if (Zeroed(pos, 4)) {
        pos += 4;
        return {};
    }
    const int32_t at = pos;
    const uint8_t* p = take(pos, 4);
    const uint16_t w = uint16_t(p[0] << 8 | p[1]);
    // Bits 5 to 14 are the mantissa, bit 4 the exponent's sign and bits 0 to 3 the exponent. 0F72
    // with 2 decimals gives mantissa 123 and the ending E-2, shown as 1.23E-2 where the separator
    // is a point.
    const int32_t mantissa = (w >> 5) & 0x3FF;
    const bool negative = (w >> 4) & 1;
    const int32_t exponent = w & 0xF;
    try {
        return FormatDecimal(mantissa, p[2]) + (negative ? QStringLiteral("E-") : QStringLiteral("E+"))
               + QString::number(exponent);
    } catch (DecodeStop& s) {
        s.offset = at;
        throw;
    }
}

QString VdsReader::ReadTime(int32_t& pos)
{
    if (Zeroed(pos, 2)) {
        pos += 2;
        return {};
    }
    // The decimal digits carry the time: 830 becomes 08:30.
    return FormatTime(ReadValue(pos, 2));
}

QString VdsReader::ReadDottedQuad(int32_t& pos)
{
    if (Zeroed(pos, 4)) {
        pos += 4;
        return {};
    }
    const uint8_t* p = take(pos, 4);
    return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}

QString VdsReader::ReadHexText(int32_t& pos, int32_t width)
{
    if (Zeroed(pos, width)) {
        take(pos, width);
        return {};
    }
    const uint8_t* p = take(pos, width);
    QString out;
    for (int32_t i = 0; i < width; ++i)
        out += QStringLiteral("%1").arg(p[i], 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString VdsReader::ReadWeekdays(int32_t& pos)
{
    const uint8_t* p = take(pos, 7);
    QStringList days;
    // Only a byte of exactly 1 selects a day. Without a text source the days become empty strings,
    // but the commas between them remain.
    for (int i = 0; i < 7; ++i)
        if (p[i] == 1)
            days << (paramText_ ? paramText_(800 + i) : QString());
    return days.join(QLatin1Char(','));
}

QString VdsReader::FormatDecimal(int32_t value, int32_t decimals)
{
    // Keeps the index inside the six entries of scale.
    if (decimals < 0 || decimals > 5)
        throw DecodeStop{DecodeStop::DecimalCount, -1};
    if (decimals == 0)
        return QString::number(value);
    static const int32_t scale[] = {1, 10, 100, 1000, 10000, 100000};
    // The sign is set aside because the whole part may be 0: -5 with 2 decimals has to keep its
    // minus in front of 0 and 05.
    const int64_t a = value < 0 ? -int64_t(value) : int64_t(value);
    const QString text = QString::number(a / scale[decimals]) + recorder::locale().decimalSep
                         + QString::number(a % scale[decimals]).rightJustified(decimals, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString VdsReader::FormatTime(int32_t value) { return digitFormat(value, 1, QLatin1Char(':')); }

QString VdsReader::FormatDate(int32_t a, int32_t b, int32_t c, const QString& dateOrder)
{
    QString digits;
    if (dateOrder == QLatin1String("YY/MM/DD"))
        digits = two(a) + two(b) + two(c);
    else if (dateOrder == QLatin1String("MM/DD/YY"))
        digits = two(b) + two(c) + two(a);
    else if (dateOrder == QLatin1String("DD/MM/YY"))
        digits = two(c) + two(b) + two(a);
    else
        return {};
    // The number drops a leading zero, and digitFormat pads it back: 030524 becomes 30524 and then
    // 03/05/24. An unknown order has already returned empty text.
    return digitFormat(digits.toLongLong(), 2, QLatin1Char('/'));
}

QString VdsReader::FormatClock(int32_t h, int32_t m, int32_t s)
{
    return digitFormat((two(h) + two(m) + two(s)).toLongLong(), 2, QLatin1Char(':'));
}

QString VdsReader::FormatHourMinute(int32_t h, int32_t m)
{
    return digitFormat((two(h) + two(m)).toLongLong(), 1, QLatin1Char(':'));
}

QString VdsReader::BitNumbersText(int32_t value)
{
    QStringList numbers;
    // Bits are numbered from 1, so 5 gives "1,3". Zero and negative values give empty text, as the
    // loop ends at once.
    for (int i = 0; i < 31 && (int64_t(1) << i) <= value; ++i)
        if (value & (1 << i))
            numbers << QString::number(i + 1);
    return numbers.join(QLatin1Char(','));
}

QString VdsReader::ToBinary8(int32_t value)
{
    QString out;
    // Highest bit first and only the low eight bits: 5 gives 00000101.
    for (int bit = 7; bit >= 0; --bit)
        out += (value >> bit) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

int32_t VdsReader::BinaryToValue(const QString& text)
{
    int32_t v = 0;
    for (QChar ch : text) {
        if (ch != QLatin1Char('0') && ch != QLatin1Char('1'))
            break;
        v = (v << 1) | (ch == QLatin1Char('1'));
        // Stops long digit strings before the shift can overflow, keeping the value reached. Any
        // other character also ends the number, so "101x1" gives 5 and empty text gives 0.
        if (v > (1 << 24))
            break;
    }
    return v;
}
