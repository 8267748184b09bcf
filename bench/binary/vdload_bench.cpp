// Binary load figures: seven older recorder files of 56 channels x 9,700 records, one instrument
// each (the window keeps 372 channels, 3.6 million values), loaded as one list from disk into the
// record store. Prints the time of the whole load, the longest gap between two cancel polls,
// the peak memory and the store's bytes per value.
#include "bench/common/benchload.h"

#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"
#include "tests/gen/vdgen.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

using namespace recorder;
using Clock = BenchClock;

int main()
{
    QTemporaryDir dir;
    QStringList files;
    constexpr int kFiles = 7, kChannels = 56, kRecords = 9700;
    for (int i = 0; i < kFiles; ++i) {
        gen::VdPlan s;
        s.magic = "VD3 ";
        s.instrumentName = QStringLiteral("REC%1").arg(i);
        for (int c = 0; c < kChannels; ++c)
            s.addChannel(c % 3 ? gen::ChannelPlan::fixed(QStringLiteral("T%1").arg(c), "C", 1)
                               : gen::ChannelPlan::word(QStringLiteral("P%1").arg(c), "Pa", 2));
        s.setStart(2024, 1, 1, 0, 0, 0);
        s.setRecords(kRecords, [](int32_t r, int32_t c) {
            return gen::Sample::raw(uint16_t((r * 7 + c * 13) % 3000), r % 50 == 0 ? 0x03 : 0);
        });
        files << dir.filePath(QStringLiteral("f%1.vd3").arg(i));
        gen::writeVd(files.last(), s);
    }

    BenchLoadTarget load;
    platform::RecordStore& grid = load.grid;
    BinaryLoadTarget& t = load.target;
    BinaryLoadHooks hooks;
    Clock::time_point lastPoll = Clock::now();
    double longestGap = 0;
    long polls = 0;
    hooks.Poll = [&] {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - lastPoll).count());
        lastPoll = now;
        ++polls;
        return false;
    };
    const Clock::time_point t0 = Clock::now();
    lastPoll = t0;
    const BinaryLoadResult r = LoadBinaryFileList(files, t, hooks);
    const double secs = secondsSince(t0);
    const double values = double(r.ChannelCount) * r.RecordCount;
    std::printf("binary load: %d files, %d channels x %d records (%.1f M values)\n", kFiles, r.ChannelCount,
                r.RecordCount, values / 1e6);
    std::printf("  load %.3f s, %.1f M values/s\n", secs, values / secs / 1e6);
    std::printf("  polls %ld, longest gap %.1f ms\n", polls, longestGap * 1000);
    std::printf("  store %.2f bytes/value, peak RSS %ld MB\n", double(grid.MemoryBytes()) / values, peakRssMb());
    return r.End == BinaryLoadEnd::Loaded ? 0 : 1;
}
