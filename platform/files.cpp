#include "platform/files.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {
std::function<QString(const QString&)>& writeFault()
{
    static std::function<QString(const QString&)> f;
    return f;
}
} // namespace

void setWriteFault(std::function<QString(const QString& path)> fault) { writeFault() = std::move(fault); }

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

} // namespace platform
