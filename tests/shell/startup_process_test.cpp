// Runs the built program as its user would: first start, second starts while it runs, and a
// start after the first one died.
#include "platform/filenames.h"
#include "shell/startup.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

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
        env.insert("LC_ALL", "C.UTF-8");
        env.insert("QT_LOGGING_RULES", "tervo.handoff.info=true");
        p.setProcessEnvironment(env);
        p.setProgram(testutil::binDir() + "/TERVO-P");
        p.setArguments(args);
        if (!cwd.isEmpty())
            p.setWorkingDirectory(cwd);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // A running copy whose log the test reads.
    void startLogged(QProcess& p) const
    {
        setUp(p, {});
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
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

// Everything the process has printed so far (reads what is waiting).
QByteArray& logOf(QProcess& p)
{
    static QMap<QProcess*, QByteArray> logs;
    p.waitForReadyRead(20);
    logs[&p] += p.readAll();
    return logs[&p];
}

// The program's links for names and the hand-off file as if written `seconds` ago (a start
// "more than a minute later").
void makeOlder(const Program& prog, int seconds)
{
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    for (const QString& folder : QDir(prog.data("names")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(prog.data("names/" + folder)).constData(), times, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(prog.data("D_Click.ini")).constData(), times, 0), 0);
}

// A masked data file as a recorder writes it.
void writeDataFile(const QString& path, int second)
{
    gen::ZtfPlan s;
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    s.setStart(2024, 3, 4, 5, 6, second, 2);
    s.setRecords(4, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
    ASSERT_TRUE(gen::writeZtf(path, s));
}

} // namespace

TEST(StartUpProcess, FirstAndSecondStarts)
{
    Program prog;
    QDir().mkpath(prog.data());
    // No notice after a load: it would wait for a click while later hand-offs wait for it.
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");

    QProcess first;
    prog.startLogged(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo(prog.data("TrndSet")).isDir() && QFileInfo(prog.data("TrndZip")).isDir(); },
                        &first)) << "folders missing";
    for (const char* sub : {"TrndSet", "TrndZip", "WK"})
        EXPECT_TRUE(QFileInfo(prog.data(sub)).isDir()) << sub;
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prog.data("TERVO-P.lock")); }, &first));

    // A second start without files ends at once and writes nothing; it makes missing folders.
    ASSERT_TRUE(QDir(prog.data()).rmdir("TrndZip"));
    EXPECT_EQ(prog.runToEnd({}), 0);
    EXPECT_TRUE(QFileInfo(prog.data("TrndZip")).isDir());
    EXPECT_FALSE(QFileInfo::exists(prog.data("D_Click.ini")));

    // With a data file (named relative to its own folder) the running copy takes it; the
    // audit file after it (the running copy has no audit window yet and says so).
    testutil::TempDir files;
    writeDataFile(files.path("run1.ztf"), 1);
    testutil::writeFile(files.path("audit.ZTA"), "N2V");
    EXPECT_EQ(prog.runToEnd({"run1.ztf", "missing.ztf"}, files.path()), 0);
    EXPECT_TRUE(waitFor([&] {
        // Trend window 1 of the start-up holds no data: it takes the file.
        return logOf(first).contains("hand-off: trend window 1, type 0, interval 1000, 1 file(s): " +
                                     files.path("run1.ztf").toUtf8());
    }, &first)) << logOf(first).constData();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("D_Click.ini")); }, &first));
    EXPECT_EQ(prog.runToEnd({files.path("audit.ZTA")}), 0);
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("AuditDoubleClick.ini")); }, &first));
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy dies without cleaning up: its lock is stale, the next start is a first
    // start again (it takes the hand-off nobody took and keeps running).
    stop(first);
    testutil::writeFile(prog.data("AuditDoubleClick.ini"), "FileCount=1\r\nNAME=/gone.ZTA\r\n");
    QProcess again;
    prog.setUp(again, {});
    again.start();
    ASSERT_TRUE(again.waitForStarted());
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("AuditDoubleClick.ini")); }, &again));
    EXPECT_EQ(again.state(), QProcess::Running);
    stop(again);
}

TEST(StartUpProcess, SecondStartHandsItsFileToTheRunningCopy)
{
    Program prog;
    QDir().mkpath(prog.data());
    testutil::TempDir files;
    writeDataFile(files.path("first.ztf"), 7);
    writeDataFile(files.path("second.ztf"), 8);

    // What a second start leaves for the running copy, byte for byte (the lock held here stands
    // for the running copy).
    {
        QLockFile lock(prog.data("TERVO-P.lock"));
        ASSERT_TRUE(lock.tryLock(0));
        EXPECT_EQ(prog.runToEnd({files.path("first.ztf"), files.path("second.ztf")}), 0);
        const auto start = [](int second) {
            const QDateTime t(QDate(2024, 3, 4), QTime(5, 6, second));
            return int64_t(std::nearbyint(QDateTime(QDate(1899, 12, 30), QTime(0, 0)).secsTo(t) / 86400.0 * 10000.0));
        };
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(testutil::readFile(prog.data("D_Click.ini")),
                  "FILECOUNT=2\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + files.path("first.ztf").toUtf8() +
                      "\r\nSTART=" + MainSUB::FixedPointText(start(7)).toUtf8() + "\r\nSTARTMSEC=200\r\nNAME=" +
                      files.path("second.ztf").toUtf8() + "\r\nSTART=" + MainSUB::FixedPointText(start(8)).toUtf8() +
                      "\r\nSTARTMSEC=200\r\n");
        ASSERT_TRUE(QFile::remove(prog.data("D_Click.ini")));
    }

    QProcess first;
    prog.startLogged(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prog.data("TERVO-P.lock")); }, &first));
    QProcess second;
    prog.setUp(second, {files.path("second.ztf")});
    second.start();
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    // The running copy opens it in trend window 1, which start-up opened and which holds no data.
    const QByteArray taken = "hand-off: trend window 1, type 0, interval 1000, 1 file(s): " + files.path("second.ztf").toUtf8();
    ASSERT_TRUE(waitFor([&] { return logOf(first).contains(taken); }, &first)) << logOf(first).constData();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("D_Click.ini")); }, &first));
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(first);
}

