#pragma once
// Whole-file reads and crash-safe writes (temporary name, then rename).
#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

namespace platform {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<QByteArray> readWholeFile(const QString& path);
// Writes to a temporary file beside `path` and renames it over `path`, so an interrupted write
// never leaves a half file. Every byte is written, flushed and synced before the rename: a full
// disk or any other write error returns false (and an error text) and leaves `path` as it was.
// `permissions`, when given, are those of the new file (set before any byte is written).
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr,
                     QFileDevice::Permissions permissions = {});

// The one checked writer of whole files, for writers that stream (exports, pictures, PDF): a
// temporary file beside the target that replaces it only when every byte was written, flushed
// and synced. Any failing step leaves the old file (or no file) and keeps the first reason.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path, QFileDevice::Permissions permissions = {});
    ~AtomicFile(); // not committed: the temporary file goes, the target stays as it was
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    // The device to stream into (an image or PDF writer); null before open() or after a failure.
    QIODevice* device();
    // Appends every byte; false (and the reason kept) at the first write that fails.
    bool write(const QByteArray& bytes);
    // Checks every write, flushes, syncs and renames over the target. False with the reason
    // when any step failed: the target then stays as it was.
    bool commit();
    void cancel();
    bool failed() const { return !error_.isEmpty(); }
    // Why the write failed (the system's reason); empty while nothing failed.
    QString error() const { return error_; }
    QString path() const { return path_; }

private:
    bool fail(const QString& why);
    class Sink;
    QString path_;
    QFileDevice::Permissions permissions_;
    std::unique_ptr<QSaveFile> file_;
    std::unique_ptr<Sink> sink_;
    QString error_;
    bool done_ = false;
};

// For a writer that makes its own temporary file beside `target` (the workbook library): syncs
// `temp` and renames it over `target`. On any failure `temp` is removed, `target` stays, and
// `error` gets the reason.
bool replaceWithTempFile(const QString& temp, const QString& target, QString* error = nullptr);

// Opens an existing regular file for reading into `f` (unbuffered when asked). Paths longer than
// the system's limit for one call (4,096 bytes) are opened folder by folder. False for a folder,
// a missing file or any error; `f` stays closed then.
// Never waits: a named pipe, a device or a socket is refused at once.
bool openRegularFile(QFile& f, const QString& path, bool unbuffered = false);
// Whether `path` names something that is neither a regular file nor a folder (a named pipe, a
// device, a socket): no data file, and reading it could wait for ever.
bool isSpecialFile(const QString& path);

// Test seam: when set, it is asked before each write's data is flushed; a non-empty answer is
// taken as the write's failure reason (as a full disk would give it). Empty restores.
void setWriteFault(std::function<QString(const QString& path)> fault);
// The seam's answer for `path` (empty when none is set): streaming writers ask it before commit.
QString writeFaultReason(const QString& path);

// The mount points a user can browse, sorted: real volumes, not the kernel's pseudo file
// systems (proc, sysfs, cgroup, ...) nor anything under /proc, /sys or /dev.
QStringList usableMountPoints();

} // namespace platform
