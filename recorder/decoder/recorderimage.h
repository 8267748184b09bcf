#pragma once
// The whole-file image of a masked recorder file (ZTF data, ZTA audit) and its field readers.
// clsVDP and clsZTA share this implementation; they differ only where their members say so.
#include "recorder/recorderenv.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace recorder {

class RecorderImage {
public:
    // The image, replaced whole. Offsets of every reader are 0-based file offsets.
    // Pass the file buffer with std::move when the caller no longer needs it: MaskCancel then
    // works in place instead of copying.
    void iniByteArry(QByteArray bytes) { image_ = std::move(bytes); }
    const QByteArray& image() const { return image_; }
    std::span<const uint8_t> bytes() const
    {
        return {reinterpret_cast<const uint8_t*>(image_.constData()), size_t(image_.size())};
    }
    size_t size() const { return size_t(image_.size()); }
    // True when the n bytes from offset lie inside the image.
    bool has(int64_t offset, int64_t n) const
    {
        return offset >= 0 && n >= 0 && offset <= int64_t(image_.size()) - n;
    }

    // Audit event text: language table cell (LangIndex + 2, 2000 + code); "" when missing.
    QString getAuditString(int32_t code) const;
    // Unsigned LE value of n bytes; 0 on any error and for values of 2^31 or more.
    int32_t getByteLong(int32_t offset, int32_t n) const noexcept;
    // Text of the 4-byte value field (plain signed word or SampleWord); throws ReadError.
    QString getDec2(int32_t offset, int32_t n = 4) const;
    // Text of the 3-byte big-endian value field; throws ReadError.
    QString getDec(int32_t offset, int32_t n = 3) const;
    // RecorderTime seconds as an automation date; 0 stays the date-time value 0. Throws.
    double getByteTime(int32_t offset, int32_t n = 4) const;
    // Tenths byte x 100; 0 on any error.
    int32_t getByteMill(int32_t offset, int32_t n = 4) const noexcept;
    // Recorder text field in the code page of LangIndex, unit characters mapped, trimmed;
    // "" on any error.
    QString getByteCHR(int32_t offset, int32_t n) const noexcept;
    // Bytes as Latin-1 characters, zero bytes skipped; throws ReadError.
    QString getChar(int32_t offset, int32_t n) const;
    // Signed LE 16-bit value of elements index and index + 1 of a byte array, else `def`.
    static int16_t byteToInteger(const QVariant& value, int16_t def, int32_t index) noexcept;

    // Removes RecorderMask in place (from offset 12, key at 8, the multiplier in force) and
    // writes the "NoMask.bin" dump when that file exists in the program folder. Returns the
    // image (shared, not copied).
    QByteArray MaskCancel();
    // The same a block at a time, calling `between` after each block (it may throw to stop:
    // the image is then partly unmasked and of no further use).
    QByteArray MaskCancel(const std::function<void()>& between);
    // For an image handed over with its mask already taken off (with the multiplier in force):
    // what MaskCancel does besides.
    QByteArray MaskCancelledAhead();
    // 1 when the first three bytes of the file are "N2V" or "N3V" and kind is 0.
    static bool FileHeadCheck(const QString& fileName, int16_t kind);

    // Text of an integer with dp decimals (dp 0..5); throws ReadError for dp 6 and more.
    static QString FormatDecimals(int32_t value, int dp);

protected:
    // Record check of every section; the data records are skipped when checkData is false.
    int32_t sumCheck(bool checkData) const noexcept { return sumCheck(checkData, {}); }
    // The same calling `between` after each few megabytes of data records (it may throw to stop).
    int32_t sumCheck(bool checkData, const std::function<void()>& between) const;
    uint8_t at(int64_t offset) const { return uint8_t(image_.constData()[offset]); }

private:
    QByteArray image_;
};

// Result codes of SumCheck.
enum SumCheckCode : int32_t {
    SumOk = 0,
    SumHeader = 1,
    SumData = 2,
    SumMarker = 3,
    SumAudit = 4,
    SumAlarmSummary = 5,
};

} // namespace recorder
