/*
 * Converts a window placement to and from a fixed little-endian record and keeps it at the start
 * of a small file per window number. Reading reports through a flag whether a record was found.
 * Writing replaces only the record's bytes.
 */
#include "common/placement.h"

#include "platform/files.h"
#include "platform/le.h"
#include "common/globals.h"
#include "common/textfile.h"

#include <QFileInfo>

QByteArray WindowPlacementRecord::toBytes() const
{
    // Order and widths are the file format: 2 + 4 × 4 = 18 bytes, which must equal kSize and match
    // the order in fromBytes.
    platform::LeWriter w;
    w.i16(WindowState);
    w.i32(Top);
    w.i32(Left);
    w.i32(Height);
    w.i32(Width);
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

bool WindowPlacementRecord::fromBytes(const QByteArray& data)
{
    if (data.size() < kSize)
        return false;
    platform::LeReader r({reinterpret_cast<const uint8_t*>(data.constData()), size_t(kSize)});
    WindowState = r.i16();
    Top = r.i32();
    Left = r.i32();
    Height = r.i32();
    Width = r.i32();
    return true;
}

namespace etc {

QString WindowPlacementPath(int n)
{
    return G.AppFolders[3] + QStringLiteral("WindBak%1.sys").arg(n);
}

void ReadWindowPlacement(int n, WindowPlacementRecord& record, short& empty)
{
    const QString path = WindowPlacementPath(n);
    settingsio::TouchFile(path);
    empty = 1;
    const auto data = platform::readWholeFile(path);
    // Decoded into a local first, so the caller's record changes only on success.
    WindowPlacementRecord r;
    if (data && r.fromBytes(*data)) {
        record = r;
        empty = 0;
    }
}

bool WriteWindowPlacement(int n, const WindowPlacementRecord& record, QString* error)
{
    const QString path = WindowPlacementPath(n);
    QByteArray data;
    // Bytes after the record are carried over; a file that cannot be read counts as empty.
    if (QFileInfo(path).isFile())
        data = platform::readWholeFile(path).value_or(QByteArray());
    const QByteArray rec = record.toBytes();
    if (data.size() < rec.size())
        data.resize(rec.size());
    data.replace(0, rec.size(), rec);
    return platform::writeFileAtomic(path, data, error);
}

} // namespace etc
