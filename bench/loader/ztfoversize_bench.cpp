// Peak memory of refusing ZTF files past the loader's limits: files of 814 MB (140 million
// records of one channel), 2.5 GB and 4.7 GB whose headers say so. The record areas are sparse;
// the load must refuse each from its header and size alone, so the peak should stay near the
// header's size, not the file's. Prints, per file, its size, the peak memory the load added and
// the bytes it read, beside a floor: the same figures for opening the file and reading its header.
#include "bench/common/benchsupport.h"

#include "recorder/decoder/clsVDP.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/ztf/ztflayout.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/ztfloadhost.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

using namespace recorder;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int64_t records;
        int channels;
    };
    const Case cases[] = {{"814 MB, 140 M records", 140'000'000, 1},
                          {"2.5 GB, 4 channels", 2'500'000'000LL / 18, 4},
                          {"4.7 GB, 10 channels", 4'700'000'000LL / 42, 10}};
    std::printf("%-24s %10s %14s %14s %14s %14s\n", "file", "size MB", "load peak +KB", "load read B",
                "floor peak +KB", "floor read B");
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("big.ztf"));
        if (!gen::writeSparseZtf(path, c.records, c.channels)) {
            std::fprintf(stderr, "cannot write %s\n", c.name);
            return 1;
        }
        const double mb = double(QFile(path).size()) / (1 << 20);

        // Floor: open the file and read its header, as the loader must.
        benchResetPeak();
        long base = benchStatusKb("VmRSS");
        long long r0 = benchBytesRead();
        {
            clsVDP head;
            head.LoadSummaryHeader(path);
        }
        const long floorPeak = benchStatusKb("VmHWM") - base;
        const long long floorRead = benchBytesRead() - r0;

        FakeZtfWindow w;
        benchResetPeak();
        base = benchStatusKb("VmRSS");
        r0 = benchBytesRead();
        const ZtfLoadSummary sum = LoadZtfFiles({path}, w);
        const long peak = benchStatusKb("VmHWM") - base;
        const long long read = benchBytesRead() - r0;
        std::printf("%-24s %10.0f %14ld %14lld %14ld %14lld  %s\n", c.name, mb, peak, read, floorPeak, floorRead,
                    sum.Outcome == ZtfLoadOutcome::Refused ? "refused" : "NOT REFUSED");
        QFile::remove(path);
    }
    return 0;
}
