#include "recorder/loaders/preread.h"

#include "platform/files.h"

#include <QFileInfo>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace recorder {

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified {};
    bool operator==(const Identity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<Identity> identityOf(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct Preread {
    QString path;
    std::thread reader;
    // Written by the reader only, read after it has been joined.
    QByteArray bytes;
    std::optional<Identity> identity;
};

std::mutex& guard()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<Preread>& current()
{
    static std::unique_ptr<Preread> p;
    return p;
}

// Joins the reader and takes the read away.
std::unique_ptr<Preread> finish()
{
    std::unique_ptr<Preread> p = std::move(current());
    if (p && p->reader.joinable())
        p->reader.join();
    return p;
}

struct JoinAtExit {
    ~JoinAtExit()
    {
        std::lock_guard<std::mutex> lock(guard());
        finish();
    }
};

} // namespace

void StartPreread(const QString& path)
{
    // The reader never outlives the program's statics: the join at exit is set up after the
    // statics it uses, so it runs before they go.
    std::lock_guard<std::mutex> lock(guard());
    current();
    static JoinAtExit joinAtExit;
    finish();
    auto p = std::make_unique<Preread>();
    p->path = QFileInfo(path).absoluteFilePath();
    Preread* self = p.get();
    p->reader = std::thread([self, path] {
        QFile f;
        if (!platform::openRegularFile(f, path))
            return;
        const std::optional<Identity> before = identityOf(f.handle());
        if (!before || before->size > kMaxPrereadBytes)
            return;
        QByteArray bytes(qsizetype(before->size), Qt::Uninitialized);
        qint64 done = 0;
        while (done < before->size) {
            const qint64 got = f.read(bytes.data() + done, before->size - done);
            if (got <= 0)
                return;
            done += got;
        }
        // A file that changed while it was read is left to the load.
        if (!f.atEnd() || identityOf(f.handle()) != before)
            return;
        self->bytes = std::move(bytes);
        self->identity = before;
    });
    current() = std::move(p);
}

std::optional<QByteArray> TakePreread(const QString& path, QFile& file)
{
    std::unique_ptr<Preread> p;
    {
        std::lock_guard<std::mutex> lock(guard());
        p = finish();
    }
    if (!p || !p->identity || p->path != QFileInfo(path).absoluteFilePath())
        return std::nullopt;
    const std::optional<Identity> open = identityOf(file.handle());
    if (!open || !(*open == *p->identity))
        return std::nullopt;
    return std::move(p->bytes);
}

} // namespace recorder