// A second start that found the lock of a copy that was ending left its hand-off, which that
// copy never took: the next start opens the file, and the hand-off goes once it is taken.
TEST(StartUpProcess, AHandOffTheEndingCopyDidNotTakeOpensInTheNextStart)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    writeDataFile(files.path("late.ztf"), 9);
    {
        QLockFile ending(prog.data("TERVO-P.lock")); // the copy that is ending
        ASSERT_TRUE(ending.tryLock(0));
        EXPECT_EQ(prog.runToEnd({files.path("late.ztf")}), 0);
    }
    ASSERT_TRUE(QFileInfo::exists(prog.data("D_Click.ini")));

    QProcess next;
    prog.startLogged(next);
    ASSERT_TRUE(next.waitForStarted());
    const QByteArray taken = "hand-off: trend window 1, type 0, interval 1000, 1 file(s): " + files.path("late.ztf").toUtf8();
    EXPECT_TRUE(waitFor([&] { return logOf(next).contains(taken); }, &next)) << logOf(next).constData();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("D_Click.ini")); }, &next));
    EXPECT_EQ(next.state(), QProcess::Running);
    stop(next);
}

// A copy froze, a second start handed it a file, and it was killed: the hand-off it never took
// names the very file the next start is given (by a name relative to its folder). That start
// opens it once, in trend window 1; a file handed over after it goes to window 2.
TEST(StartUpProcess, AKeptHandOffNamingTheStartsOwnFileOpensItOnce)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    writeDataFile(files.path("same.ztf"), 9);
    writeDataFile(files.path("after.ztf"), 10);
    {
        QLockFile frozen(prog.data("TERVO-P.lock")); // the copy that froze and was killed
        ASSERT_TRUE(frozen.tryLock(0));
        EXPECT_EQ(prog.runToEnd({files.path("same.ztf")}), 0);
    }
    ASSERT_TRUE(QFileInfo::exists(prog.data("D_Click.ini")));

    QProcess next;
    prog.setUp(next, {"same.ztf"}, files.path());
    next.setProcessChannelMode(QProcess::MergedChannels);
    next.start();
    ASSERT_TRUE(next.waitForStarted());
    const QByteArray same = files.path("same.ztf").toUtf8();
    ASSERT_TRUE(waitFor([&] { return logOf(next).contains("pending taken: trend window 1, \"ZTF\", 1 file(s): " + same); },
                        &next)) << logOf(next).constData();
    EXPECT_FALSE(QFileInfo::exists(prog.data("D_Click.ini")));
    EXPECT_EQ(prog.runToEnd({files.path("after.ztf")}), 0);
    const QByteArray after = "pending taken: trend window 2, \"ZTF\", 1 file(s): " + files.path("after.ztf").toUtf8();
    EXPECT_TRUE(waitFor([&] { return logOf(next).contains(after); }, &next)) << logOf(next).constData();
    EXPECT_EQ(logOf(next).count("pending taken: "), 2) << logOf(next).constData();
    // Given once, at the start, and taken once, by trend window 1.
    EXPECT_EQ(logOf(next).count("file(s): " + same), 2) << logOf(next).constData();
    EXPECT_EQ(next.state(), QProcess::Running);
    stop(next);
}

// The desktop registration of the run command: a file manager's open of a recorder file starts
// the program with it, and a second open hands the file to the copy that runs.
TEST(StartUpProcess, DesktopEntryOpensRecorderFiles)
{
    if (QStandardPaths::findExecutable("gio").isEmpty() || QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "the desktop's tools (gio, update-mime-database) are not installed";
    Program prog;
    testutil::TempDir config, files;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", prog.home.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert("QT_LOGGING_RULES", "tervo.handoff.info=true");
    const QString log = files.path("program.log");
    // Runs a command to its end; the program it starts writes to the log file.
    auto run = [&](const QString& command, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProgram("bash");
        p.setArguments(QStringList{"-c", command + " \"$@\" >>\"$LOGFILE\" 2>&1", "sh"} + args);
        auto e = env;
        e.insert("LOGFILE", log);
        p.setProcessEnvironment(e);
        p.start();
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    ASSERT_EQ(run("bash", {testutil::sourceDir() + "/scripts/install-desktop.sh", testutil::binDir() + "/TERVO-P"}), 0)
        << testutil::readFile(log).constData();
    const QByteArray entry = testutil::readFile(prog.home.path("applications/tervo-p.desktop"));
    EXPECT_TRUE(entry.contains("Exec=\"" + (testutil::binDir() + "/TERVO-P").toUtf8() + "\" %F")) << entry.constData();
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        EXPECT_EQ(run("desktop-file-validate", {prog.home.path("applications/tervo-p.desktop")}), 0);
    }

    // No notice after a load: it would wait for a click while the next hand-off waits for it.
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    QDir().mkpath(files.path("with blank"));
    const QString a = files.path("with blank/a.ZTF"), b = files.path("with blank/b.ztf");
    writeDataFile(a, 1);
    writeDataFile(b, 2);
    ASSERT_EQ(run("gio", {"open", a}), 0) << testutil::readFile(log).constData();
    QLockFile lock(prog.data("TERVO-P.lock"));
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(waitFor([&] { return lock.getLockInfo(&pid, &host, &app) && pid > 0; }));
    const auto kill = qScopeGuard([&] { QProcess::execute("kill", {QString::number(pid)}); });
    ASSERT_TRUE(waitFor([&] { return testutil::readFile(log).contains("This plugin") || QFileInfo(prog.data("WK")).isDir(); }));
    ASSERT_EQ(run("gio", {"open", b}), 0);
    EXPECT_TRUE(waitFor([&] {
        return testutil::readFile(log).contains("hand-off: trend window 2, type 0, interval 1000, 1 file(s): " + b.toUtf8());
    })) << testutil::readFile(log).constData();
    // The file goes once the window has opened.
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("D_Click.ini")); }));
}

namespace {
// The tools of the desktop the registration runs (scripts/deps.sh installs them).
bool desktopToolsInstalled()
{
    return !QStandardPaths::findExecutable("update-mime-database").isEmpty() &&
           !QStandardPaths::findExecutable("update-desktop-database").isEmpty();
}

} // namespace

