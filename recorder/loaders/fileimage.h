#pragma once
// The trend window's file image: the file being loaded, held whole, with every field reader the
// loaders use. The shared readers (alarm digits, fixed texts, singles, signed 32-bit values, DND
// stamps) come from LoaderImage; this class adds the integer, text, time and sample readers.
// Offsets are 0-based file offsets. Readers answer their neutral value when a read leaves the
// image, except those documented to throw recorder::ReadError.
//
// 32-bit readers: ReadInt32LE/ReadInt32BE are signed; ReadUInt32LE/ReadUInt32BE read values
// below 2^31 and answer 0 for anything larger.
#include "recorder/decoder/recorderimage.h"
#include "recorder/loaders/fieldreaders.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform {
class RecordCell;
}

namespace recorder {

class FileImage : public LoaderImage {
public:
    FileImage() = default;
    explicit FileImage(QByteArray bytes) { SetBytes(std::move(bytes)); }
    FileImage(const FileImage&) = delete;
    FileImage& operator=(const FileImage&) = delete;

    // Replaces the image (one binary read of the whole file).
    void SetBytes(QByteArray bytes);
    // Reads a file whole; false (image empty) when it cannot be read.
    bool Load(const QString& path);
    // Drops the image before the next file.
    void Erase() { SetBytes(QByteArray()); }
    int64_t Size() const { return int64_t(image().size()); }

    int16_t ReadByteAt(int32_t offset) const;    // 0..255; 0
    int32_t ReadUInt16LE(int32_t offset) const;  // 0..65535; 0
    int32_t ReadUInt16BE(int32_t offset) const;  // 0..65535; 0
    int32_t ReadInt16LE(int32_t offset) const;   // -32768..32767; -32766 ("N.DATA" as a code)
    int32_t ReadUInt32BE(int32_t offset) const;  // below 2^31; 0
    int32_t ReadInt32BE(int32_t offset) const;   // signed; 0

    // Exactly four characters, one a byte (a zero byte is the character 0); "" on failure.
    QString ReadMagic4(int32_t offset) const;
    // The 16 bytes' characters that are neither 0 nor blank, trimmed; "" on failure.
    QString ReadText16(int32_t offset) const;
    // 32-byte recorder text in the language's code page (UTF-8 for language 3), mapped and
    // trimmed; "" on failure.
    QString ReadRecorderText32(int32_t offset) const;
    // n bytes, one character a byte after MapUnitCharacter, zero bytes included; "" on failure.
    QString ReadMappedText(int32_t offset, int16_t n) const;
    // n bytes, one character a byte, zero bytes left out, not trimmed; "" on failure.
    QString ReadPlainText(int32_t offset, int16_t n) const;

    // Automation dates; these throw ReadError when the field is not inside the image.
    double ReadHeaderStartTime() const;               // RecorderTime at 32 (a stored 0 is 0)
    double ReadRecorderTimeAt(int32_t offset) const;  // RecorderTime at offset
    double ReadWjStartTime() const;                   // big-endian seconds at 212 (WJF)
    // T5W start: unsigned LE seconds since 1970 at `timeOffset` plus the big-endian correction
    // in seconds at 2232 (31-bit: a set top bit counts as 0).
    double ReadT5wStartTime(int32_t timeOffset) const;
    // Byte 36 x 100 (bytes 36..39 must be inside the image); 0 on failure.
    int16_t ReadHeaderStartMsec() const;

    // Value text of the SampleWord at offset with the channel's decimals; "N.DATA" on failure.
    QString DecodeSampleWord(int32_t offset, int16_t decimals) const;
    // The same as a typed cell of the record store.
    platform::RecordCell SampleWordCell(int32_t offset, int16_t decimals) const;

private:
    QString bytesAsText(int32_t offset, int32_t n, bool keepZero, bool mapUnits) const;
    RecorderImage bytes_; // owns the bytes; LoaderImage views them
};

// Text of a SampleCode with the channel's decimals, in the user's number format. Throws
// std::invalid_argument for a sample code with decimals outside 0..4.
QString FormatSampleCode(int32_t code, int16_t decimals);
// General text of a float sample, or the status word of its reserved values.
QString FloatStatusText(float value);

} // namespace recorder
