#pragma once
// A served folder with a running test server and short timeouts, for the FTP tests.
#include "platform/ftp/ftpsession.h"
#include "tests/support/ftpserver.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace ftptest {

inline QByteArray randomBytes(int n, quint32 seed)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(seed);
    for (int i = 0; i < n; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

inline void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    testutil::writeFile(path, data);
}

// Fast timeouts so that a silent server costs a second or two.
struct ShortTimeouts {
    platform::ftp::Timeouts saved = platform::ftp::timeouts();
    explicit ShortTimeouts(int ms = 1500)
    {
        platform::ftp::Timeouts t;
        t.connectMs = ms;
        t.replyMs = ms;
        t.stallWindowMs = std::max(1000, ms);
        platform::ftp::setTimeouts(t);
    }
    ~ShortTimeouts() { platform::ftp::setTimeouts(saved); }
};

// Lines of the log that start with the command word.
inline QStringList withCommand(const QStringList& log, const QString& cmd)
{
    QStringList out;
    for (const QString& l : log)
        if (l.section(QLatin1Char(' '), 0, 0) == cmd)
            out << l;
    return out;
}

} // namespace ftptest
