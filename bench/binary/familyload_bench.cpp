// QN family, WJF and T5W load figures: a WJF file of 60 channels x 60,000 records, a QN file of
// width "1" with 30 channels (60 columns) x 60,000 records and a T5W file of 372 columns x 9,700
// records, each written to disk and loaded
// through the binary list loader into the record store. Prints the time of each stage, the
// peak memory and the longest gap between two event polls.
#include "bench/common/benchload.h"

#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/recorderenv.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"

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

namespace {

bool run(const char* name, const QString& path, int columns, int records)
{
    const qint64 bytes = QFileInfo(path).size();
    BenchLoadRun timed(path);
    double headerDone = 0;
    timed.hooks.ResetMarkers = [&] { headerDone = timed.sinceStart(); };
    const BinaryLoadResult& r = timed.run([&](BinaryLoadTarget& t, BinaryLoadHooks& h) { return LoadBinaryFileList({path}, t, h); });
    const bool ok = r.End == BinaryLoadEnd::Loaded && r.RecordCount == records;
    std::printf("%s: %d columns x %d records (%.1f MB), %s\n", name, columns, records, bytes / 1e6,
                ok ? "loaded" : "FAILED");
    timed.print("  read and header:                 ", headerDone, double(columns) * records);
    return ok;
}

} // namespace

int main()
{
    constexpr int kRecords = 60000;
    QTemporaryDir dir;
    gen::WjfFilePlan w;
    w.unitWords = {0x1FFF, 0x1FFF, 0x1FFF, 0x1FFF, 0x1FFF};
    w.decimals.fill(1);
    w.recordCount = kRecords;
    w.intervalMs = 1000;
    w.valueFn = [](int32_t r, int32_t c) {
        return (r * 31 + c) % 100 == 0 ? int16_t(32766) : int16_t(std::lround(500 + 400 * std::sin(r * 0.01 + c)));
    };
    w.alarmFn = [](int32_t r, int, int) -> uint16_t { return r % 200 == 0 ? 0x0005 : 0; };
    const QString wjf = dir.filePath(QStringLiteral("big.wjf"));
    gen::writeBytes(wjf, gen::buildWjfFile(w));

    gen::QnFilePlan q;
    q.magic = "QN11";
    q.widthCode = '1';
    q.addChannels(30, [](gen::QnChannelPlan& ch) {
        ch.type = ch.number <= 6 ? '0' : '3'; // entries of later channels would overlap the blocks
        ch.spanHigh = "100.00";
        ch.spanLow = "-20.00";
    });
    q.recordCount = kRecords;
    q.sampleFn = [](int32_t r, int32_t col) {
        return (r * 31 + col) % 100 == 0 ? int16_t(32700) : int16_t(std::lround(20000 * std::sin(r * 0.01 + col)));
    };
    const QString qnPath = dir.filePath(QStringLiteral("big.qn"));
    gen::writeBytes(qnPath, gen::buildQnFile(q));

    gen::T5wFilePlan t;
    for (int c = 1; c <= 372; ++c) {
        gen::T5wChannelPlan ch;
        ch.number = c;
        ch.decimals = 1;
        t.channels.push_back(ch);
    }
    t.recordCount = 9700;
    t.valueFn = [](int32_t r, int32_t c) {
        return (r * 31 + c) % 100 == 0 ? int16_t(32767) : int16_t(std::lround(500 + 400 * std::sin(r * 0.01 + c)));
    };
    t.statusFn = [](int32_t r, int32_t c) -> uint8_t { return (r + c) % 211 == 0 ? 0x03 : 0; };
    const QString t5wPath = dir.filePath(QStringLiteral("big.t5w"));
    gen::writeBytes(t5wPath, gen::buildT5wFile(t));

    const bool a = run("wjf load", wjf, 60, kRecords);
    const bool b = run("qn load (width 1)", qnPath, 60, kRecords);
    const bool c = run("t5w load", t5wPath, 372, 9700);
    return a && b && c ? 0 : 1;
}