// The registration writes the user's mimeapps.list as the user left it but for the lines of the
// recorder types: comments, keys written twice and other sections stay. A list linked from a
// folder of its own (settings kept under version control) is written there, and the link stays.
TEST(StartUpProcess, DesktopRegistrationKeepsTheUsersDefaultApplications)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's tools are not installed (scripts/deps.sh installs them)";
    const QByteArray mine = "# chosen by hand\n[Default Applications]\n; editors\ntext/plain=gedit.desktop\n"
                            "text/plain=kate.desktop\napplication/x-tervo-ztf=old.desktop\n\n"
                            "[Added Associations]\n# pictures\nimage/png=eog.desktop;\n";
    QByteArray expected = mine;
    expected.replace("application/x-tervo-ztf=old.desktop\n",
                     "application/x-tervo-ztf=tervo-p.desktop\napplication/x-tervo-wjf=tervo-p.desktop\n"
                     "application/x-tervo-t5w=tervo-p.desktop\napplication/x-tervo-dnd=tervo-p.desktop\n"
                     "application/x-tervo-zta=tervo-p.desktop\napplication/x-tervo-vdb=tervo-p.desktop\n");
    for (const char* link : {"", "../dotfiles/mimeapps.list", "dotfiles"}) {
        SCOPED_TRACE(link);
        testutil::TempDir home, top;
        const QString config = top.path("config"), list = config + "/mimeapps.list";
        QDir().mkpath(config);
        QDir().mkpath(top.path("dotfiles"));
        QString file = list; // where the user's lines are kept
        if (QByteArray(link) == "dotfiles") { // an absolute link
            file = top.path("dotfiles/mimeapps.list");
            ASSERT_TRUE(QFile::link(file, list));
        } else if (*link) {
            file = top.path("dotfiles/mimeapps.list");
            ASSERT_EQ(::symlink(link, list.toLocal8Bit().constData()), 0);
        }
        testutil::writeFile(file, mine);
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("XDG_CONFIG_HOME", config);
        p.setProcessEnvironment(env);
        p.start("bash", {testutil::sourceDir() + "/scripts/install-desktop.sh", testutil::binDir() + "/TERVO-P"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        EXPECT_EQ(testutil::readFile(file), expected);
        EXPECT_EQ(QFileInfo(list).isSymLink(), file != list);
        EXPECT_EQ(QDir(config).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"mimeapps.list"});
        EXPECT_EQ(QDir(top.path("dotfiles")).entryList(QDir::Files | QDir::Hidden), file != list ? QStringList{"mimeapps.list"} : QStringList());
    }
}

namespace {
// Every entry under a folder with its kind, permissions and bytes (or where a link leads).
QStringList treeOf(const QString& top)
{
    QStringList out;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << fi.filePath() + ' ' + QString::number(int(fi.permissions()), 16) + ' ' +
                   (fi.isSymLink() ? "-> " + fi.symLinkTarget()
                                   : fi.isFile() ? QString::fromLatin1(testutil::readFile(fi.filePath()).toHex()) : "dir");
    }
    out.sort();
    return out;
}

// Who runs the registration: the user the tests run as and, where that is the administrator, also
// an unprivileged user (nobody), whose rights are what the bits say and whose `find` cannot list
// a folder without them.
struct Registrant {
    const char* who;
    bool unprivileged;
    bool switched; // runs through setpriv as nobody
};
QList<Registrant> registrants()
{
    if (::geteuid() != 0)
        return {{"the user", true, false}};
    QList<Registrant> out{{"the administrator", false, false}};
    // The unprivileged user must reach the temporary folders.
    bool reached = !QStandardPaths::findExecutable("setpriv").isEmpty();
    for (QDir d(QDir::tempPath()); reached && !d.isRoot(); d.cdUp())
        reached = QFileInfo(d.path()).permissions() & QFile::ExeOther;
    if (reached)
        out.append({"an unprivileged user", true, true});
    return out;
}

constexpr uid_t kNobody = 65534;
// Read and opened by anyone, written by its owner.
const QFile::Permissions kEveryoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                          QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::ExeOther;

// The registration script, a program for it to register and a folder of the tools it runs (all
// of them, or all but one), where any user can read them.
struct RegistrationTools {
    testutil::TempDir dir;
    QString script = dir.path("install-desktop.sh"), program = dir.path("TERVO-P");
    explicit RegistrationTools(const QString& missing = {})
    {
        QFile::setPermissions(dir.path(), kEveryoneReads);
        QFile::copy(testutil::sourceDir() + "/scripts/install-desktop.sh", script);
        testutil::writeFile(program, "");
        QFile::setPermissions(program, kEveryoneReads);
        QDir().mkpath(dir.path("bin"));
        QFile::setPermissions(dir.path("bin"), kEveryoneReads);
        for (const char* tool : {"bash", "realpath", "dirname", "basename", "find", "mkdir", "touch", "python3",
                                 "update-mime-database", "update-desktop-database"}) {
            if (missing == QLatin1String(tool))
                continue;
            // Debian's Python, whatever a user's own PATH puts first.
            const QString at = QByteArray(tool) == "python3" && QFileInfo::exists("/usr/bin/python3")
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStandardPaths::findExecutable(tool);
            QFile::link(at, dir.path("bin/") + tool);
        }
    }
};

// Makes every entry under top (top too) the unprivileged user's.
void giveToNobody(const QString& top)
{
    ASSERT_EQ(::lchown(QFile::encodeName(top).constData(), kNobody, kNobody), 0);
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody), 0);
}

struct Registration {
    int exitCode = -1;
    QString said; // its error output
};
// Runs the registration to its end as `as`, with the tools' folder as its PATH; env adds to (or,
// with an empty value, takes from) the environment.
Registration runRegistration(const RegistrationTools& tools, const Registrant& as, const QMap<QString, QString>& env)
{
    QProcess p;
    auto e = QProcessEnvironment::systemEnvironment();
    e.insert("PATH", tools.dir.path("bin"));
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (it.value().isEmpty())
            e.remove(it.key());
        else
            e.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(e);
    const QStringList args{tools.dir.path("bin/bash"), tools.script, tools.program};
    if (as.switched)
        p.start(QStandardPaths::findExecutable("setpriv"),
                QStringList{"--reuid=" + QString::number(kNobody), "--regid=" + QString::number(kNobody),
                            "--clear-groups"} + args);
    else
        p.start(args[0], args.mid(1));
    Registration r;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.said = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}
} // namespace

