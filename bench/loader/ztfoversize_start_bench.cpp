// Peak memory of a start with a file the load refuses from its header: `TERVO-P big.ztf` on a
// 525 MB masked data file (sparse) whose header goes past the value limit, against a start with
// no file. The file is small enough for the start-up's read-ahead, which must read its header
// and no more; the start ends with the limit message up and the trend window empty. Each start
// runs offscreen with fresh data and settings folders and is measured once it is idle (the
// message waits for the user, or the main window for a command): the process's peak resident
// size (VmHWM). BENCH_ROUNDS (3) starts of each, the medians printed. Aim: the refused file no
// more than 60 MB above the start with no file. A file of 600 MB (past what is read ahead at all)
// is measured the same way for comparison.
#include "bench/common/benchsupport.h"

#include "recorder/loaders/ztfloader.h"
#include "recorder/ztf/ztflayout.h"
#include "tests/gen/ztfgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int64_t kAimMb = 60;

// A figure of /proc/<pid>/status in kB; -1 when it cannot be read.
long statusKb(qint64 pid, const char* key)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// User and system clock ticks the process has used so far; -1 when gone.
long long cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// One start of `program` with `args`: its peak resident size in MB once its output has shown
// `ready` and it has used no processor time for a second; nullopt when that never came.
std::optional<double> peakOfStart(const QString& program, const QStringList& args, const QByteArray& ready)
{
    QTemporaryDir data, config, runtime;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tervo.handoff.info=true;tervo.loads.info=true"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return std::nullopt;
    const qint64 pid = p.processId();
    QByteArray out;
    const BenchClock::time_point t0 = BenchClock::now();
    std::optional<double> peak;
    long long ticks = -1;
    int still = 0;
    while (secondsSince(t0) < 60 && p.state() == QProcess::Running) {
        p.waitForReadyRead(250);
        out += p.readAll();
        if (!out.contains(ready))
            continue;
        const long long now = cpuTicks(pid);
        still = now == ticks ? still + 1 : 0;
        ticks = now;
        if (still >= 4) { // a second without work
            const long kb = statusKb(pid, "VmHWM");
            if (kb > 0)
                peak = kb / 1024.0;
            break;
        }
    }
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    if (!peak)
        std::fprintf(stderr, "no idle start (%s): %s\n", ready.constData(), out.right(2000).constData());
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../TERVO-P"));
    if (!QFileInfo(program).isExecutable()) {
        std::printf("start with a refused file: %s is not built\n", qPrintable(program));
        return 1;
    }
    const int rounds = std::max(1, qEnvironmentVariableIntValue("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3);
    QTemporaryDir tmp;
    struct File {
        const char* name;
        int64_t bytes;
        QString path;
    } files[] = {{"525 MB past the value limit", 525'000'000, tmp.filePath(QStringLiteral("big525.ztf"))},
                 {"600 MB past the limits", 600'000'000, tmp.filePath(QStringLiteral("big600.ztf"))}};
    // Fewer records than the record limit in 525 MB, and more values than the value limit.
    constexpr int kChannels = 40;
    for (File& f : files) {
        int64_t records = gen::sparseZtfRecords(f.bytes, kChannels);
        if (!gen::writeSparseZtf(f.path, records, kChannels))
            records = 0;
        const bool valuesOnly = &f == &files[0];
        if (records <= 0 || (valuesOnly && records >= recorder::kMaxLoadRecords) ||
            records * kChannels <= recorder::kMaxLoadValues) {
            std::printf("cannot write %s (%lld records)\n", f.name, static_cast<long long>(records));
            return 1;
        }
    }
    std::printf("machine load %s; %d start(s) each, offscreen, peak resident size (VmHWM)\n",
                qPrintable(benchMachineLoad()), rounds);
    std::vector<double> none;
    std::vector<std::vector<double>> refused(std::size(files));
    for (int r = 0; r < rounds; ++r) {
        if (auto mb = peakOfStart(program, {}, "start-up: pending"))
            none.push_back(*mb);
        for (size_t i = 0; i < std::size(files); ++i)
            // The limit message waits for the user inside the load, so the load's own answer
            // comes only after it: the start is measured once window 1 has taken the file and
            // the process has come to rest.
            if (auto mb = peakOfStart(program, {files[i].path}, "pending taken: trend window 1"))
                refused[i].push_back(*mb);
    }
    if (none.empty()) {
        std::printf("no start without a file came to rest\n");
        return 1;
    }
    const double base = median(none);
    std::printf("%-32s %10.1f MB\n", "start with no file", base);
    for (size_t i = 0; i < std::size(files); ++i) {
        if (refused[i].empty()) {
            std::printf("%-32s  no start came to rest\n", files[i].name);
            continue;
        }
        const double mb = median(refused[i]);
        const double above = mb - base;
        std::printf("%-32s %10.1f MB  (%+.1f MB)%s\n", files[i].name, mb, above,
                    i == 0 ? (above <= kAimMb ? "  aim met" : "  AIM MISSED") : "");
    }
    std::printf("aim: a start with the refused 525 MB file no more than %lld MB above one with no file\n",
                static_cast<long long>(kAimMb));
    return 0;
}
