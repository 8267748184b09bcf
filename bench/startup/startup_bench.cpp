// From the command line to the drawn trend: `TERVO-P data.ztf` on a 10-channel x 360,000-record
// ZTF file under a window manager (its own Xvfb and openbox), timed from the spawn to the moment
// trend window 1 has painted the file's data (the program says so through TERVO_TREND_DRAWN_FD,
// README "Window pictures"). Every run starts afresh: its own settings and data folders and
// working folder. The floor is bench_startup_bare, a plain Qt program that reads the same file,
// decodes every sample, reduces it to a minimum and a maximum a pixel column and paints the
// columns in a top-level window of trend window 1's size, timed from its spawn to its first paint. The
// two run in turns, BENCH_ROUNDS (7) rounds, the first of each a warm-up left out. Aim: the
// program within 2.5 times the floor.
#include "bench/common/benchprogram.h"
#include "bench/common/benchsupport.h"
#include "recorder/decoder/recordermask.h"
#include "tests/gen/ztfgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Trend window 1 at the first start on a 1600 x 1000 screen.
constexpr int kWindowWidth = 800, kWindowHeight = 560;
constexpr int kChannels = 10, kRecords = 360000;

struct Spawned {
    pid_t pid = -1;
    int readFd = -1; // the reading end of the pipe the child writes its line to
};

// Starts `argv` with the environment changed by `set` (NAME=value), in `cwd`, its output to
// `log`; the writing end of a fresh pipe stays open in the child under TERVO_TREND_DRAWN_FD
// (or as the number Xvfb's -displayfd takes, through `fdArg`).
std::optional<Spawned> spawn(const QStringList& argv, const QStringList& set, const QString& cwd, const QString& log,
                             int fdArg = -1)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    ::fcntl(fds[1], F_SETFD, 0); // the child keeps the writing end
    QStringList args = argv;
    if (fdArg >= 0)
        args[fdArg] = QString::number(fds[1]);
    QStringList env;
    for (char** e = environ; *e; ++e) {
        const QString item = QString::fromLocal8Bit(*e);
        const QString name = item.section(QLatin1Char('='), 0, 0);
        if (std::none_of(set.begin(), set.end(), [&](const QString& s) { return s.section(QLatin1Char('='), 0, 0) == name; }))
            env << item;
    }
    env << set << QStringLiteral("TERVO_TREND_DRAWN_FD=%1").arg(fds[1]);
    std::vector<QByteArray> argBytes, envBytes;
    for (const QString& s : args)
        argBytes.push_back(QFile::encodeName(s));
    for (const QString& s : env)
        envBytes.push_back(s.toLocal8Bit());
    std::vector<char*> argp, envp;
    for (QByteArray& b : argBytes)
        argp.push_back(b.data());
    argp.push_back(nullptr);
    for (QByteArray& b : envBytes)
        envp.push_back(b.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray logName = QFile::encodeName(log), cwdName = QFile::encodeName(cwd);
    posix_spawn_file_actions_addopen(&actions, 1, logName.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!cwd.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, cwdName.constData());
    Spawned s;
    const int rc = posix_spawn(&s.pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    s.readFd = fds[0];
    return s;
}

// The child's line, or nothing when it has not come within `timeoutMs` (or the child closed
// the pipe without one).
std::optional<std::string> readLine(int fd, int timeoutMs)
{
    std::string line;
    const auto t0 = BenchClock::now();
    while (line.find('\n') == std::string::npos) {
        const int left = timeoutMs - int(msSince(t0));
        if (left <= 0)
            return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        char buf[256];
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got <= 0)
            return std::nullopt;
        line.append(buf, size_t(got));
    }
    return line.substr(0, line.find('\n'));
}