// A registration that cannot be made whole says in one line what it could not do and changes
// nothing: a read-only list or folder, a list linked into a folder that is missing or read-only, a
// folder the MIME update writes that is read-only (also met through a link: a link counts by
// what it leads to), a list that can be written but not read, an applications folder that cannot
// be listed (no second line from the tools that look), a missing database tool (named with what
// would not work without it), a home folder that is missing or not a folder (named as HOME).
// The administrator and an unprivileged user alike.
TEST(StartUpProcess, DesktopRegistrationThatCannotBeMadeChangesNothing)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's tools are not installed (scripts/deps.sh installs them)";
    const QFile::Permissions readOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions readOnlyFolder = readOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QFile::Permissions writeOnlyFile = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFile::Permissions writeOnlyFolder = writeOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const struct {
        const char* what;
        const char* link;      // where config/mimeapps.list leads, or a file of its own
        const char* readOnly;  // a file or folder made read-only
        const char* named;     // what the line names
        const char* mime;      // a folder under data/mime made beforehand (the MIME update writes there)
        const char* writeOnly; // a file or folder made write-only (a folder that cannot be listed)
        const char* missing = "";   // a tool that is not installed
        const char* home = "";      // HOME, with no XDG folders set
        const char* mimeLink = "";  // where data/mime leads
    } cases[] = {
        {"read-only list", "", "config/mimeapps.list", "config/mimeapps.list is read-only", "", ""},
        {"link into a missing folder", "../missing/mimeapps.list", "", "missing of", "", ""},
        {"link into a read-only folder", "../locked/mimeapps.list", "locked", "locked is read-only", "", ""},
        {"read-only data folder", "", "data", "data is read-only", "", ""},
        {"read-only applications folder", "", "data/applications", "applications is read-only", "", ""},
        {"read-only mime folder", "", "data/mime", "mime is read-only", "packages", ""},
        {"read-only media folder", "", "data/mime/application", "application is read-only", "application", ""},
        {"list that cannot be read", "", "", "config/mimeapps.list cannot be read", "", "config/mimeapps.list"},
        {"mime folder linked to a read-only folder", "", "locked", "data/mime is read-only", "", "", "", "", "../locked"},
        {"applications folder that cannot be listed", "", "", "data/applications cannot be read", "", "data/applications"},
        {"no MIME database update", "", "", "update-mime-database (package shared-mime-info) is not installed; without "
         "it the desktop would not know .ztf, .wjf, .t5w, .dnd, .zta and .vdb files", "", "", "update-mime-database"},
        {"no desktop database update", "", "", "update-desktop-database (package desktop-file-utils) is not installed; "
         "without it TERVO-P would not be listed among the programs that open recorder files", "", "",
         "update-desktop-database"},
        {"missing home folder", "", "", "the home folder HOME=%1/gone does not exist", "", "", "", "gone"},
        {"home that is a file", "", "", "the home folder HOME=%1/config/mimeapps.list is not a folder", "", "", "",
         "config/mimeapps.list"},
    };
    for (const Registrant& as : registrants()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", run by " + as.who);
            const RegistrationTools tools(QString::fromLatin1(c.missing));
            testutil::TempDir top;
            QDir().mkpath(top.path("config"));
            QDir().mkpath(top.path("data/applications"));
            QDir().mkpath(top.path("locked"));
            if (*c.mime) {
                QDir().mkpath(top.path("data/mime/packages"));
                QDir().mkpath(top.path("data/mime/") + c.mime);
            }
            if (*c.mimeLink) {
                ASSERT_EQ(::symlink(c.mimeLink, top.path("data/mime").toLocal8Bit().constData()), 0);
            }
            if (*c.link)
                ASSERT_EQ(::symlink(c.link, top.path("config/mimeapps.list").toLocal8Bit().constData()), 0);
            else
                testutil::writeFile(top.path("config/mimeapps.list"), "[Default Applications]\ntext/plain=kate.desktop\n");
            if (as.switched)
                giveToNobody(top.path());
            if (*c.readOnly)
                QFile::setPermissions(top.path(c.readOnly),
                                      QFileInfo(top.path(c.readOnly)).isDir() ? readOnlyFolder : readOnlyFile);
            if (*c.writeOnly)
                QFile::setPermissions(top.path(c.writeOnly),
                                      QFileInfo(top.path(c.writeOnly)).isDir() ? writeOnlyFolder : writeOnlyFile);
            const QStringList before = treeOf(top.path());
            QMap<QString, QString> env{{"XDG_DATA_HOME", top.path("data")}, {"XDG_CONFIG_HOME", top.path("config")}};
            if (*c.home)
                env = {{"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", top.path(c.home)}};
            const Registration r = runRegistration(tools, as, env);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.said.count(u'\n'), 1) << r.said.toStdString();
            EXPECT_TRUE(r.said.startsWith("TERVO-P was not registered with the desktop (nothing was changed): "))
                << r.said.toStdString();
            EXPECT_TRUE(r.said.contains(QString::fromUtf8(c.named).replace("%1", top.path()))) << r.said.toStdString();
            EXPECT_EQ(treeOf(top.path()), before);
            for (const char* folder : {"data", "data/applications", "data/mime", "data/mime/application", "locked"})
                QFile::setPermissions(top.path(folder), readOnlyFolder | QFile::WriteOwner);
        }
    }
}

