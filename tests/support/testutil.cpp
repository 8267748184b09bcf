#include "tests/support/testutil.h"

#include <QCoreApplication>
#include <QFile>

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

QString sourceDir() { return QStringLiteral(TERVO_SOURCE_DIR); }
QString binDir() { return QCoreApplication::applicationDirPath(); }

} // namespace testutil
