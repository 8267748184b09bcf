#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace testutil {

// A fresh temporary folder, removed at the end of the test.
struct TempDir {
    QTemporaryDir dir;
    QString path(const QString& name = {}) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }
};

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);
// The source tree (for fixtures) and the folder of the test executables (the program folder).
QString sourceDir();
QString binDir();

// Distinct colours of every second pixel of every second row: a drawn window has many, a blank
// one a few.
int distinctColours(const QImage& img);

} // namespace testutil
