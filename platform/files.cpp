#include "platform/files.h"

#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Why a call on `f` failed: the system's own reason when the call set one (the file device's
// text is often only "Unknown error" for a failed write), else the device's text.
QString failureReason(const QFileDevice& f, int savedErrno)
{
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return f.errorString();
}

std::function<QString(const QString&)>& writeFault()
{
    static std::function<QString(const QString&)> f;
    return f;
}
} // namespace

namespace {
// Read-only, and never waiting in the open itself: a named pipe opened for reading waits for a
// writer, a device may wait for its medium. Cleared again once the file is known to be regular.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// A descriptor of the file at `p`, read-only. A path the kernel refuses as too long is walked:
// each run of folders shorter than the limit is opened relative to the one before.
int openPath(const QByteArray& p)
{
    if (p.size() < PATH_MAX)
        return ::open(p.constData(), kReadFlags);
    int dir = p.startsWith('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return -1;
    const QList<QByteArray> parts = p.split('/');
    QByteArray run;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        if (!run.isEmpty() && run.size() + 1 + parts[i].size() >= PATH_MAX / 2) {
            const int next = ::openat(dir, run.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(dir);
            if (next < 0)
                return -1;
            dir = next;
            run.clear();
        }
        run += run.isEmpty() ? parts[i] : '/' + parts[i];
    }
    run += run.isEmpty() ? parts.last() : '/' + parts.last();
    const int fd = ::openat(dir, run.constData(), kReadFlags);
    ::close(dir);
    return fd;
}
} // namespace

bool openRegularFile(QFile& f, const QString& path, bool unbuffered)
{
    if (path.isEmpty())
        return false;
    const int fd = openPath(QFile::encodeName(path));
    if (fd < 0)
        return false;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (unbuffered)
        mode |= QIODevice::Unbuffered;
    if (!f.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool isSpecialFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

void setWriteFault(std::function<QString(const QString& path)> fault) { writeFault() = std::move(fault); }

QString writeFaultReason(const QString& path) { return writeFault() ? writeFault()(path) : QString(); }

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile f;
    if (!openRegularFile(f, path))
        return std::nullopt;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

// What a picture or PDF writer writes into: every byte reaches the file or the write fails (a
// short write of a disk filling up is never taken as done), and the first failure is kept.
class AtomicFile::Sink : public QIODevice {
public:
    explicit Sink(AtomicFile& owner) : owner_(owner) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (!owner_.write(QByteArray::fromRawData(data, qsizetype(len))))
            return -1;
        return len;
    }

private:
    AtomicFile& owner_;
};

AtomicFile::AtomicFile(const QString& path, QFileDevice::Permissions permissions)
    : path_(path), permissions_(permissions)
{
}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(const QString& why)
{
    if (error_.isEmpty())
        error_ = why.isEmpty() ? QStringLiteral("write error") : why;
    cancel();
    return false;
}

void AtomicFile::cancel()
{
    // A save file that is not committed is removed when it goes: the old file stays.
    if (file_ && !done_)
        file_->cancelWriting();
    file_.reset();
}

bool AtomicFile::open()
{
    if (file_ || done_)
        return !failed();
    error_.clear();
    if (path_.isEmpty())
        return fail(QStringLiteral("no file name"));
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly))
        return fail(file_->errorString());
    if (permissions_ && !file_->setPermissions(permissions_))
        return fail(file_->errorString());
    return true;
}

QIODevice* AtomicFile::device()
{
    if (failed() || !file_)
        return nullptr;
    if (!sink_)
        sink_ = std::make_unique<Sink>(*this);
    return sink_.get();
}

bool AtomicFile::write(const QByteArray& data)
{
    if (!file_)
        return fail(error_);
    for (qint64 done = 0; done < data.size();) {
        errno = 0;
        const qint64 n = file_->write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(failureReason(*file_, errno));
        done += n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!file_)
        return fail(error_);
    // A write through device() that failed shows only here.
    if (file_->error() != QFileDevice::NoError)
        return fail(file_->errorString());
    if (const QString why = writeFaultReason(path_); !why.isEmpty())
        return fail(why);
    // The save file's commit does not see a failure of its own final flush (a full disk shows
    // there, after every write call has succeeded): flush and sync here and look at both.
    errno = 0;
    if (!file_->flush() || file_->error() != QFileDevice::NoError)
        return fail(failureReason(*file_, errno));
    if (file_->handle() >= 0 && ::fsync(file_->handle()) != 0) {
        const int e = errno;
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    }
    if (!file_->commit()) {
        const QString why = file_->errorString();
        file_.reset();
        return fail(why);
    }
    done_ = true;
    file_.reset();
    return true;
}

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error, QFileDevice::Permissions permissions)
{
    AtomicFile f(path, permissions);
    if (f.open() && f.write(data) && f.commit())
        return true;
    if (error)
        *error = f.error();
    return false;
}

bool replaceWithTempFile(const QString& temp, const QString& target, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("write error") : why;
        QFile::remove(temp);
        return false;
    };
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const int synced = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (synced != 0)
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    if (const QString why = writeFaultReason(target); !why.isEmpty())
        return fail(why);
    if (std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QStringList usableMountPoints()
{
    static const QStringList pseudo = {"proc", "sysfs", "devpts", "cgroup", "cgroup2", "mqueue", "debugfs",
                                       "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl",
                                       "hugetlbfs", "autofs", "binfmt_misc", "nsfs", "devtmpfs", "efivarfs"};
    QStringList out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (!s.isValid() || !s.isReady() || pseudo.contains(QString::fromLatin1(s.fileSystemType())))
            continue;
        if (root.startsWith(u"/proc") || root.startsWith(u"/sys") || root.startsWith(u"/dev"))
            continue;
        if (!out.contains(root))
            out << root;
    }
    out.sort();
    return out;
}

} // namespace platform
