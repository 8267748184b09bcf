#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testutil {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

SmallDisk::SmallDisk(int kilobytes)
{
    if (!dir_.isValid())
        return;
    const QByteArray where = QFile::encodeName(dir_.path());
    const QByteArray opts = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opts.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(path(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    char block[512] = {};
    int err = 0;
    for (int i = 0; i < 1 << 20; ++i) {
        if (::write(fd, block, sizeof block) < 0) {
            err = errno;
            break;
        }
    }
    // The last few bytes of a page.
    while (err == ENOSPC && ::write(fd, block, 1) == 1) {
    }
    ::close(fd);
    return err == ENOSPC;
}

QString writeAtLongPath(const QString& base, int minBytes, const QString& name, const QByteArray& data)
{
    int dir = ::open(QFile::encodeName(base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return {};
    QString path = base;
    const QByteArray folder(200, 'd');
    for (int i = 0; path.toUtf8().size() <= minBytes; ++i) {
        const QByteArray sub = folder + QByteArray::number(i);
        if (::mkdirat(dir, sub.constData(), 0700) != 0 && errno != EEXIST)
            return {};
        const int next = ::openat(dir, sub.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(dir);
        if (next < 0)
            return {};
        dir = next;
        path += QLatin1Char('/') + QString::fromLatin1(sub);
    }
    const int fd = ::openat(dir, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0)
        return {};
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    return ok ? path + QLatin1Char('/') + name : QString();
}

QString sourceDir() { return QStringLiteral(TERVO_SOURCE_DIR); }
QString binDir() { return QCoreApplication::applicationDirPath(); }

int distinctColours(const QImage& img)
{
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    return int(colours.size());
}

} // namespace testutil
