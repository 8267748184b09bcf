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
    gen::DndPlan p = gen::dndPlan(kChannels, kRecords, {24, 1, 1, 0, 0, 0}, 1);
    p.valueFn = [](int32_t r, int32_t c) {
        return (r * 31 + c) % 100 == 0 ? 3276.7f : float(50.0 + 40.0 * std::sin(r * 0.01 + c));
    };
    const QString path = dir.filePath(QStringLiteral("big.dnd"));
    gen::writeBytes(path, gen::buildDnd(p));
    const qint64 bytes = QFileInfo(path).size();

    BenchLoadRun timed(path);
    double firstProgress = -1;
    timed.hooks.Progress = [&](double) {
        if (firstProgress < 0)
            firstProgress = timed.sinceStart();
    };
    const BinaryLoadResult& r = timed.run([&](BinaryLoadTarget& t, BinaryLoadHooks& h) { return LoadDndFiles({path}, t, h); });
    const bool ok = r.End == BinaryLoadEnd::Loaded && r.RecordCount == kRecords && r.ChannelCount == kChannels;
    std::printf("dnd load: %d channels x %d records (%.1f MB), %s\n", kChannels, kRecords, bytes / 1e6,
                ok ? "loaded" : "FAILED");
    timed.print("  read, header and first records:  ", firstProgress, double(kChannels) * kRecords);
    return ok ? 0 : 1;
}