// Another program's desktop entry or MIME package that cannot be read, or a folder of its under
// the applications folder that cannot be listed, does not stand in the way: the desktop's tools
// leave it out, as they do, the registration is made whole (entry, package, both caches, the
// default application) and each is named in one line of warning. The administrator, who can
// read them, registers without a word.
TEST(StartUpProcess, DesktopRegistrationLeavesOutAnotherProgramsUnreadableFiles)
{
    if (!desktopToolsInstalled())
        GTEST_SKIP() << "the desktop's tools are not installed (scripts/deps.sh installs them)";
    const RegistrationTools tools;
    for (const Registrant& as : registrants()) {
        SCOPED_TRACE(as.who);
        testutil::TempDir top;
        const QString entry = top.path("data/applications/other.desktop");
        const QString package = top.path("data/mime/packages/other.xml");
        const QString folder = top.path("data/applications/vendor");
        // What the MIME update never reads (it reads the packages folder's own files): nothing
        // is said of them, readable or not.
        const QString unread = top.path("data/mime/packages/old/other-old.xml");
        const QString unlisted = top.path("data/mime/packages/locked");
        QDir().mkpath(folder);
        QDir().mkpath(top.path("data/mime/packages/old"));
        QDir().mkpath(unlisted);
        QDir().mkpath(top.path("config"));
        testutil::writeFile(entry, "[Desktop Entry]\nType=Application\nName=Other\nExec=other %F\nMimeType=text/x-other;\n");
        testutil::writeFile(folder + "/vendor-tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
        testutil::writeFile(package, "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                                     "shared-mime-info\"><mime-type type=\"text/x-other\"><glob pattern=\"*.oth\"/>"
                                     "</mime-type></mime-info>\n");
        testutil::writeFile(unread, "<?xml");
        if (as.switched)
            giveToNobody(top.path());
        for (const QString& path : {entry, package, folder, unread, unlisted})
            QFile::setPermissions(path, {});
        const Registration r = runRegistration(
            tools, as, {{"XDG_DATA_HOME", top.path("data")}, {"XDG_CONFIG_HOME", top.path("config")}});
        EXPECT_EQ(r.exitCode, 0) << r.said.toStdString();
        QStringList expected;
        if (as.unprivileged)
            expected = QStringList{"file " + package, "file " + entry, "folder " + folder};
        for (QString& line : expected)
            line = "TERVO-P was registered with the desktop; warning: the desktop leaves out another program's " + line +
                   ", which cannot be read";
        QStringList said = r.said.split(u'\n', Qt::SkipEmptyParts);
        said.sort();
        expected.sort();
        EXPECT_EQ(said, expected);
        for (const QString& path : {entry, package, folder, unread, unlisted})
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(testutil::readFile(top.path("data/applications/tervo-p.desktop")).contains("MimeType=application/x-tervo-ztf;"));
        EXPECT_TRUE(testutil::readFile(top.path("data/mime/globs2")).contains(":application/x-tervo-ztf:*.ztf"));
        EXPECT_TRUE(testutil::readFile(top.path("data/applications/mimeinfo.cache")).contains("application/x-tervo-ztf=tervo-p.desktop;"));
        EXPECT_TRUE(testutil::readFile(top.path("config/mimeapps.list")).contains("application/x-tervo-ztf=tervo-p.desktop"));
        EXPECT_EQ(testutil::readFile(entry).left(15), "[Desktop Entry]");
    }
}

// Two file-manager opens close together: both second starts hand over their file and the
// running copy opens both (the later start adds its hand-off after the earlier one).
TEST(StartUpProcess, TwoSecondStartsTenMillisecondsApartBothOpen)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    writeDataFile(files.path("one.ztf"), 1);
    writeDataFile(files.path("two.ztf"), 2);

    QProcess first;
    prog.startLogged(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prog.data("TERVO-P.lock")); }, &first));
    ASSERT_TRUE(waitFor([&] { return logOf(first).contains("This plugin") || QFileInfo(prog.data("WK/GName.ini")).exists(); }, &first));
    QThread::msleep(500); // the running copy's window is up

    QProcess a, b;
    prog.setUp(a, {files.path("one.ztf")});
    prog.setUp(b, {files.path("two.ztf")});
    a.start();
    QThread::msleep(10);
    b.start();
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    for (const char* name : {"one.ztf", "two.ztf"}) {
        const QByteArray path = files.path(name).toUtf8();
        EXPECT_TRUE(waitFor([&] {
            return logOf(first).contains(", 1 file(s): " + path);
        }, &first)) << name << "\n" << logOf(first).constData();
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(first);
}

// Two starts at the same moment, each with its own file, again and again: the one that wins the
// lock opens its own file in trend window 1, the one that loses hands its file over, and the
// winner opens that one in a window of its own.
TEST(StartUpProcess, TwoStartsAtOnceEachGetTheirOwnFile)
{
    testutil::TempDir files;
    writeDataFile(files.path("one.ztf"), 1);
    writeDataFile(files.path("two.ztf"), 2);
    const QByteArray names[2] = {files.path("one.ztf").toUtf8(), files.path("two.ztf").toUtf8()};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Program prog;
        QDir().mkpath(prog.data("WK"));
        testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
        QProcess starts[2];
        for (int i = 0; i < 2; ++i) {
            prog.setUp(starts[i], {QString::fromUtf8(names[i])});
            starts[i].setProcessChannelMode(QProcess::MergedChannels);
        }
        starts[0].start();
        starts[1].start();
        ASSERT_TRUE(starts[0].waitForStarted() && starts[1].waitForStarted());
        // The one that loses ends by itself.
        int winner = -1;
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 2; ++i)
                if (starts[i].waitForFinished(20) || starts[i].state() == QProcess::NotRunning)
                    winner = 1 - i;
            return winner >= 0;
        }));
        QProcess& w = starts[winner];
        EXPECT_EQ(starts[1 - winner].exitCode(), 0);
        // Each window takes the files meant for it.
        const QByteArray own = "pending taken: trend window 1, \"ZTF\", 1 file(s): " + names[winner];
        const QByteArray other = "pending taken: trend window 2, \"ZTF\", 1 file(s): " + names[1 - winner];
        EXPECT_TRUE(waitFor([&] { return logOf(w).contains(own) && logOf(w).contains(other); }, &w))
            << logOf(w).constData();
        stop(w);
    }
}

