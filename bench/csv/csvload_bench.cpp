// CSV load figures: one file of 128 channels x 28,125 records (3.6 million values, alarm
// columns, about 1 % status words) loaded from disk into the record store. Prints the time of
// each stage, the ratio to a plain read of the same bytes measured in the same run, the peak
// memory and the longest gap between two event polls.
#include "bench/common/benchsupport.h"

#include "platform/grid/recordstore.h"
#include "recorder/csv/clsCSV.h"
#include "recorder/loaders/csvload.h"
#include "recorder/recorderenv.h"
#include "tests/support/loadwindow.h"
#include "tests/gen/csvgen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

using namespace recorder;
using Clock = BenchClock;

int main()
{
    setLangCellReader([](int, int row) {
        const int n = row - 1;
        return n >= 485 && n <= 489 ? gen::CsvPlan::kindWord(n - 484) : QString();
    });
    QTemporaryDir dir;
    constexpr int kChannels = 128, kRecords = 28125;
    gen::CsvPlan p;
    p.setChannels(kChannels).setStart(2024, 1, 1, 0, 0, 0, 0);
    p.records = kRecords;
    p.intervalMs = 500;
    p.valueFn = [](int32_t r, int32_t c) {
        return (r * 31 + c) % 100 == 0 ? QStringLiteral("OVER") : gen::csvSine(r, c, 2);
    };
    p.alarmFn = [](int32_t r, int32_t c) { return (r + c) % 200 == 0 ? QStringLiteral("AL1H AL2L") : QString(); };
    p.markerSection = true;
    for (int i = 0; i < 50; ++i)
        p.markers.push_back({p.start + i * 200, -1, QStringLiteral("marker %1").arg(i)});
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    gen::writeCsv(path, p);
    const qint64 bytes = QFileInfo(path).size();

    // The floor: reading the same bytes and finding their line ends.
    auto t0 = Clock::now();
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        volatile qsizetype lines = all.count('\n');
        (void)lines;
    }
    const double floor = secondsSince(t0);

    testsupport::LoadTables tables;
    CsvLoadTarget t = tables.csvTarget();
    CsvLoadHooks h;
    QElapsedTimer sincePoll;
    qint64 longestGap = 0;
    double fillDone = 0;
    h.Poll = [&] {
        longestGap = std::max(longestGap, sincePoll.elapsed());
        sincePoll.restart();
        return false;
    };
    h.Progress = [&](double pct) {
        if (pct >= 50.0 && fillDone == 0)
            fillDone = secondsSince(t0);
    };
    int markers = 0;
    h.AddMarker = [&](const QString&, int, const QString&, int) { ++markers; };
    clsCSV csv;
    t0 = Clock::now();
    sincePoll.start();
    const CsvLoadResult r = LoadCsvFile(csv, path, t, h);
    const double total = secondsSince(t0);
    longestGap = std::max(longestGap, sincePoll.elapsed());

    std::printf("csv load: %d channels x %d records (%.1f MB), %s\n", kChannels, kRecords, bytes / 1e6,
                r.End == CsvLoadEnd::Loaded ? "loaded" : "FAILED");
    std::printf("  plain read of the bytes (floor): %.3f s\n", floor);
    std::printf("  records into the store:          %.3f s\n", fillDone);
    std::printf("  whole load (incl. %d markers):   %.3f s  (%.1fx the floor; aim under 1.5 s)\n", markers, total,
                total / std::max(floor, 1e-9));
    std::printf("  longest gap between polls:       %lld ms (aim under 100 ms)\n", static_cast<long long>(longestGap));
    std::printf("  store: %.2f bytes a value; peak memory %ld MB\n",
                double(tables.grid.MemoryBytes()) / (double(kChannels) * kRecords), peakRssMb());
    return r.End == CsvLoadEnd::Loaded ? 0 : 1;
}