void stop(Spawned& s)
{
    if (s.pid > 0) {
        ::kill(s.pid, SIGTERM);
        int status = 0;
        const auto t0 = BenchClock::now();
        while (::waitpid(s.pid, &status, WNOHANG) == 0) {
            if (msSince(t0) > 3000) {
                ::kill(s.pid, SIGKILL);
                ::waitpid(s.pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        s.pid = -1;
    }
    if (s.readFd >= 0)
        ::close(s.readFd);
    s.readFd = -1;
}

struct Figures {
    std::vector<double> ms;
    double med() const { return median(ms); }
    double lo() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double hi() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        std::printf("command line -> drawn trend: skipped (%s not installed)\n",
                    xvfb.isEmpty() ? "Xvfb" : "openbox");
        return 0;
    }
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const QString program = QDir::cleanPath(bin + QStringLiteral("/TERVO-P"));
    const QString bare = QDir::cleanPath(bin + QStringLiteral("/benchtools/bench_startup_bare"));
    for (const QString& p : {program, bare})
        if (!QFileInfo(p).isExecutable()) {
            std::printf("command line -> drawn trend: %s is not built\n", qPrintable(p));
            return 1;
        }
    const int rounds = std::max(2, qEnvironmentVariableIntValue("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 7);

    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("data.ztf"));
    if (!gen::writeZtf(file, benchSinePlan(kChannels, kRecords, 1))) {
        std::printf("cannot write %s\n", qPrintable(file));
        return 1;
    }
    const QString log = tmp.filePath(QStringLiteral("children.log"));

    // A display of its own: Xvfb picks a free number and says which.
    std::optional<Spawned> x = spawn({xvfb, QStringLiteral("-displayfd"), QString(), QStringLiteral("-screen"),
                                      QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                      QStringLiteral("tcp")},
                                     {}, QString(), log, 2);
    const std::optional<std::string> number = x ? readLine(x->readFd, 10000) : std::nullopt;
    if (!number) {
        std::printf("command line -> drawn trend: Xvfb did not start\n");
        if (x)
            stop(*x);
        return 1;
    }
    const QString display = QStringLiteral("DISPLAY=:%1").arg(QString::fromStdString(*number));
    std::optional<Spawned> wm = spawn({openbox}, {display}, QString(), log);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // openbox takes the screen

    Figures own, floor;
    QString ownLine;
    int failed = 0;
    const QString mask = QString::number(RecorderMask::MaskMultiplier());
    for (int r = 0; r < rounds && failed < 3; ++r)
        for (int which = 0; which < 2; ++which) {
            const QString run = tmp.filePath(QStringLiteral("run%1-%2").arg(r).arg(which));
            QDir().mkpath(run + QStringLiteral("/work"));
            const QStringList set = {display, QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                     QStringLiteral("XDG_CONFIG_HOME=") + run + QStringLiteral("/config"),
                                     QStringLiteral("XDG_DATA_HOME=") + run + QStringLiteral("/data")};
            const QStringList args = which == 0 ? QStringList{program, file}
                                                : QStringList{bare, file, QString::number(kWindowWidth),
                                                              QString::number(kWindowHeight), mask};
            const auto t0 = BenchClock::now();
            std::optional<Spawned> child = spawn(args, set, run + QStringLiteral("/work"), log);
            const std::optional<std::string> line = child ? readLine(child->readFd, 60000) : std::nullopt;
            const double ms = msSince(t0);
            if (child)
                stop(*child);
            if (!line) {
                std::printf("  %s: no drawn trend within 60 s (see the children's output below)\n",
                            which == 0 ? "TERVO-P" : "bare program");
                ++failed;
                continue;
            }
            if (which == 0)
                ownLine = QString::fromStdString(*line);
            if (r > 0)
                (which == 0 ? own : floor).ms.push_back(ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    if (wm)
        stop(*wm);
    stop(*x);
    if (failed > 0 || own.ms.empty() || floor.ms.empty()) {
        QFile l(log);
        if (l.open(QIODevice::ReadOnly))
            std::printf("%s\n", l.readAll().right(4000).constData());
        return 1;
    }
    const double ratio = own.med() / floor.med();
    std::printf("command line -> drawn trend, %d x %d ZTF file (%.1f MB) under Xvfb and openbox, %d rounds each after a "
                "warm-up, alternating\n",
                kChannels, kRecords, double(QFileInfo(file).size()) / 1e6, int(own.ms.size()));
    std::printf("  TERVO-P <file>: %.0f ms median (%.0f .. %.0f); %s\n", own.med(), own.lo(), own.hi(), qPrintable(ownLine));
    std::printf("  floor: a bare Qt program reading, decoding and painting the same file in an %d x %d window: %.0f ms "
                "median (%.0f .. %.0f)\n",
                kWindowWidth, kWindowHeight, floor.med(), floor.lo(), floor.hi());
    std::printf("  %.2fx the floor (aim <= 2.5x); machine load %s\n", ratio, qPrintable(benchMachineLoad()));
    return 0;
}
