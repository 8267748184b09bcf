#pragma once
// Debian's Python (/usr/bin/python3) run on a script by a test, for reading back what the program
// wrote (archives, workbooks) with Python's own modules.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// Runs `script` with `args` to its end (at most 60 s) and expects a clean exit; its standard
// output, trimmed.
inline QString python(const QString& script, const QStringList& args = {})
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace testsupport
