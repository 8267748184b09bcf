/*
 * Turns raw bytes of a recorder file into numbers, dates and text, and checks the file's records.
 * All work goes through one shared buffer, image_: a masked file must first pass once through
 * MaskCancel, after which the readers and sumCheck find plain bytes at the same offsets. The
 * readers test their range with has() before touching the buffer, because at() itself has no
 * bounds check. On a bad range some throw ReadError while the noexcept ones return 0 or empty
 * text, so a caller of those cannot tell a failure from an empty field.
 */
#include "recorder/decoder/recorderimage.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/time/timebase.h"
#include "recorder/time/utf8text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string>

namespace recorder {
namespace {

bool isSpace(QChar c, bool japanese)
{
    // The ideographic space U+3000 counts as blank only for Japanese text.
    return c == u' ' || (japanese && c == QChar(0x3000));
}

QString trimSpaces(const QString& s, bool japanese)
{
    qsizetype b = 0, e = s.size();
    // Text made of blanks alone stops with b == e and gives an empty string.
    while (b < e && isSpace(s[b], japanese))
        ++b;
    while (e > b && isSpace(s[e - 1], japanese))
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString RecorderImage::getAuditString(int32_t code) const
{
    return auditEventText(code);
}

int32_t RecorderImage::getByteLong(int32_t offset, int32_t n) const noexcept
{
    if (n < 0 || !has(offset, n))
        return 0;
    uint64_t v = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t b = at(int64_t(offset) + i);
        // Bytes from the fifth on cannot be stored, so they must be zero; a wider field holding a
        // small number still reads correctly.
        if (i >= 4) {
            if (b)
                return 0; // 2^32 or more
            continue;
        }
        v |= uint64_t(b) << (8 * i);
    }
    // The result is never negative, which lets sumCheck widen it to uint64_t without sign
    // extension: FF FF FF FF reads as 0, not -1.
    return v >= 0x80000000u ? 0 : int32_t(v);
}

QString RecorderImage::FormatDecimals(int32_t value, int dp)
{
    if (dp < 0 || dp > 5)
        throw ReadError("decimal places out of range");
    // Written in place (event lists format two a record): the digits of |value|, at least
    // dp + 1 of them, the decimal separator before the last dp.
    const int64_t v = value;
    // The sign is dropped in 64 bits because the lowest int32_t has no positive counterpart in 32.
    uint64_t a = uint64_t(v < 0 ? -v : v);
    char16_t digits[16];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    // Digits are stored lowest first. Value -5 with dp 2 is padded to 5, 0, 0 and comes out as -0,
    // separator, 05.
    while (n < dp + 1)
        digits[n++] = u'0';
    QChar out[20];
    int k = 0;
    if (v < 0)
        out[k++] = u'-';
    for (int i = n - 1; i >= 0; --i) {
        if (i == dp - 1)
            out[k++] = locale().decimalSep;
        out[k++] = QChar(digits[i]);
    }
    return QString(out, k);
}

QString RecorderImage::getDec2(int32_t offset, int32_t) const
{
    if (!has(offset, 4))
        throw ReadError("value field beyond the image");
    const uint8_t kind = at(int64_t(offset) + 3);
    const uint8_t dp = at(int64_t(offset) + 2);
    const uint16_t word = uint16_t(at(offset) | at(int64_t(offset) + 1) << 8);
    // Kind 0 is a plain signed word; any other kind takes the mantissa and exponent form below.
    if (kind == 0)
        return FormatDecimals(int16_t(word), dp);
    // Bits 5 to 14 are the mantissa, bit 4 the exponent's sign, bits 0 to 3 the exponent; bit 15
    // is ignored. Word 0x0F73 with dp 2 gives m 123, s 1, x 3, so 1.23E-3 with a point as
    // separator.
    const int m = (word >> 5) & 1023;
    const int s = (word >> 4) & 1;
    const int x = word & 15;
    return FormatDecimals(m, dp) + (s ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(x);
}

QString RecorderImage::getDec(int32_t offset, int32_t) const
{
    if (!has(offset, 3))
        throw ReadError("value field beyond the image");
    // High byte first, unlike getDec2: FF 38 01 is -200 with one decimal, shown as -20.0.
    const int16_t v = int16_t(at(offset) << 8 | at(int64_t(offset) + 1));
    return FormatDecimals(v, at(int64_t(offset) + 2));
}

double RecorderImage::getByteTime(int32_t offset, int32_t n) const
{
    // Six bytes at most keep the value below 2^48, so the shifts never reach the sign bit.
    if (n < 0 || n > 6 || !has(offset, n))
        throw ReadError("time field beyond the image");
    int64_t v = 0;
    for (int32_t i = 0; i < n; ++i)
        v |= int64_t(at(int64_t(offset) + i)) << (8 * i);
    return v == 0 ? 0.0 : etc::SecondsToDate(v);
}

int32_t RecorderImage::getByteMill(int32_t offset, int32_t n) const noexcept
{
    if (n < 1 || !has(offset, n))
        return 0;
    // Only the first byte carries the value, yet all n bytes must lie inside the image. A byte of
    // 7 gives 700.
    return at(offset) * 100;
}

QString RecorderImage::getByteCHR(int32_t offset, int32_t n) const noexcept
{
    try {
        if (n <= 0 || !has(offset, 0))
            return {};
        // An unused field starts with NUL: nothing to convert.
        if (has(offset, 1) && at(offset) == 0)
            return {};
        const int lang = langIndex();
        if (lang == 3) {
            // Here the whole field must lie inside the image, whereas the code page loop below
            // checks byte by byte and may stop earlier at a NUL.
            if (!has(offset, n))
                return {};
            return etc::CutAtNul(etc::Utf8ToText(bytes().subspan(size_t(offset), size_t(n)), QString()));
        }
        const bool japanese = lang == 0;
        // Collect the codes as bytes of the code page, then convert them in one go.
        std::string raw;
        raw.reserve(size_t(n) + 4);
        QString out;
        for (int32_t i = 0; i < n; ++i) {
            const int64_t p = int64_t(offset) + i;
            if (!has(p, 1))
                return {};
            const uint8_t b = at(p);
            // Lead bytes end at 0xEF so that the unit codes from 0xF0 on reach the switch below.
            // Taking the pair together also keeps a trail byte from being mistaken for a unit code
            // or a terminator.
            if (japanese && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF))) {
                // The trail byte is read even past the field's end.
                if (!has(p + 1, 1))
                    return {};
                const uint8_t t = at(p + 1);
                raw.push_back(char(b));
                raw.push_back(char(t ? t : '?'));
                ++i;
                continue;
            }
            if (b == 0)
                break;
            if (japanese) {
                // The replacements are already bytes of the Japanese code page, so they can join
                // raw and be converted with the rest.
                switch (b) {
                case 0xF0: raw.push_back(char(0xDF)); break;
                case 0xF2: raw.push_back('2'); break;
                case 0xF3: raw.push_back('3'); break;
                case 0xF4: raw += "\x83\xB6"; break;
                case 0xF5: raw += "\x83\xCA"; break;
                default: raw.push_back(char(b));
                }
            } else {
                // A single-byte code page has no half-width sound mark, omega or mu at the
                // table's codes: give the characters the recorder means.
                const char* unit = nullptr;
                switch (b) {
                case 0xF0: unit = "\xC2\xB0"; break;
                case 0xF2: unit = "2"; break;
                case 0xF3: unit = "3"; break;
                case 0xF4: unit = "\xCE\xA9"; break;
                case 0xF5: unit = "\xCE\xBC"; break;
                default: break;
                }
                // What was collected so far is decoded first to keep the order: "25", F0, "C" puts
                // "25" and the degree sign in out, and the final decode adds "C".
                if (unit) {
                    out += platform::decode(raw, platform::CodePage::Cp1252);
                    raw.clear();
                    out += QString::fromUtf8(unit);
                } else {
                    raw.push_back(char(b));
                }
            }
        }
        out += platform::decode(raw, japanese ? platform::CodePage::Cp932 : platform::CodePage::Cp1252);
        return trimSpaces(out, japanese);
    } catch (...) {
        return {};
    }
}

QString RecorderImage::getChar(int32_t offset, int32_t n) const
{
    if (n <= 0)
        return {};
    if (!has(offset, n))
        throw ReadError("text field beyond the image");
    QString out;
    // A zero byte is skipped and does not end the text: 41 00 42 gives "AB".
    for (int32_t i = 0; i < n; ++i)
        if (const uint8_t b = at(int64_t(offset) + i))
            out += QChar(b);
    return out;
}

int16_t RecorderImage::byteToInteger(const QVariant& value, int16_t def, int32_t index) noexcept
{
    if (value.typeId() != QMetaType::QByteArray)
        return def;
    const QByteArray a = value.toByteArray();
    // Both elements must exist, so index 2 is the last valid one in an array of 4. The sum is
    // 64-bit because index + 1 could overflow.
    if (index < 0 || int64_t(index) + 1 > a.size() - 1)
        return def;
    return int16_t(uint8_t(a[index]) | uint8_t(a[index + 1]) << 8);
}

QByteArray RecorderImage::MaskCancel() { return MaskCancel({}); }

QByteArray RecorderImage::MaskCancel(const std::function<void()>& between)
{
    if (image_.size() > qsizetype(RecorderMask::kDataMaskStart)) {
        // The key lies before the masked range, so unmasking leaves it unchanged. A second call
        // would therefore apply the same XOR again and put the mask back.
        const uint8_t key = uint8_t(getByteLong(int32_t(RecorderMask::kDataKeyOffset), 1));
        // The non-const data() detaches: a buffer shared with another QByteArray is copied here,
        // and that other one stays masked.
        std::span<uint8_t> img(reinterpret_cast<uint8_t*>(image_.data()), size_t(image_.size()));
        // The mask follows the offset alone, so the image can be unmasked in pieces.
        constexpr size_t kBlock = size_t(1) << 20;
        for (size_t from = RecorderMask::kDataMaskStart; from < img.size(); from += kBlock) {
            const size_t end = std::min(img.size(), from + kBlock);
            // The prefix up to end is passed, not a subspan, because applyMask derives the mask
            // from the index within its span, which must equal the file offset.
            RecorderMask::applyMask(img.first(end), from, key, RecorderMask::MaskMultiplier());
            if (between && end < img.size())
                between();
        }
    }
    return MaskCancelledAhead();
}

QByteArray RecorderImage::MaskCancelledAhead()
{
    // Diagnostic dump, only when the file is already there.
    const QString dump = QDir(programFolder()).filePath(QStringLiteral("NoMask.bin"));
    if (QFileInfo::exists(dump)) {
        QString err;
        // A failed dump is only logged; the caller still gets the image.
        if (!platform::writeFileAtomic(dump, image_, &err))
            qWarning("NoMask.bin not written: %s", qPrintable(err));
    }
    return image_;
}

bool RecorderImage::FileHeadCheck(const QString& fileName, int16_t kind)
{
    QFile f;
    if (!platform::openRegularFile(f, fileName, true)) // reads 4 bytes, not a buffer
        return false;
    const QByteArray head = f.read(4);
    // Three bytes are enough; the fourth one read plays no part in the comparison.
    if (kind != 0 || head.size() < 3)
        return false;
    const QByteArray magic = head.left(3);
    return magic == "N2V" || magic == "N3V";
}

int32_t RecorderImage::sumCheck(bool checkData, const std::function<void()>& between) const
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(image_.constData());
    const uint64_t len = uint64_t(image_.size());
    const bool n3v = len > 1 && p[1] == 0x33;
    // The header holds every size and count read here, then its check word.
    const uint64_t auditAt = n3v ? 2740 : 2212;
    const uint64_t h = uint64_t(getByteLong(4, 4));
    // The smallest header must reach past the four audit and alarm fields (16 bytes) and the check
    // word (2). A short image reads as h = 0 and fails here, and h <= len must hold before intact
    // reads the block.
    if (h < auditAt + 16 + 2 || h > len || (h & 1) || !RecordChecksum::intact(p, size_t(h)))
        return SumHeader;

