// The file-selection dialog's per-click work over large files: selecting 20 masked data files
// of 50 MB each, and the summaries and channel counts of 20 files of each unmasked family.
// Prints the time and the bytes read from files (rchar of /proc/self/io) per click.
#include "bench/common/benchsupport.h"

#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/filedetect.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Sets both the files written per family and the loop bounds that read them back, so each printed
// figure covers 20 files, not one.
constexpr int kFiles = 20;
// The LL suffix makes the shift 64-bit: 50 << 20 is 52,428,800 bytes, and the >> 20 in the heading
// line turns it back into 50.
constexpr qint64 kFileBytes = 50LL << 20;

// Writes the header bytes and extends the file to its full size (sparse).
void writeLarge(const QString& path, const QByteArray& head)
{
    QFile f(path);
    // The || chain stops at the first step that fails. A failure is only reported, so the run goes
    // on with that file short or absent and its figures mean little.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(head) != head.size() || !f.resize(kFileBytes))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

template <class F>
void measure(const char* what, F&& f)
{
    // The byte counter is read before the clock starts, and again only after the elapsed time is
    // taken, so reading it adds nothing to the milliseconds.
    const long long r0 = benchBytesRead();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-34s %8.2f ms  %10lld bytes read\n", what, ms, benchBytesRead() - r0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    recorder::FileListTable files;
    gen::ZtfPlan z;
    z.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    z.setRecords(10, [](int32_t, int32_t) { return gen::Sample::raw(1); });
    const QByteArray ztf = gen::buildZtf(z);
    for (int i = 0; i < kFiles; ++i) {
        // Padded to two digits, f00.ztf to f19.ztf; the unmasked families below use unpadded
        // names, f0.wjf to f19.wjf.
        const QString name = QStringLiteral("f%1.ztf").arg(i, 2, 10, QLatin1Char('0'));
        writeLarge(dir.filePath(name), ztf);
        files.rows.push_back({name, {}, true});
    }
    const std::pair<const char*, QByteArray> families[] = {
        {"wjf", gen::buildWjf({})}, {"t5w", gen::buildT5w({})}, {"qn", gen::buildQn({})}, {"dnd", [] {
             gen::DndPlan d;
             d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 1}};
             return gen::buildDnd(d);
         }()}};
    // These names must be built the same way as in the measuring loop, which opens the files by
    // them.
    for (const auto& [ext, head] : families)
        for (int i = 0; i < kFiles; ++i)
            writeLarge(dir.filePath(QStringLiteral("f%1.%2").arg(i).arg(QLatin1String(ext))), head);

    std::printf("%d files of %lld MB each\n", kFiles, kFileBytes >> 20);
    clsVDP v;
    measure("Select (masked data files)", [&] {
        recorder::FileListTable selected;
        v.Select_FileSet(1, files, dir.path(), selected);
    });
    for (const auto& [ext, head] : families) {
        const std::string label = std::string("summaries + channels (") + ext + ")";
        // The init-capture copies the pointer because C++17 lambdas cannot capture a structured
        // binding by name.
        measure(label.c_str(), [&, ext = ext] {
            for (int i = 0; i < kFiles; ++i) {
                const QString path = dir.filePath(QStringLiteral("f%1.%2").arg(i).arg(QLatin1String(ext)));
                etc::RecorderSeconds st = 0;
                int16_t ms = 0, ch = 0;
                int32_t iv = 0, n = -1;
                // Compared as strings, since ext is a plain char pointer and == on it would
                // compare addresses.
                if (QLatin1String(ext) == QLatin1String("dnd"))
                    etc::GetDndFileSummary(path, st, ms, iv, n);
                else
                    etc::GetDataFileSummary(path, st, ms, iv, n);
                // Counted in the same figure as the summary, on the same path.
                v.FileSetChGet(path, ch);
            }
        });
    }
    return 0;
}
