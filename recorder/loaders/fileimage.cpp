/*
 * Keeps one loaded file in memory and turns fields at given offsets into numbers, texts, dates and
 * sample values. The same bytes are reached two ways: most readers check and index the base
 * class's view, while the recorder text and header time readers ask the owning bytes_. SetBytes is
 * the one place here that changes either, so both stay on the same file. Integer readers build on
 * one another, and the text readers other than ReadRecorderText32 share bytesAsText.
 */
#include "recorder/loaders/fileimage.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/grid/recordstore.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"

#include <string>

namespace recorder {

namespace vt = platform::valuetext;

void FileImage::SetBytes(QByteArray bytes)
{
    bytes_.iniByteArry(std::move(bytes));
    // The view owns nothing, so it is pointed at the new bytes only after bytes_ has taken them;
    // left as it was, it would still refer to the previous file.
    setImage(bytes_.bytes());
}

bool FileImage::Load(const QString& path)
{
    std::optional<QByteArray> data = platform::readWholeFile(path);
    SetBytes(data ? std::move(*data) : QByteArray());
    // Moving the bytes out leaves the optional engaged, so this still tells a file that was read,
    // even an empty one, from a failed read.
    return data.has_value();
}

int16_t FileImage::ReadByteAt(int32_t offset) const
{
    return has(offset, 1) ? int16_t(image()[size_t(offset)]) : 0;
}

int32_t FileImage::ReadUInt16LE(int32_t offset) const
{
    if (!has(offset, 2))
        return 0;
    return image()[size_t(offset)] | image()[size_t(offset) + 1] << 8;
}

int32_t FileImage::ReadUInt16BE(int32_t offset) const
{
    if (!has(offset, 2))
        return 0;
    return image()[size_t(offset)] << 8 | image()[size_t(offset) + 1];
}

int32_t FileImage::ReadInt16LE(int32_t offset) const
{
    // Narrowing to 16 bits brings the sign back: bytes FF FF read as 65535 and become -1. A stored
    // 02 80 also gives -32766, so the result alone does not prove a failed read.
    return has(offset, 2) ? int16_t(uint16_t(ReadUInt16LE(offset))) : -32766;
}

int32_t FileImage::ReadInt32BE(int32_t offset) const
{
    if (!has(offset, 4))
        return 0;
    // Unsigned, so that shifting a first byte of 80 or more into the top bit cannot overflow a
    // signed value.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | image()[size_t(offset) + size_t(i)];
    return int32_t(v);
}

int32_t FileImage::ReadUInt32BE(int32_t offset) const
{
    const int32_t v = ReadInt32BE(offset);
    return v < 0 ? 0 : v;
}

QString FileImage::bytesAsText(int32_t offset, int32_t n, bool keepZero, bool mapUnits) const
{
    if (n <= 0 || !has(offset, n))
        return {};
    // One character a byte: the single-byte code page, never a double-byte pair.
    std::string raw;
    raw.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        int32_t b = image()[size_t(offset) + size_t(i)];
        // A zero byte is skipped, not taken as the end: 41 00 42 gives "AB".
        if (b == 0 && !keepZero)
            continue;
        // Mapping comes before decoding, so the mapped code is itself cut to a byte and read as
        // CP1252.
        if (mapUnits)
            b = MapUnitCharacter(b);
        raw.push_back(char(b));
    }
    return platform::decode(raw, platform::CodePage::Cp1252);
}

QString FileImage::ReadMagic4(int32_t offset) const { return bytesAsText(offset, 4, true, false); }

QString FileImage::ReadText16(int32_t offset) const
{
    QString t = bytesAsText(offset, 16, false, false);
    // Blanks inside the text go too: "AB 1" becomes "AB1".
    t.remove(u' ');
    return t;
}

QString FileImage::ReadRecorderText32(int32_t offset) const
{
    return bytes_.getByteCHR(offset, 32);
}

QString FileImage::ReadMappedText(int32_t offset, int16_t n) const
{
    return bytesAsText(offset, n, true, true);
}

QString FileImage::ReadPlainText(int32_t offset, int16_t n) const
{
    return bytesAsText(offset, n, false, false);
}

double FileImage::ReadHeaderStartTime() const { return bytes_.getByteTime(32, 4); }

double FileImage::ReadRecorderTimeAt(int32_t offset) const { return bytes_.getByteTime(offset, 4); }

double FileImage::ReadWjStartTime() const
{
    if (!has(212, 4))
        throw ReadError("start time beyond the image");
    const uint32_t s = uint32_t(ReadInt32BE(212));
    return etc::SecondsToDate(etc::RecorderSeconds(s));
}

double FileImage::ReadT5wStartTime(int32_t timeOffset) const
{
    // Checked first because the integer readers answer 0 on failure, which would pass for a real
    // time or correction.
    if (!has(timeOffset, 4) || !has(2232, 4))
        throw ReadError("start time beyond the image");
    // Read as unsigned, so counts from 2^31 up stay later dates instead of turning negative.
    const uint32_t u = uint32_t(ReadInt32LE(timeOffset));
    // The correction is a 31-bit number: one with its top bit set counts as 0.
    const int32_t k = ReadUInt32BE(2232);
    static const etc::RecorderSeconds unixEpoch = etc::DateToSeconds(25569.0); // 1970-01-01
    return etc::SecondsToDate(etc::RecorderSeconds(u) + k + unixEpoch);
}

int16_t FileImage::ReadHeaderStartMsec() const { return int16_t(bytes_.getByteMill(36, 4)); }

QString FileImage::DecodeSampleWord(int32_t offset, int16_t decimals) const
{
    // Without this check a failed read would be decoded as the sample word 0.
    if (!has(offset, 2))
        return vt::statusWord(vt::kNData);
    return vt::decodeSampleWord(uint16_t(ReadUInt16LE(offset)), decimals, locale().decimalSep);
}

platform::RecordCell FileImage::SampleWordCell(int32_t offset, int16_t decimals) const
{
    if (!has(offset, 2))
        return platform::RecordCell::status(vt::kNData);
    return platform::RecordCell::sampleWord(uint16_t(ReadUInt16LE(offset)), decimals);
}

QString FormatSampleCode(int32_t code, int16_t decimals)
{
    return vt::formatSampleCode(code, decimals, locale().decimalSep);
}

QString FloatStatusText(float value) { return vt::floatStatusText(value, locale().decimalSep); }

} // namespace recorder