// Two and three starts at the same moment, each with its own good file, a few milliseconds
// apart or none, in a fresh data folder and in one used before: the copy that wins the lock opens
// every file, each in a window of its own and each "verified" (a load asked for while another
// runs waits for it), and the others end by themselves.
TEST(StartUpProcess, StartsAtTheSameMomentOpenEveryFileVerified)
{
    testutil::TempDir files;
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        names << files.path(QStringLiteral("plant%1.ztf").arg(i + 1));
        ASSERT_TRUE(gen::writeZtf(names.last(), gen::plantPlan(6, 5000, {}, QStringLiteral("REC%1").arg(i + 1))));
    }
    Program used;
    QDir().mkpath(used.data("WK"));
    testutil::writeFile(used.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    for (int round = 0; round < 4; ++round) {
        const int copies = 2 + round % 2;
        const int apartMs = round * 30; // 0 to 90
        SCOPED_TRACE(QStringLiteral("round %1: %2 starts %3 ms apart").arg(round).arg(copies).arg(apartMs).toStdString());
        Program fresh;
        const Program& prog = round < 2 ? fresh : used;
        QDir().mkpath(prog.data("WK"));
        testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
        QProcess starts[3];
        for (int i = 0; i < copies; ++i) {
            prog.setUp(starts[i], {names[i]});
            auto env = starts[i].processEnvironment();
            env.insert("QT_LOGGING_RULES", "tervo.handoff.info=true;tervo.loads.info=true");
            starts[i].setProcessEnvironment(env);
            starts[i].setProcessChannelMode(QProcess::MergedChannels);
            logOf(starts[i]).clear(); // another round's process had this address
        }
        for (int i = 0; i < copies; ++i) {
            starts[i].start();
            if (apartMs > 0)
                QThread::msleep(apartMs);
        }
        for (int i = 0; i < copies; ++i)
            ASSERT_TRUE(starts[i].waitForStarted());
        // All but one end by themselves.
        int winner = -1;
        ASSERT_TRUE(waitFor([&] {
            int running = 0;
            for (int i = 0; i < copies; ++i)
                if (!starts[i].waitForFinished(10) && starts[i].state() != QProcess::NotRunning) {
                    ++running;
                    winner = i;
                }
            return running == 1;
        }));
        for (int i = 0; i < copies; ++i)
            if (i != winner) {
                EXPECT_EQ(starts[i].exitCode(), 0) << starts[i].readAll().constData();
            }
        QProcess& w = starts[winner];
        // Each file in a window of its own, verified.
        EXPECT_TRUE(waitFor([&] {
            for (int i = 0; i < copies; ++i)
                if (!logOf(w).contains(": " + names[i].toUtf8() + ": verified"))
                    return false;
            return true;
        }, &w)) << logOf(w).constData();
        const QByteArray log = logOf(w);
        for (const char* wrong : {"damaged", "not loaded", "refused", "cancelled"})
            EXPECT_FALSE(log.contains(wrong)) << wrong << "\n" << log.constData();
        QList<QByteArray> windows;
        for (const QByteArray& line : log.split('\n'))
            if (line.contains(": verified"))
                windows << line.left(line.indexOf(':', line.indexOf("trend window")));
        EXPECT_EQ(windows.size(), copies) << log.constData();
        EXPECT_EQ(QSet<QByteArray>(windows.begin(), windows.end()).size(), copies) << log.constData();
        stop(w);
    }
}

// Ten starts at once while the running copy loads its own file and gets nowhere near its
// hand-off poll (held still here, as a machine too busy to let it run): each adds its file to
// the hand-off file and ends without a word. Once the copy goes on it takes them all and, after
// its load, opens each file once, in a trend window of its own while one is free: window 1 holds
// its own file, so nine open and the tenth is told that no trend window is free.
TEST(StartUpProcess, TenStartsDuringALoadAreTakenAndEachOpensOnce)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    const QString big = files.path("big.ztf");
    ASSERT_TRUE(gen::writeZtf(big, gen::plantPlan(4, 20000)));
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        names << files.path(QStringLiteral("f%1.ztf").arg(i));
        writeDataFile(names.last(), i);
    }
    QProcess first;
    prog.setUp(first, {big});
    first.setProcessChannelMode(QProcess::MergedChannels);
    logOf(first).clear(); // an earlier test's process may have had this address
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    const auto end = qScopeGuard([&] {
        ::kill(pid_t(first.processId()), SIGCONT);
        stop(first);
    });
    ASSERT_TRUE(waitFor([&] { return logOf(first).contains("pending taken: trend window 1, \"ZTF\", 1 file(s): " + big.toUtf8()); },
                        &first))
        << logOf(first).constData();
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    QProcess starts[10];
    for (int i = 0; i < 10; ++i) {
        prog.setUp(starts[i], {names[i]});
        starts[i].setProcessChannelMode(QProcess::MergedChannels);
        starts[i].start();
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(starts[i].waitForFinished(60000)) << i;
        EXPECT_EQ(starts[i].exitCode(), 0) << i;
        const QByteArray said = starts[i].readAll();
        EXPECT_FALSE(said.contains("did not take")) << i << ": " << said.constData();
    }
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
    const QRegularExpression opened(R"(pending taken: trend window (\d+), "ZTF", 1 file\(s\): (\S+))");
    const QRegularExpression refused(R"(hand-off refused: no free trend window: (\S+))");
    QMap<QString, int> times; // file -> how often it was opened or refused
    QSet<int> windows;
    auto readLog = [&] {
        times.clear();
        windows.clear();
        for (const QByteArray& line : logOf(first).split('\n')) {
            const QString l = QString::fromUtf8(line);
            if (const auto m = opened.match(l); m.hasMatch() && m.captured(2) != big) {
                ++times[m.captured(2)];
                windows << m.captured(1).toInt();
            } else if (const auto r = refused.match(l); r.hasMatch()) {
                ++times[r.captured(1)];
            }
        }
        return times.size() == names.size();
    };
    EXPECT_TRUE(waitFor(readLog, &first)) << logOf(first).constData();
    for (const QString& n : names)
        EXPECT_EQ(times.value(n), 1) << qPrintable(n) << "\n" << logOf(first).constData();
    EXPECT_EQ(windows, (QSet<int>{2, 3, 4, 5, 6, 7, 8, 9, 10})) << logOf(first).constData();
    EXPECT_EQ(logOf(first).count("hand-off refused: no free trend window"), 1) << logOf(first).constData();
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A second start whose files the command line's rules leave out still hands them over: the
// running copy names each with its reason (a damaged file, the audit files after the first
// one), and a CSV file handed over alone opens in a trend window.
TEST(StartUpProcess, ASecondStartLeavesNoFileUnsaid)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    testutil::writeFile(files.path("bad.ztf"), "not a recorder file");
    const QByteArray audit = gen::buildZtf(gen::ztaPlan(gen::Layout::N3V));
    testutil::writeFile(files.path("x.ZTA"), audit);
    testutil::writeFile(files.path("y.ZTA"), audit);
    testutil::writeFile(files.path("c.csv"), "Date,Time,CH1\r\n2024/01/01,00:00:00,1.0\r\n2024/01/01,00:00:01,2.0\r\n");

    QProcess first;
    prog.startLogged(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prog.data("TERVO-P.lock")); }, &first));

    EXPECT_EQ(prog.runToEnd({files.path("bad.ztf")}), 0);
    EXPECT_TRUE(waitFor([&] {
        return logOf(first).contains("hand-off: not opened (text 1983): " + files.path("bad.ztf").toUtf8());
    }, &first)) << logOf(first).constData();
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("D_Click.ini")); }, &first));

    EXPECT_EQ(prog.runToEnd({files.path("x.ZTA"), files.path("y.ZTA")}), 0);
    EXPECT_TRUE(waitFor([&] {
        return logOf(first).contains("hand-off: not opened (text 3044): " + files.path("y.ZTA").toUtf8());
    }, &first)) << logOf(first).constData();
    EXPECT_FALSE(logOf(first).contains("not opened (text 3044): " + files.path("x.ZTA").toUtf8()));
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(prog.data("D_Click.ini")); }, &first));
    EXPECT_EQ(prog.runToEnd({files.path("c.csv")}), 0);
    EXPECT_TRUE(waitFor([&] {
        return logOf(first).contains("type 5, interval 0, 1 file(s): " + files.path("c.csv").toUtf8());
    }, &first)) << logOf(first).constData();

    EXPECT_EQ(first.state(), QProcess::Running);
    stop(first);
}

