#pragma once
// Whole-file reads and crash-safe writes (temporary name, then rename).
#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const QString& path);
// Writes to a temporary file beside `path` and renames it over `path`, so an interrupted write
// never leaves a half file. Every byte is written, flushed and synced before the rename: a full
// disk or any other write error returns false (and an error text) and leaves `path` as it was.
// `permissions`, when given, are those of the new file (set before any byte is written).
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr,
                     QFileDevice::Permissions permissions = {});

// Opens an existing regular file for reading into `f` (unbuffered when asked). Paths longer than
// the system's limit for one call (4,096 bytes) are opened folder by folder. False for a folder,
// a missing file or any error; `f` stays closed then.
bool openRegularFile(QFile& f, const QString& path, bool unbuffered = false);

// Test seam: when set, it is asked before each write's data is flushed; a non-empty answer is
// taken as the write's failure reason (as a full disk would give it). Empty restores.
void setWriteFault(std::function<QString(const QString& path)> fault);
// The seam's answer for `path` (empty when none is set): streaming writers ask it before commit.
QString writeFaultReason(const QString& path);

// The mount points a user can browse, sorted: real volumes, not the kernel's pseudo file
// systems (proc, sysfs, cgroup, ...) nor anything under /proc, /sys or /dev.
QStringList usableMountPoints();

} // namespace platform
