// ZTF loader figures, from generated files through the loader's own path into a record store:
// (a) one N3V file of 10 channels x 360,000 records (3.6 million values);
// (b) seven instruments of 56 channels joined to the 372-column cap, 9,700 records each;
// (c) a year-long gap between two files, refused before the grid grows.
// Prints wall time per stage, the peak memory of the load and the longest gap between two
// cancel polls. Aims: (a) and (b) under 1.5 s and 250 MB, gaps under 100 ms.
#include "bench/common/benchsupport.h"

#include "recorder/loaders/ztfloader.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/ztfloadhost.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

using namespace recorder;
using Clock = BenchClock;

namespace {

// The test window with the gaps between polls measured.
struct TimedWindow : FakeZtfWindow {
    Clock::time_point last = Clock::now();
    double longestGap = 0;
    int polls = 0;
    bool PollLoadCancel() override
    {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
        ++polls;
        QCoreApplication::processEvents();
        return false;
    }
};

gen::ZtfPlan plan(const QString& instrument, int channels, int records, etc::RecorderSeconds start)
{
    gen::ZtfPlan s;
    s.layout = gen::Layout::N3V;
    s.start = start;
    s.interval = 10;
    s.instrumentName = instrument;
    for (int c = 0; c < channels; ++c)
        s.addChannel(c % 2 ? gen::ChannelPlan::word(QStringLiteral("W%1").arg(c), QStringLiteral("kPa"), 2)
                           : gen::ChannelPlan::fixed(QStringLiteral("F%1").arg(c), QStringLiteral("degC"), 1));
    const auto chs = s.channels;
    s.setRecords(records, [chs](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = chs[size_t(c)].encode(double((r * 7 + c * 13) % 3000) / 10.0);
        x.alarm12 = r % 97 == 0 ? gen::alarmByte(1, 0) : 0;
        return x;
    });
    return s;
}

void run(const char* name, const QStringList& files, double values)
{
    TimedWindow w;
    benchResetPeak();
    const long before = benchStatusKb("VmRSS") / 1024;
    const Clock::time_point t0 = Clock::now();
    const ZtfLoadSummary sum = LoadZtfFiles(files, w);
    const double total = secondsSince(t0);
    w.longestGap = std::max(w.longestGap, std::chrono::duration<double>(Clock::now() - w.last).count());
    std::printf("%-34s outcome %d  %d x %d  total %.3f s  (read %.3f, unmask and check %.3f, decode into "
                "store %.3f)  peak %ld MB (+%ld over %ld before)  store %.1f MB  %.1f B/value  polls %d, "
                "longest gap %.1f ms\n",
                name, int(sum.Outcome), w.ChannelCount, w.RecordCount, total, sum.ReadSeconds, sum.CheckSeconds,
                sum.DecodeSeconds, benchStatusKb("VmHWM") / 1024, benchStatusKb("VmHWM") / 1024 - before, before, double(w.Grid.MemoryBytes()) / 1048576.0,
                values > 0 ? double(w.Grid.MemoryBytes()) / values : 0.0, w.polls, w.longestGap * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const etc::RecorderSeconds t0 = gen::recorderSeconds(2024, 1, 1, 0, 0, 0);

    const QString one = dir.filePath(QStringLiteral("one.ztf"));
    gen::writeZtf(one, plan(QStringLiteral("REC-A"), 10, 360000, t0));
    QStringList seven;
    for (int i = 0; i < 7; ++i) {
        seven << dir.filePath(QStringLiteral("inst%1.ztf").arg(i));
        gen::writeZtf(seven.back(), plan(QStringLiteral("REC-%1").arg(i), 56, 9700, t0));
    }
    const QString late = dir.filePath(QStringLiteral("late.ztf"));
    gen::writeZtf(late, plan(QStringLiteral("REC-B"), 10, 10, t0 + 366 * 86400));

    run("(a) 1 file, 10 x 360,000", {one}, 3.6e6);
    run("(b) 7 files joined, 372 x 9,700", seven, 372.0 * 9700);
    run("(c) gap of a year, refused", {seven[0], late}, 0);
    return 0;
}
