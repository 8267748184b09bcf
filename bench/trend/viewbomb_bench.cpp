// Hostile saved views and the largest view a window holds (offscreen, the program's own hooks).
// Bundles of a few MB whose per-window record declares a small view (1,000 records of 8 pens)
// while their other members declare up to what the largest view may hold, in zeros: refused
// before any of those is inflated. A bundle that declares the largest view and members of zeros
// just within what it allows: inflated until the first fails its check. Each is opened into a
// trend window; prints the time and the peak memory above the window's idle size that the
// refusal takes, beside the floor: reading the bundle and its directory (time) and the bundle's
// own bytes (memory). Aims for the bundles whose members declare more than their counts allow:
// refused within 2 s and 256 MB above the idle size; the one within its counts costs no more
// than opening the largest view.
// Then the round trip of the largest view a window holds (10 channels of 3,599,999 records,
// 35,999,990 values of slowly changing signals, as a recorder writes them): loaded from its ZTF,
// saved by the save command, opened into another window. Prints the save and open times and
// their peak memory above the window's size before each, beside the floor: the same values read
// from their ZTF into a window (time, peak memory above the empty window). Aims: the save within
// 1.5 times the load's memory (it makes its large members one at a time), the open reading each
// value once (its time near the load's).
#include "bench/common/benchsupport.h"
#include "bench/common/benchprogram.h"

#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "platform/files.h"
#include "platform/ui/dialogs.h"
#include "platform/zip/ziparchive.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/savedview.h"
#include "trend/window/trendparams.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/savedviews.h"
#include "trend/window/ui/ztfload.h"
#include "trend/window/viewlimits.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <zip.h>

using Clock = BenchClock;

namespace {

// A member of `size` zero bytes, made while libzip packs it (never held whole).
struct Zeros {
    zip_uint64_t size = 0, at = 0;

    static zip_int64_t call(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto* z = static_cast<Zeros*>(self);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            z->at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const zip_uint64_t n = std::min(len, z->size - z->at);
            std::fill_n(static_cast<char*>(data), n, 0);
            z->at += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = z->size;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return 2 * sizeof(int);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

// The bundle's bytes: the per-window record `params`, the other records at their sizes in zeros
// and every other member the size `sizeOf` gives it, in zeros.
QByteArray hostileBundle(const QByteArray& params, const std::function<qint64(const QString&)>& sizeOf)
{
    const platform::zip::MemberCaps caps = ScrollTM::ViewMemberCaps();
    std::vector<Zeros> zeros;
    zeros.reserve(caps.size());
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &err) : nullptr;
    if (!z)
        return {};
    zip_source_keep(buffer);
    for (const auto& [name, cap] : caps) {
        zip_source_t* s = nullptr;
        if (name == ScrollTM::kViewParams) {
            s = zip_source_buffer(z, params.constData(), zip_uint64_t(params.size()), 0);
        } else {
            const bool record = cap < (qint64(1) << 20);
            zeros.push_back({zip_uint64_t(record ? cap : sizeOf(name)), 0});
            s = zip_source_function(z, &Zeros::call, &zeros.back());
        }
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, 0);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    }
    QByteArray out;
    if (zip_close(z) == 0 && zip_source_open(buffer) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(buffer, &st) == 0) {
            out.resize(qsizetype(st.size));
            zip_source_read(buffer, out.data(), st.size);
        }
        zip_source_close(buffer);
    } else {
        zip_discard(z);
    }
    zip_source_free(buffer);
    return out;
}

// The per-window record of a view of `records` records of `pens` pens.
QByteArray paramsOf(int32_t records, int16_t pens)
{
    TrendParameterRecord p;
    p.RecordCount = records;
    p.ChannelCount = p.SourceChannelCount = pens;
    p.SampleInterval = 1000;
    p.StartTime = 45000;
    return p.toBytes();
}

// The largest view a window holds: 10 channels of 3,599,999 records.
constexpr int kLargestChannels = 10;
constexpr int32_t kLargestRecords = 3'599'999;

