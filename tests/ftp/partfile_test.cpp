// The temporaries that downloads are received into: one that a killed run left goes at the next
// transfer into its folder, while a transfer still running (in this process or another) keeps
// its own, and nothing of the user's is touched.
#include "ftp/FTPFile.h"
#include "common/language.h"
#include "platform/ftp/partfile.h"
#include "tests/ftp/ftptestenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <unistd.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace ftptest;
using testutil::FtpTestServer;

namespace {

QStringList partFiles(const QString& folder)
{
    QStringList out;
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (platform::ftp::isPartFileName(QFile::encodeName(n)))
            out << n;
    return out;
}

bool waitFor(const std::function<bool()>& cond, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (cond())
            return true;
        QThread::msleep(20);
    }
    return cond();
}

// A collection of row 1 in a process of its own.
struct Collector {
    QProcess process;
    Collector(int port, const QString& folder)
    {
        process.setProgram(testutil::binDir() + QStringLiteral("/ftp_transfer_child"));
        process.setArguments({QString::number(port), QStringLiteral("rec"), folder});
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
    }
    ~Collector()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Waits until a temporary that is not in `known` holds received bytes; gives its name.
    QString receiving(const QString& folder, const QStringList& known)
    {
        QString found;
        waitFor([&] {
            for (const QString& n : partFiles(folder))
                if (!known.contains(n) && QFileInfo(QDir(folder).filePath(n)).size() > 0)
                    found = n;
            return !found.isEmpty() || process.state() == QProcess::NotRunning;
        });
        return found;
    }
};

class PartFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { FTPFile::SetPort(21); }
};

} // namespace

// A collection killed inside a file (by SIGTERM or SIGKILL, as a user ends the program) leaves its
// temporary; the next collection into that folder removes it and collects its own file whole,
// while the temporary of a collection still running in another copy stays.
TEST_F(PartFileTest, AKilledCollectionsTemporaryGoesAtTheNextCollectionIntoItsFolder)
{
    for (const int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGKILL");
        testutil::TempDir slowRoot, fastRoot, local;
        put(slowRoot.path(QStringLiteral("slow.ZTF")), randomBytes(40000, 7));
        FtpTestServer::Options slowOptions;
        slowOptions.root = slowRoot.path();
        slowOptions.password = QStringLiteral("rec");
        slowOptions.trickle = {QStringLiteral("slow.ZTF")};
        slowOptions.rate = 2000;
        FtpTestServer slow(slowOptions);
        ASSERT_TRUE(slow.start()) << slow.error().toStdString();

        Collector killed(slow.port(), local.path());
        const QString left = killed.receiving(local.path(), {});
        ASSERT_FALSE(left.isEmpty()) << "no transfer under way";
        Collector running(slow.port(), local.path());
        const QString inUse = running.receiving(local.path(), {left});
        ASSERT_FALSE(inUse.isEmpty()) << "no second transfer under way";
        ASSERT_EQ(::kill(pid_t(killed.process.processId()), sig), 0);
        ASSERT_TRUE(killed.process.waitForFinished(10000));
        ASSERT_TRUE(QFileInfo::exists(local.path(left))); // what the killed run left

        const QByteArray collected = randomBytes(5000, 11);
        put(fastRoot.path(QStringLiteral("b.ZTF")), collected);
        FtpTestServer::Options fastOptions;
        fastOptions.root = fastRoot.path();
        fastOptions.password = QStringLiteral("rec");
        FtpTestServer fast(fastOptions);
        ASSERT_TRUE(fast.start()) << fast.error().toStdString();
        FTPFile files;
        files.FTPDataInit();
        FTPFile::SetPort(fast.port());
        FtpSettings.IPAddress[1] = QStringLiteral("127.0.0.1");
        FtpSettings.Password[1] = QStringLiteral("rec");
        FtpSettings.PCDir[1] = local.path();
        EXPECT_EQ(files.GetFile(1, false, 0), 1) << files.LastFailure.toStdString();
        files.FTPDataInit();

        EXPECT_EQ(testutil::readFile(local.path(QStringLiteral("b.ZTF"))), collected);
        EXPECT_FALSE(QFileInfo::exists(local.path(left)));
        EXPECT_EQ(partFiles(local.path()).join(u' ').toStdString(), inUse.toStdString());
        EXPECT_EQ(running.process.state(), QProcess::Running);
    }
}

// A sweep takes only plain files of the temporaries' name form that no transfer holds: a
// temporary of a transfer running in this process stays (and still becomes its file), and the
// user's files, folders and links of like names stay.
TEST_F(PartFileTest, ASweepTakesOnlyLeftTemporaries)
{
    testutil::TempDir dir;
    const QString d = dir.path();
    put(dir.path(QStringLiteral(".tervo-Ab3xY9.part")), "left");
    const QStringList usersNames = {".tervo-Ab3xY.part",  ".tervo-Ab3xY9.part.txt", "tervo-Ab3xY9.part",
                                    ".tervo-Ab3x-9.part", ".TERVO-Ab3xY9.part",     ".tervo-Ab3xY9.PART",
                                    "data.ZTF"};
    for (const QString& n : usersNames)
        put(dir.path(n), n.toUtf8());
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral(".tervo-dir001.part/inner")));
    ASSERT_EQ(::symlink("data.ZTF", QFile::encodeName(dir.path(QStringLiteral(".tervo-link01.part"))).constData()), 0);

    platform::ftp::PartFile live(d);
    ASSERT_GE(live.fd(), 0) << live.error();
    ASSERT_EQ(::write(live.fd(), "arrived", 7), 7);

    EXPECT_EQ(platform::ftp::removeLeftPartFiles(d), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral(".tervo-Ab3xY9.part"))));
    for (const QString& n : usersNames)
        EXPECT_EQ(testutil::readFile(dir.path(n)), n.toUtf8()) << n.toStdString();
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral(".tervo-dir001.part/inner"))).isDir());
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral(".tervo-link01.part"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(live.path())));
    ASSERT_TRUE(live.commit(dir.path(QStringLiteral("new.ZTF"))));
    EXPECT_EQ(testutil::readFile(dir.path(QStringLiteral("new.ZTF"))), "arrived");
    EXPECT_EQ(platform::ftp::removeLeftPartFiles(d), 0);
}
