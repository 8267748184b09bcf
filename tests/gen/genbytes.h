#pragma once
// The little-endian writers the file generators build their images with; a byte outside the
// image is not written.
#include <QByteArray>
#include <cstdint>

namespace gen::bytes {

inline void put8(QByteArray& a, int64_t at, uint8_t v)
{
    if (at >= 0 && at < a.size())
        a[qsizetype(at)] = char(v);
}
inline void put16(QByteArray& a, int64_t at, uint16_t v)
{
    put8(a, at, uint8_t(v));
    put8(a, at + 1, uint8_t(v >> 8));
}
inline void put32(QByteArray& a, int64_t at, uint32_t v)
{
    put16(a, at, uint16_t(v));
    put16(a, at + 2, uint16_t(v >> 16));
}

} // namespace gen::bytes