// A file-manager open of a file whose name is not UTF-8 (written on another system): the second
// start hands it over through a link named in readable text, and the running copy opens it. The
// name reads in the session's code page first: the program runs in an English session (C.UTF-8),
// where "\xC4rger.ztf" is "Ärger.ztf" (CP1252), not "ﾄrger.ztf" (CP932).
TEST(StartUpProcess, ANameThatIsNotUtf8IsHandedOverAndOpens)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    writeDataFile(files.path("plain.ztf"), 3);
    const QByteArray raw = QFile::encodeName(files.path()) + "/\xC4rger.ztf";
    ASSERT_EQ(::rename(QFile::encodeName(files.path("plain.ztf")).constData(), raw.constData()), 0);
    const QString readable = QStringLiteral("Ärger.ztf");

    QProcess first;
    prog.startLogged(first);
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(prog.data("TERVO-P.lock")); }, &first));
    // The shell passes the name's bytes as they are, named from the file's folder.
    QProcess second;
    prog.setUp(second, {"-c", "exec \"$0\" \"$(printf '\\304rger.ztf')\"", testutil::binDir() + "/TERVO-P"},
               files.path());
    second.setProgram("/bin/sh");
    second.start();
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    const QRegularExpression taken(R"(hand-off: trend window 1, type 0, interval 1000, 1 file\(s\): (\S+/names/\S+/)" +
                                   QRegularExpression::escape(readable) + ")");
    QRegularExpressionMatch m;
    ASSERT_TRUE(waitFor([&] {
        m = taken.match(QString::fromUtf8(logOf(first)));
        return m.hasMatch();
    }, &first)) << logOf(first).constData();
    EXPECT_TRUE(m.captured(1).startsWith(prog.data("names/")));
    EXPECT_EQ(QFileInfo(m.captured(1)).symLinkTarget(), QFile::decodeName(raw));
    EXPECT_TRUE(QFileInfo(m.captured(1)).isFile()); // the link reaches the file
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(first);
    std::remove(raw.constData());
}

// A copy froze during its load, file-manager opens handed it files whose names are not UTF-8
// (bytes FF and FE), and it was killed: their hand-off names the user's files by their bytes.
// The next start comes more than a minute later, when the links made for those names are old
// enough to be removed: it opens each file, and names none as missing.
TEST(StartUpProcess, NamesThatAreNotUtf8HandedToACopyKilledDuringItsLoadOpenAMinuteLater)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    const QString big = files.path("big.ztf");
    ASSERT_TRUE(gen::writeZtf(big, gen::plantPlan(4, 20000)));
    const struct {
        const char* octal; // as the shell's printf writes the name
        QByteArray name;
        QString readable; // in an English session (CP1252)
    } names[] = {{"\\377ff.ztf", "\xFF" "ff.ztf", QStringLiteral("\u00FFff.ztf")},
                 {"fe\\376.ztf", "fe\xFE.ztf", QStringLiteral("fe\u00FE.ztf")}};
    const auto raw = [&](const QByteArray& name) { return QFile::encodeName(files.path()) + '/' + name; };
    // A name that does not read as UTF-8 is beyond the folder's own clean-up.
    const auto removeRaw = qScopeGuard([&] {
        for (const auto& n : names)
            std::remove(raw(n.name).constData());
    });
    for (int i = 0; i < 2; ++i) {
        writeDataFile(files.path("plain.ztf"), i);
        ASSERT_EQ(::rename(QFile::encodeName(files.path("plain.ztf")).constData(), raw(names[i].name).constData()), 0);
    }
    QProcess first;
    prog.setUp(first, {big});
    first.setProcessChannelMode(QProcess::MergedChannels);
    logOf(first).clear();
    first.start();
    ASSERT_TRUE(first.waitForStarted());
    const auto end = qScopeGuard([&] { stop(first); });
    ASSERT_TRUE(waitFor([&] { return logOf(first).contains("pending taken: trend window 1, \"ZTF\", 1 file(s): " + big.toUtf8()); },
                        &first))
        << logOf(first).constData();
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    for (const auto& n : names) {
        QProcess second;
        prog.setUp(second, {"-c", QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(QLatin1String(n.octal)),
                            testutil::binDir() + "/TERVO-P"},
                   files.path());
        second.setProgram("/bin/sh");
        second.start();
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGKILL), 0);
    first.waitForFinished(30000);
    const QByteArray kept = testutil::readFile(prog.data("D_Click.ini"));
    for (const auto& n : names)
        EXPECT_TRUE(kept.contains("NAME=" + raw(n.name) + "\r\n")) << kept.constData();

    // More than a minute later.
    ASSERT_NO_FATAL_FAILURE(makeOlder(prog, 70));
    QProcess next;
    prog.startLogged(next);
    logOf(next).clear();
    ASSERT_TRUE(next.waitForStarted());
    const auto endNext = qScopeGuard([&] { stop(next); });
    for (const auto& n : names) {
        const QRegularExpression taken(R"(pending taken: trend window \d+, "ZTF", 1 file\(s\): (\S+/names/\S+/)" +
                                       QRegularExpression::escape(n.readable) + ")");
        QRegularExpressionMatch m;
        EXPECT_TRUE(waitFor([&] {
            m = taken.match(QString::fromUtf8(logOf(next)));
            return m.hasMatch();
        }, &next)) << qPrintable(n.readable) << "\n" << logOf(next).constData();
        char target[4096] = {};
        const ssize_t length = ::readlink(QFile::encodeName(m.captured(1)).constData(), target, sizeof target);
        EXPECT_EQ(QByteArray(target, int(std::max<ssize_t>(length, 0))), raw(n.name));
    }
    EXPECT_FALSE(logOf(next).contains("not opened")) << logOf(next).constData();
    EXPECT_FALSE(QFileInfo::exists(prog.data("D_Click.ini")));
    EXPECT_EQ(next.state(), QProcess::Running);
}

