#pragma once
// A fuzz input as a file of the run's own, for the loaders that read files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

namespace testsupport {

// Writes `size` bytes at `data` as "<stem>_<process id>.<suffix>" in the temporary folder; its
// path, or an empty string when it could not be written.
inline QString fuzzInputFile(const char* stem, const char* suffix, const void* data, size_t size)
{
    const QString path = QDir::tempPath() + QStringLiteral("/%1_%2.%3")
                                                .arg(QLatin1String(stem))
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(QLatin1String(suffix));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    out.write(static_cast<const char*>(data), qsizetype(size));
    out.close();
    return path;
}

} // namespace testsupport
