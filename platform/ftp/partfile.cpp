#include "platform/ftp/partfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ftp {

namespace {

constexpr char kPrefix[] = ".tervo-";
constexpr char kSuffix[] = ".part";
constexpr int kRandomChars = 6; // the X's of the name template
// A sweep of another copy may take a fresh name in the instant before it is locked; a new name
// is made then. More than a few such meetings in a row do not happen.
constexpr int kNameTries = 8;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `path` names the file open as `fd` (and not a link to it).
bool namesOpenFile(const QByteArray& path, int fd)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(held, named);
}

} // namespace

bool isPartFileName(const QByteArray& name)
{
    const qsizetype prefix = qsizetype(sizeof(kPrefix) - 1), suffix = qsizetype(sizeof(kSuffix) - 1);
    if (name.size() != prefix + kRandomChars + suffix || !name.startsWith(kPrefix) || !name.endsWith(kSuffix))
        return false;
    for (qsizetype i = prefix; i < prefix + kRandomChars; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

PartFile::PartFile(const QString& folder)
{
    const QByteArray pattern =
        QFile::encodeName(QDir(folder).filePath(QLatin1String(kPrefix) + QString(kRandomChars, u'X') +
                                                QLatin1String(kSuffix)));
    for (int n = 0; n < kNameTries; ++n) {
        QByteArray name = pattern;
        const int fd = ::mkostemps(name.data(), int(sizeof(kSuffix) - 1), O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        // Locked before a byte arrives, for as long as the transfer runs: the lock goes with the
        // process, however it ends, and a sweep takes only what it can lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                ::close(fd); // a sweep holds it and removes it
                continue;
            }
            // A file system without locks: the transfer runs all the same, and sweeps there
            // leave every temporary alone.
        } else if (!namesOpenFile(name, fd)) {
            ::close(fd); // a sweep removed it before the lock was taken
            continue;
        }
        fd_ = fd;
        path_ = name;
        return;
    }
    error_ = EEXIST;
}

PartFile::~PartFile()
{
    if (!committed_ && !path_.isEmpty())
        ::unlink(path_.constData());
    if (fd_ >= 0)
        ::close(fd_);
}

bool PartFile::commit(const QString& target)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    // As every other file the program writes: the bytes are on the disk before the name is, so a
    // crash or power cut after the rename never leaves an empty or short file where the old copy was.
    if (::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    if (::rename(path_.constData(), QFile::encodeName(target).constData()) != 0) {
        error_ = errno;
        return false;
    }
    committed_ = true;
    return true;
}

int removeLeftPartFiles(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        // A folder of years of collected files is read at every transfer: most names end here.
        if (e->d_name[0] != '.' || (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) ||
            !isPartFileName(QByteArray::fromRawData(e->d_name, qsizetype(std::strlen(e->d_name)))))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Only a plain file that no transfer holds, and only while the name is still that file
        // (another sweep may have removed it and a new transfer taken the name meanwhile).
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named) &&
            ::unlinkat(dirFd, e->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

} // namespace platform::ftp