// Names a line does not hold as they are, or whose blanks at the end a reader would trim: second
// starts hand files so named to a copy that froze and was killed, and a hand-off file an
// earlier build left names a file by the link it made for a line break in its name. The next
// start comes more than a minute later, when those links are old enough to be removed, and is
// given a file whose name ends in a blank itself: it opens every file, and names none as missing.
TEST(StartUpProcess, KeptNamesWithLineBreaksOrBlankEndsOpenAMinuteLater)
{
    Program prog;
    QDir().mkpath(prog.data("WK"));
    testutil::writeFile(prog.data("WK/MsgShow.ini"), "MsgShow=1\r\n");
    testutil::TempDir files;
    const QStringList handed{files.path("two\nlines.ztf"), files.path("cr\rhere.ztf"), files.path("blank end.ztf ")};
    const QString older = files.path("old\nbreak.ztf"), own = files.path("own end.ztf  ");
    int second = 0;
    for (const QString& name : handed + QStringList{older, own})
        writeDataFile(name, second++);
    {
        QLockFile frozen(prog.data("TERVO-P.lock")); // the copy that froze and was killed
        ASSERT_TRUE(frozen.tryLock(0));
        for (const QString& name : handed)
            EXPECT_EQ(prog.runToEnd({name}), 0);
    }
    const QByteArray kept = testutil::readFile(prog.data("D_Click.ini"));
    for (const QString& name : handed) {
        QByteArray quoted = name.toUtf8();
        quoted.replace('\n', "\\n").replace('\r', "\\r");
        EXPECT_TRUE(kept.contains("\r\nNAME=\"" + quoted + "\"\r\n")) << kept.constData();
    }
    EXPECT_FALSE(kept.contains("names/")) << kept.constData();
    // As an earlier build kept the file: by the link it made for the name, in the text it wrote.
    const QString link = platform::OpenableFileName(QFile::encodeName(older), prog.data("names/"));
    ASSERT_TRUE(link.startsWith(prog.data("names/"))) << qPrintable(link);
    testutil::writeFile(prog.data("D_Click.ini"),
                        kept + "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + link.toUtf8() +
                            "\r\nSTART=0\r\nSTARTMSEC=0\r\n");

    // More than a minute later.
    ASSERT_NO_FATAL_FAILURE(makeOlder(prog, 70));
    QProcess next;
    prog.setUp(next, {own});
    QProcessEnvironment env = next.processEnvironment();
    env.insert("QT_LOGGING_RULES", "tervo.handoff.info=true\ntervo.loads.info=true");
    next.setProcessEnvironment(env);
    next.setProcessChannelMode(QProcess::MergedChannels);
    logOf(next).clear();
    next.start();
    ASSERT_TRUE(next.waitForStarted());
    const auto end = qScopeGuard([&] { stop(next); });
    // Each load verified its files: those reached through a link of the program's, named by
    // the line break read as "_", lead to the user's files.
    const auto loaded = [&](const QString& shown) {
        const QRegularExpression verified(R"re(tervo.loads: trend window \d+: ([^\n]*))re" +
                                          QRegularExpression::escape(shown) + QStringLiteral(": verified"));
        QRegularExpressionMatch m;
        EXPECT_TRUE(waitFor([&] {
            m = verified.match(QString::fromUtf8(logOf(next)));
            return m.hasMatch();
        }, &next)) << qPrintable(shown) << "\n" << logOf(next).constData();
        return m.captured(1) + shown;
    };
    EXPECT_EQ(loaded(own), own);
    EXPECT_EQ(loaded(handed[2]), handed[2]);
    const QString shown[] = {QStringLiteral("two_lines.ztf"), QStringLiteral("cr_here.ztf"), QStringLiteral("old_break.ztf")};
    const QString users[] = {handed[0], handed[1], older};
    for (int i = 0; i < 3; ++i) {
        const QString link = loaded(shown[i]);
        EXPECT_TRUE(link.startsWith(prog.data("names/"))) << qPrintable(link);
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), users[i]);
    }
    EXPECT_FALSE(logOf(next).contains("not opened")) << logOf(next).constData();
    EXPECT_FALSE(QFileInfo::exists(prog.data("D_Click.ini")));
    EXPECT_EQ(next.state(), QProcess::Running);
}

// The FTP library and the many libraries it brings are opened when a transfer first needs them:
// a start that opens a data file and draws its trend has none of them mapped.
TEST(StartUpProcess, TheFirstTrendIsDrawnWithoutTheFtpLibrary)
{
    Program prog;
    const QString file = prog.home.path("plant.ztf");
    ASSERT_TRUE(gen::writeZtf(file, gen::plantPlan(3, 400)));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ::fcntl(fds[1], F_SETFD, 0); // the program keeps the writing end
    QProcess p;
    prog.setUp(p, {file});
    auto env = p.processEnvironment();
    env.insert("TERVO_TREND_DRAWN_FD", QString::number(fds[1]));
    p.setProcessEnvironment(env);
    p.start();
    ::close(fds[1]);
    const auto closeRead = qScopeGuard([&] { ::close(fds[0]); });
    ASSERT_TRUE(p.waitForStarted(30000));
    const auto end = qScopeGuard([&] { stop(p); });
    pollfd pf{fds[0], POLLIN, 0};
    ASSERT_EQ(::poll(&pf, 1, 60000), 1) << "no drawn trend within 60 s";
    char line[256] = {};
    ASSERT_GT(::read(fds[0], line, sizeof line - 1), 0);
    EXPECT_TRUE(QByteArray(line).startsWith("trend window 1 drawn: 3 channels, 400 records")) << line;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Widgets")) << "not the program's own map";
    EXPECT_FALSE(mapped.contains("libcurl"));
}
