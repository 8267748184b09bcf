// Runs the built program as its user would: first start, second starts while it runs, and a
// start after the first one died.
#include "tests/support/testutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Program {
    testutil::TempDir home;
    QString data(const QString& name = {}) const { return home.path("TERVO-P/" + name); }

    void setUp(QProcess& p, const QStringList& args, const QString& cwd = {}) const
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p.setProcessEnvironment(env);
        p.setProgram(testutil::binDir() + "/TERVO-P");
        p.setArguments(args);
        if (!cwd.isEmpty())
            p.setWorkingDirectory(cwd);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // A second start: must end by itself.
    int runToEnd(const QStringList& args, const QString& cwd = {}) const
    {
        QProcess p;
        setUp(p, args, cwd);
        p.start();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -1000;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2000;
    }
};

bool waitFor(const std::function<bool()>& cond, QProcess* mustRun = nullptr)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        if (cond())
            return true;
        if (mustRun && mustRun->state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

void stop(QProcess& p)
{
    p.kill();
    p.waitForFinished(30000);
}

} // namespace

TEST(StartUpProcess, FirstAndSecondStarts)
{
    Program prog;
    QDir().mkpath(prog.data());
    testutil::writeFile(prog.data("D_Click.ini"), "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=/gone.ztf\r\n");
    testutil::writeFile(prog.data("AuditDoubleClick.ini"), "\xff\xfe garbage");

    QProcess first;
    prog.setUp(first, {});
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] {
        return !QFileInfo::exists(prog.data("D_Click.ini")) && !QFileInfo::exists(prog.data("AuditDoubleClick.ini")) &&
               QFileInfo(prog.data("WK")).isDir();
    }, &first)) << "stale hand-offs not deleted or folders missing";
    for (const char* sub : {"TrndSet", "TrndZip", "WK"})
        EXPECT_TRUE(QFileInfo(prog.data(sub)).isDir()) << sub;
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prog.data("TERVO-P.lock")); }, &first));

    // A second start without files ends at once and writes nothing; it makes missing folders.
    ASSERT_TRUE(QDir(prog.data()).rmdir("TrndZip"));
    EXPECT_EQ(prog.runToEnd({}), 0);
    EXPECT_TRUE(QFileInfo(prog.data("TrndZip")).isDir());
    EXPECT_FALSE(QFileInfo::exists(prog.data("D_Click.ini")));

    // With a data file (named relative to its own folder) it leaves the hand-off for the first.
    testutil::TempDir files;
    testutil::writeFile(files.path("run1.ztf"), "N2V");
    testutil::writeFile(files.path("audit.ZTA"), "N2V");
    EXPECT_EQ(prog.runToEnd({"run1.ztf", "missing.ztf"}, files.path()), 0);
    EXPECT_EQ(testutil::readFile(prog.data("D_Click.ini")),
              "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=0\r\nNAME=" + files.path("run1.ztf").toUtf8() +
                  "\r\nSTART=0\r\nSTARTMSEC=0\r\n");
    EXPECT_FALSE(QFileInfo::exists(prog.data("AuditDoubleClick.ini")));
    ASSERT_TRUE(QFile::remove(prog.data("D_Click.ini")));

    EXPECT_EQ(prog.runToEnd({files.path("audit.ZTA")}), 0);
    EXPECT_EQ(testutil::readFile(prog.data("AuditDoubleClick.ini")),
              "FileCount=1\r\nNAME=" + files.path("audit.ZTA").toUtf8() + "\r\n");
    EXPECT_FALSE(QFileInfo::exists(prog.data("D_Click.ini")));
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy dies without cleaning up: its lock is stale, the next start is a first
    // start again (it deletes the hand-off nobody took and keeps running).
    stop(first);
    QProcess again;
    prog.setUp(again, {});
    again.start();
    ASSERT_TRUE(again.waitForStarted());
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("AuditDoubleClick.ini")); }, &again));
    EXPECT_EQ(again.state(), QProcess::Running);
    stop(again);
}
