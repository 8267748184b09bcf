#pragma once
// A data file named at start-up read in the background while the windows are built, so that its
// load finds the bytes in memory instead of reading them then. Only the very file that was read
// is handed over: the same device, inode, size and modification time as the one the load has
// open, before and after the read.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace recorder {

// Files larger than this are left to the load.
constexpr qint64 kMaxPrereadBytes = qint64(512) << 20;

// Starts reading `path` in the background (a regular file of up to kMaxPrereadBytes); a read
// started before is let go.
void StartPreread(const QString& path);
// The bytes read ahead when `file` (open for reading) is the file read from `path`; nothing
// otherwise. Waits for the read to end. The bytes are handed over once; whatever was read ahead
// is let go either way.
std::optional<QByteArray> TakePreread(const QString& path, QFile& file);

} // namespace recorder
