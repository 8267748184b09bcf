#pragma once
// Reads single header fields of a recorder file without loading the file: the detection and
// summary procedures only need a few bytes near the start, whatever the file's size.
#include "recorder/recorderenv.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <span>

namespace recorder::detect {

// Byte source of a header; every typed read throws ReadError when the file ends before it.
class HeaderSource {
public:
    virtual ~HeaderSource() = default;
    virtual int64_t size() const = 0;
    // Copies n bytes at offset; false when they are not all there or the read fails.
    virtual bool readAt(int64_t offset, int64_t n, uint8_t* out) = 0;

    uint8_t u8(int64_t offset);
    uint16_t le16(int64_t offset);
    uint16_t be16(int64_t offset);
    uint32_t le32(int64_t offset);
    uint32_t be32(int64_t offset);
    float leFloat(int64_t offset);
    // Bytes at offset as Latin-1 characters (NUL bytes kept).
    QString chars(int64_t offset, int64_t n);

private:
    void need(int64_t offset, int64_t n, uint8_t* out);
};

// A file opened read-only: opening never creates the file, and only this object's handle is
// closed (when it goes out of scope).
class FileHeader : public HeaderSource {
public:
    explicit FileHeader(const QString& path);
    bool open();
    int64_t size() const override;
    bool readAt(int64_t offset, int64_t n, uint8_t* out) override;

private:
    QString path_;
    QFile file_;
    int64_t size_ = 0;
};

// The bytes of a file already in memory (fuzzing, tests).
class MemoryHeader : public HeaderSource {
public:
    explicit MemoryHeader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    int64_t size() const override { return int64_t(bytes_.size()); }
    bool readAt(int64_t offset, int64_t n, uint8_t* out) override;

private:
    std::span<const uint8_t> bytes_;
};

} // namespace recorder::detect