    struct Section {
        int32_t code, sizeAt, countAt;
    };
    const Section sections[] = {
        {SumData, 16, 20},
        {SumMarker, 24, 28},
        {SumAudit, int32_t(auditAt), int32_t(auditAt + 4)},
        {SumAlarmSummary, int32_t(auditAt + 8), int32_t(auditAt + 12)},
    };
    // Sections follow the header without gaps in table order, so each one's start depends on the
    // sizes of those before it.
    uint64_t pos = h;
    for (const Section& s : sections) {
        const uint64_t size = uint64_t(getByteLong(s.sizeAt, 4));
        const uint64_t count = uint64_t(getByteLong(s.countAt, 4));
        // An empty section takes no space, and its size field is not even checked.
        if (count == 0)
            continue;
        const uint64_t end = pos + size * count; // both below 2^31: no overflow
        if (!checkData && s.code == SumData) {
            // An end beyond the image is not reported here; the next section with records then
            // fails its own test against len.
            pos = end; // only locates the markers
            continue;
        }
        // firstBroken needs an even size of at least 2 and trusts the range, so both are settled
        // first.
        if (size < 2 || (size & 1) || end > len)
            return s.code;
        // A large data section is checked a few megabytes at a time, with `between` after each.
        const uint64_t run = between ? std::max<uint64_t>(1, (uint64_t(4) << 20) / size) : count;
        for (uint64_t done = 0; done < count; done += run) {
            const uint64_t n = std::min(run, count - done);
            // firstBroken returns n when the whole run is intact, so any other result is a broken
            // record.
            if (RecordChecksum::firstBroken(p + pos + done * size, size_t(size), size_t(n)) != size_t(n))
                return s.code;
            if (between && done + n < count)
                between();
        }
        pos = end;
    }
    return SumOk;
}

} // namespace recorder
