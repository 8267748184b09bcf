/*
 * Turns byte offsets in a header into typed values for either of two sources, a file on disk or
 * bytes in memory. The typed reads funnel through need, which calls the source's readAt and turns
 * a false into ReadError, so the code that joins bytes only sees complete fields. A FileHeader has
 * to be opened first; until then its reads fail.
 */
#include "recorder/detect/headersource.h"

#include "platform/files.h"

#include <QFileInfo>
#include <cstring>

namespace recorder::detect {

void HeaderSource::need(int64_t offset, int64_t n, uint8_t* out)
{
    // Negative values are stopped here because both readAt versions only compare against the upper
    // end.
    if (offset < 0 || n < 0 || !readAt(offset, n, out))
        throw ReadError("header field beyond the end of the file");
}

uint8_t HeaderSource::u8(int64_t offset)
{
    uint8_t b = 0;
    need(offset, 1, &b);
    return b;
}

uint16_t HeaderSource::le16(int64_t offset)
{
    uint8_t b[2];
    need(offset, 2, b);
    return uint16_t(b[0] | b[1] << 8);
}

uint16_t HeaderSource::be16(int64_t offset)
{
    uint8_t b[2];
    need(offset, 2, b);
    return uint16_t(b[0] << 8 | b[1]);
}

uint32_t HeaderSource::le32(int64_t offset)
{
    uint8_t b[4];
    need(offset, 4, b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t HeaderSource::be32(int64_t offset)
{
    uint8_t b[4];
    need(offset, 4, b);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

float HeaderSource::leFloat(int64_t offset)
{
    const uint32_t bits = le32(offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

QString HeaderSource::chars(int64_t offset, int64_t n)
{
    // A negative n gets an empty buffer and is then refused by need, so no negative size reaches
    // the allocation.
    QByteArray b(qsizetype(n < 0 ? 0 : n), '\0');
    need(offset, n, reinterpret_cast<uint8_t*>(b.data()));
    return QString::fromLatin1(b);
}

FileHeader::FileHeader(const QString& path) : path_(path) {}

bool FileHeader::open()
{
    // A folder or a missing name is no file; QIODevice::ReadOnly never creates one. Unbuffered:
    // each field reads only its own bytes.
    if (!platform::openRegularFile(file_, path_, true))
        return false;
    size_ = file_.size();
    return true;
}

int64_t FileHeader::size() const { return size_; }

bool FileHeader::readAt(int64_t offset, int64_t n, uint8_t* out)
{
    // Subtracting avoids the overflow that offset + n could bring: with size 10 and offset 8, n =
    // 3 exceeds the 2 bytes left and fails.
    if (!file_.isOpen() || offset > size_ || n > size_ - offset)
        return false;
    if (n == 0)
        return true;
    return file_.seek(offset) && file_.read(reinterpret_cast<char*>(out), n) == n;
}

bool MemoryHeader::readAt(int64_t offset, int64_t n, uint8_t* out)
{
    if (offset > size() || n > size() - offset)
        return false;
    if (n > 0)
        std::memcpy(out, bytes_.data() + offset, size_t(n));
    return true;
}

} // namespace recorder::detect
