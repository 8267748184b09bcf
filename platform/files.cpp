#include "platform/files.h"

#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
std::function<QString(const QString&)>& writeFault()
{
    static std::function<QString(const QString&)> f;
    return f;
}
} // namespace

namespace {
// A descriptor of the file at `p`, read-only. A path the kernel refuses as too long is walked:
// each run of folders shorter than the limit is opened relative to the one before.
int openPath(const QByteArray& p)
{
    if (p.size() < PATH_MAX)
        return ::open(p.constData(), O_RDONLY | O_CLOEXEC);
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
    const int fd = ::openat(dir, run.constData(), O_RDONLY | O_CLOEXEC);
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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

void setWriteFault(std::function<QString(const QString& path)> fault) { writeFault() = std::move(fault); }

QString writeFaultReason(const QString& path) { return writeFault() ? writeFault()(path) : QString(); }

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error, QFileDevice::Permissions permissions)
{
    QSaveFile f(path);
    // A save file that is not committed is removed when it goes out of scope: the old file stays.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("write error") : why;
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    if (permissions && !f.setPermissions(permissions))
        return fail(f.errorString());
    for (qint64 done = 0; done < data.size();) {
        const qint64 n = f.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return fail(f.errorString());
        done += n;
    }
    if (const auto& fault = writeFault()) {
        const QString why = fault(path);
        if (!why.isEmpty())
            return fail(why);
    }
    // The save file's commit does not see a failure of its own final flush (a full disk shows
    // there, after every write call has succeeded): flush and sync here and look at both.
    if (!f.flush() || f.error() != QFileDevice::NoError)
        return fail(f.errorString());
    if (f.handle() >= 0 && ::fsync(f.handle()) != 0) {
        const int e = errno;
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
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
