#pragma once
// Texts and headers in the grid layer's own files (little-endian, UTF-16 texts with a length).
#include "platform/files.h"
#include "platform/le.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

namespace platform::binio {

inline void putString(LeWriter& w, const QString& s)
{
    w.u32(uint32_t(s.size()));
    for (QChar c : s)
        w.u16(c.unicode());
}

// Throws ShortRead when the text would run past the end (a LeReader or a LeStreamReader).
template <class Reader> QString getString(Reader& r)
{
    uint32_t n = r.u32();
    if (n > r.remaining() / 2)
        throw ShortRead("text longer than the file");
    QString s(qsizetype(n), Qt::Uninitialized);
    for (uint32_t i = 0; i < n; ++i)
        s[i] = QChar(r.u16());
    return s;
}

inline void putMagic(LeWriter& w, const char (&magic)[4], uint32_t version)
{
    w.bytes({reinterpret_cast<const uint8_t*>(magic), 4});
    w.u32(version);
}

// False when the magic or the version differ.
template <class Reader> bool checkMagic(Reader& r, const char (&magic)[4], uint32_t version)
{
    auto m = r.bytes(4);
    return std::equal(m.begin(), m.end(), magic) && r.u32() == version;
}

inline QByteArray toBytes(const LeWriter& w)
{
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

inline std::span<const uint8_t> span(const QByteArray& b)
{
    return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

// Save and Load of an object that has Serialize() and Deserialize(bytes, error).
template <class T> bool saveObject(const T& o, const QString& path, QString* error)
{
    return writeFileAtomic(path, o.Serialize(), error);
}

template <class T> bool loadObject(T& o, const QString& path, QString* error)
{
    auto data = readWholeFile(path);
    if (!data) {
        if (error)
            *error = QStringLiteral("cannot read the file");
        return false;
    }
    return o.Deserialize(*data, error);
}

} // namespace platform::binio
