#pragma once
// A served folder with a running test server and short timeouts, for the FTP tests.
#include "platform/ftp/ftpsession.h"
#include "tests/support/ftpserver.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Recorder names in three code pages, with the texts they read as in a Japanese session (CP932
// first) and in any other (CP1252 first).
struct NamedBytes {
    QByteArray raw;
    QString text;    // in a Japanese session
    QString english; // in any other
};
inline const std::vector<NamedBytes>& recorderNames()
{
    static const std::vector<NamedBytes> names = {
        {"\x8C\x76\x91\xAA.ZTF", QStringLiteral("計測.ZTF"), QStringLiteral("Œv‘ª.ZTF")}, // CP932
        {"\x83\x5C" "1.ZTF", QStringLiteral("ソ1.ZTF"), QStringLiteral("ƒ\\1.ZTF")}, // CP932, second byte "\\"
        {"Caf\xE9.ZTF", QStringLiteral("Café.ZTF"), QStringLiteral("Café.ZTF")},             // CP1252
        {"\xE7\x82\x89.ZTF", QStringLiteral("炉.ZTF"), QStringLiteral("炉.ZTF")},            // UTF-8
        {"\x83\x66\x81\x5B\x83\x5E.ZTF", QStringLiteral("データ.ZTF"), QStringLiteral("データ.ZTF")}, // CP932 that CP1252 cannot read
    };
    return names;
}

// A recorder folder in the served tree, named in CP932 ("計測"), holding a file under each
// recorder name (its bytes content(index, name)) and "link.ZTF", a link to store/big.bin that
// holds `linked`. What has a name that is not UTF-8 is removed again at its end: the temporary
// folder's own removal reads names as text.
struct RecorderFolder {
    static constexpr const char* kName = "\x8C\x76\x91\xAA";
    const QByteArray path;
    const QByteArray linked;
    bool made = false; // every file and the link in place

    RecorderFolder(const QString& served, const std::function<QByteArray(int index, const NamedBytes&)>& content,
                   quint32 linkSeed)
        : path(QFile::encodeName(served) + '/' + kName), linked(randomBytes(3003, linkSeed))
    {
        folderMade_ = ::mkdir(path.constData(), 0755) == 0;
        if (!folderMade_)
            return;
        int index = 0;
        for (const NamedBytes& n : recorderNames()) {
            const QByteArray data = content(index++, n);
            FILE* f = std::fopen((path + '/' + n.raw).constData(), "wb");
            if (!f)
                return;
            std::fwrite(data.constData(), 1, size_t(data.size()), f);
            std::fclose(f);
        }
        put(served + QStringLiteral("/store/big.bin"), linked);
        made = ::symlink("../store/big.bin", (path + "/link.ZTF").constData()) == 0;
    }
    ~RecorderFolder()
    {
        if (!folderMade_)
            return;
        for (const NamedBytes& n : recorderNames())
            ::unlink((path + '/' + n.raw).constData());
        ::unlink((path + "/link.ZTF").constData());
        ::rmdir(path.constData());
    }
    RecorderFolder(const RecorderFolder&) = delete;
    RecorderFolder& operator=(const RecorderFolder&) = delete;

private:
    bool folderMade_ = false;
};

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
