#pragma once
// Field readers of the loaders' file image: the file being loaded, held whole, read by 0-based
// file offset. Each reader answers a neutral value instead of failing, unless it says otherwise.
#include <QString>
#include <cstdint>
#include <span>

namespace recorder {

class LoaderImage {
public:
    LoaderImage() = default;
    explicit LoaderImage(std::span<const uint8_t> image) : d_(image) {}
    void setImage(std::span<const uint8_t> image) { d_ = image; }
    std::span<const uint8_t> image() const { return d_; }
    bool has(int64_t offset, int64_t n) const
    {
        return offset >= 0 && n >= 0 && offset <= int64_t(d_.size()) - n;
    }

    // Two alarm digits of the byte at offset: bit 0 set gives bits 1-3, bit 4 set gives
    // bits 5-7, else "0" each; "00" on failure.
    QString ReadAlarmDigits(int32_t offset) const;
    // Up to n bytes before the first zero byte, one CP1252 character a byte; "" on failure.
    QString ReadFixedText(int32_t offset, int16_t n) const;
    // The recorder's special character codes in channel texts, for the language column.
    static int32_t MapUnitCharacter(int32_t code, int langIndex);
    int32_t MapUnitCharacter(int32_t code) const;
    // Signed big-endian 16-bit; 0 on failure.
    int32_t ReadInt16BE(int32_t offset) const;
    // Little-endian IEEE single, bit for bit; -200000 on failure.
    float ReadSingleLE(int32_t offset) const;
    // The single at offset to the nearest whole number (halves to even); 0 when it does not fit.
    int32_t ReadSingleAsLong(int32_t offset) const;
    // Signed little-endian 32-bit; 0 on failure.
    int32_t ReadInt32LE(int32_t offset) const;
    // Little-endian 32-bit below 2^31; 0 on failure and for 2^31 and more.
    int32_t ReadUInt32LE(int32_t offset) const;
    // Marker number: signed little-endian 32-bit; 0 on failure.
    int32_t ReadMarkNumber(int32_t offset) const { return ReadInt32LE(offset); }
    // The n bytes from 1-based image position `position` as UTF-8, cut at the first NUL.
    // Throws recorder::ReadError when they do not lie inside the image.
    QString ReadUtf8Text(int64_t position, int32_t n) const;
    // Date-time of record k (1-based) of a DND file of n channels: six stamp bytes read as two
    // decimal digits each (year 2000 + b0, day b1, month b2, hour b3, minute b4, second b5).
    // Throws recorder::ReadError when the stamp lies outside the image or is no valid date.
    double ReadDndRecordTime(int32_t n, int32_t k) const;

private:
    std::span<const uint8_t> d_;
};

} // namespace recorder