// Slowly changing signals, as a recorder writes them: a step of 0.1 every few hundred records.
gen::ZtfPlan largestPlan()
{
    gen::ZtfPlan p = gen::plantPlan(kLargestChannels, 0, {}, QStringLiteral("BENCH"));
    return gen::setFixedRecords(p, kLargestRecords, [](int32_t r, int32_t c) {
        return std::round((50 + 40 * std::sin(r * 2e-5 + c * 0.7)) * 10) / 10;
    });
}

double mbAbove(long kbBefore) { return (benchStatusKb("VmHWM") - kbBefore) / 1024.0; }

} // namespace

int main(int argc, char** argv)
{
    const BenchProgramApp program(argc, argv);
    int messages = 0;
    QString lastMessage;
    platform::setModalHandler([&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            ++messages;
            lastMessage = box->MessageLabel()->text().replace(u'\n', u' ');
        }
        return 0;
    });
    auto shown = [](int w) {
        frmScrollTime* f = ScrollTM::TrendWindows(w);
        f->resize(1200, 800);
        f->show();
        QApplication::processEvents();
        return f;
    };
    frmScrollTime* f = shown(1);

    std::printf("machine load %s\n", qPrintable(benchMachineLoad()));
    const platform::zip::MemberCaps caps = ScrollTM::ViewMemberCaps();
    const ScrollTM::ViewCounts largest{kLargestRecords, kLargestChannels, kLargestChannels};
    const struct {
        const char* what;
        QByteArray params;
        std::function<qint64(const QString&)> size;
        bool beyond; // members beyond what the declared counts allow
    } bundles[] = {
        {"a view of 1,000 x 8 declared, members of 4% of the caps", paramsOf(1000, 8),
         [&](const QString& n) { return qint64(double(caps.at(n)) * 0.04); }, true},
        {"a view of 1,000 x 8 declared, members of 20% of the caps", paramsOf(1000, 8),
         [&](const QString& n) { return qint64(double(caps.at(n)) * 0.2); }, true},
        {"a view of 1,000 x 8 declared, members just within the caps", paramsOf(1000, 8),
         [&](const QString& n) { return caps.at(n) - 1; }, true},
        {"the largest view declared, members just within what it allows",
         paramsOf(kLargestRecords, kLargestChannels),
         [&](const QString& n) { return ScrollTM::ViewMemberAllowance(n, largest); }, false},
    };
    bool within = true;
    double withinCountsMs = 0, withinCountsMb = 0;
    int b = 0;
    for (const auto& bundle : bundles) {
        const QString path = program.path(QStringLiteral("hostile%1.vdb").arg(++b));
        const QByteArray bytes = hostileBundle(bundle.params, bundle.size);
        if (bytes.isEmpty() || !platform::writeFileAtomic(path, bytes)) {
            std::printf("set-up failed\n");
            return 1;
        }
        qint64 declared = 0;
        {
            platform::zip::ArchiveReader a;
            a.openFile(path, caps);
            for (const auto& [name, size] : a.declared())
                declared += size;
        }
        std::printf("%s: bundle of %.2f MB, members of %.0f MB\n", bundle.what, bytes.size() / 1048576.0,
                    declared / 1048576.0);
        for (int run = 1; run <= 2; ++run) {
            const long idle = benchStatusKb("VmRSS");
            benchResetPeak();
            const int before = messages;
            auto t0 = Clock::now();
            const int16_t opened = f->SaveOrLoadView(1, path);
            const double ms = msSince(t0);
            const double above = mbAbove(idle);
            // The floor: the bundle read and its directory judged, and its bytes held.
            t0 = Clock::now();
            platform::zip::ArchiveReader a;
            a.openFile(path, caps);
            const double floor = msSince(t0);
            const bool refused = opened == 0 && messages == before + 1;
            if (bundle.beyond)
                within = within && refused && ms < 2000 && above < 256;
            else {
                within = within && refused;
                withinCountsMs = std::max(withinCountsMs, ms);
                withinCountsMb = std::max(withinCountsMb, above);
            }
            std::printf("  run %d: %s in %7.1f ms, peak %7.1f MB above idle | floor: read %6.1f ms, bundle %6.2f MB"
                        " | aims: %s\n",
                        run, refused ? "refused" : "NOT REFUSED", ms, above, floor, bytes.size() / 1048576.0,
                        bundle.beyond ? "2000 ms, 256 MB" : "what opening the largest view costs");
        }
        QFile::remove(path);
    }
    f->close();

    // The round trip of the largest view.
    const QString ztf = program.path(QStringLiteral("largest.ztf"));
    if (!gen::writeZtf(ztf, largestPlan())) {
        std::printf("set-up failed\n");
        return 1;
    }
    std::printf("the largest view: %d channels x %d records (%.2f M values), ZTF of %.1f MB\n", kLargestChannels,
                kLargestRecords, double(kLargestChannels) * kLargestRecords / 1e6, QFileInfo(ztf).size() / 1048576.0);
    frmScrollTime* g = shown(2);
    long before = benchStatusKb("VmRSS");
    benchResetPeak();
    auto t0 = Clock::now();
    g->Data().FileListNames = {ztf};
    g->Data().FileListCount = 1;
    G.OpenFileCount = 1; // as the main window counts the files it hands over
    ScrollTM::LoadZtfFiles(*g);
    QApplication::processEvents();
    const double loadMs = msSince(t0), loadMb = mbAbove(before);
    QFile::remove(ztf);
    const bool loaded = g->Data().RecordCount == kLargestRecords && g->Data().ChannelCount == kLargestChannels;

    const QString view = program.path(QStringLiteral("largest.vdb"));
    platform::setFileDialogHandler([view](const platform::FileDialogRequest&) { return QStringList{view}; });
    int messagesBefore = messages;
    before = benchStatusKb("VmRSS");
    benchResetPeak();
    t0 = Clock::now();
    const bool saved = g->SaveOrLoadView(0, QString()) == -1 && messages == messagesBefore;
    const double saveMs = msSince(t0), saveMb = mbAbove(before);
    platform::setFileDialogHandler({});
    qint64 members = 0;
    {
        platform::zip::ArchiveReader a;
        a.openFile(view, caps);
        for (const auto& [name, size] : a.declared())
            members += size;
    }

    frmScrollTime* h = shown(3);
    messagesBefore = messages;
    before = benchStatusKb("VmRSS");
    benchResetPeak();
    t0 = Clock::now();
    const bool opened = h->SaveOrLoadView(1, view) == -1 && messages == messagesBefore
                        && h->Data().RecordCount == kLargestRecords && h->Data().ChannelCount == kLargestChannels;
    const double openMs = msSince(t0), openMb = mbAbove(before);
    if (messages > messagesBefore || !saved)
        std::printf("  message: %s\n", qPrintable(lastMessage));
    std::printf("  bundle %.2f MB of %.0f MB members\n", QFileInfo(view).size() / 1048576.0, members / 1048576.0);
    std::printf("  save %s in %7.0f ms, peak %6.0f MB above the window | open %s in %7.0f ms, peak %6.0f MB above the "
                "window | floor: the ZTF read into a window %s in %7.0f ms, peak %6.0f MB above it\n",
                saved ? "ok" : "FAILED", saveMs, saveMb, opened ? "ok" : "FAILED", openMs, openMb,
                loaded ? "ok" : "FAILED", loadMs, loadMb);
    std::printf("  the bundle within its counts: refused in %.0f ms at %.0f MB above idle, beside the open's %.0f ms and "
                "%.0f MB\n",
                withinCountsMs, withinCountsMb, openMs, openMb);
    // The save holds one member of the size of the values at a time beside the window, the open
    // reads each value once: aims against the load of the same values.
    const bool saveWithin = saveMb <= 1.5 * loadMb;
    std::printf("  save peak %6.0f MB | floor: 1.5 x the load's %6.0f MB = %6.0f MB | %s\n", saveMb, loadMb, 1.5 * loadMb,
                saveWithin ? "within" : "OVER");
    std::printf("  open %7.0f ms, %6.0f MB | floor: the load of the same values %7.0f ms, %6.0f MB (%.2f x its time)\n",
                openMs, openMb, loadMs, loadMb, loadMs > 0 ? openMs / loadMs : 0.0);
    within = within && loaded && saved && opened && withinCountsMb <= openMb && saveWithin;
    h->close();
    g->close();
    return within ? 0 : 1;
}
