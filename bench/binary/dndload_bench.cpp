// DND load figures: a file of 128 channels x 28,000 records written to disk and loaded through
// the DND list loader into the record store. Prints the plain read of the bytes (the floor),
// the time of the header stage and of the whole load, the peak memory and the longest gap
// between two event polls.
#include "bench/common/benchload.h"

#include "platform/grid/recordstore.h"
#include "recorder/loaders/dndload.h"
#include "recorder/recorderenv.h"
#include "tests/gen/headergen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

using namespace recorder;
using Clock = BenchClock;

int main()
{
    constexpr int kChannels = 128, kRecords = 28000;
    QTemporaryDir dir;
    gen::DndPlan p;
    p.channelField = kChannels;
    p.recordCount = kRecords;
    p.start = {24, 1, 1, 0, 0, 0};
    p.stepSeconds = 1;
    for (int c = 1; c <= kChannels; ++c) {
        p.tags.push_back("CH" + QByteArray::number(c));
        p.units.push_back("degC");
        p.highs.push_back(1000);
        p.decimals.push_back(1);
    }
    p.valueFn = [](int32_t r, int32_t c) {
        return (r * 31 + c) % 100 == 0 ? 3276.7f : float(50.0 + 40.0 * std::sin(r * 0.01 + c));
    };
    const QString path = dir.filePath(QStringLiteral("big.dnd"));
    gen::writeBytes(path, gen::buildDnd(p));
    const qint64 bytes = QFileInfo(path).size();

    const double floor = benchReadFloor(path);
    auto t0 = Clock::now();

    BenchLoadTarget load;
    platform::RecordStore& grid = load.grid;
    BinaryLoadTarget& t = load.target;
    BinaryLoadHooks h;
    BenchPollGaps gaps;
    double firstProgress = -1;
    h.Poll = [&] { return gaps.poll(); };
    h.Progress = [&](double) {
        if (firstProgress < 0)
            firstProgress = secondsSince(t0);
    };
    t0 = Clock::now();
    gaps.start();
    const BinaryLoadResult r = LoadDndFiles({path}, t, h);
    const double total = secondsSince(t0);
    gaps.finish();
    const bool ok = r.End == BinaryLoadEnd::Loaded && r.RecordCount == kRecords && r.ChannelCount == kChannels;
    std::printf("dnd load: %d channels x %d records (%.1f MB), %s\n", kChannels, kRecords, bytes / 1e6,
                ok ? "loaded" : "FAILED");
    std::printf("  plain read of the bytes (floor): %.3f s\n", floor);
    std::printf("  read, header and first records:  %.3f s\n", firstProgress);
    std::printf("  whole load into the store:       %.3f s  (aim under 0.5 s)\n", total);
    std::printf("  longest gap between polls:       %lld ms (aim under 100 ms)\n", static_cast<long long>(gaps.longest));
    std::printf("  store: %.2f bytes a value; peak memory %ld MB\n",
                double(grid.MemoryBytes()) / (double(kChannels) * kRecords), peakRssMb());
    return ok ? 0 : 1;
}
