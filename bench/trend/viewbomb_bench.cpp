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
// from their ZTF into a window (open time, peak memory above the empty window) and the bundle's
// members, made beforehand, packed at the save's level (save time). Aims: the save within 1.5
// times the load's memory (it streams its members from the window's values), the open reading
// each value once (its time near the load's).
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
#include <functional>
#include <memory>
#include <vector>

using Clock = BenchClock;

namespace {

// A member of `size` zero bytes, made while the archive packs it (never held whole).
class Zeros final : public platform::ByteSource {
public:
    explicit Zeros(qint64 size) : left_(size) {}
    std::size_t pull(uint8_t* to, std::size_t n) override
    {
        n = std::size_t(std::min<qint64>(qint64(n), left_));
        std::fill_n(to, n, uint8_t(0));
        left_ -= qint64(n);
        return n;
    }

private:
    qint64 left_;
};

// The bundle's bytes: the per-window record `params`, the other records at their sizes in zeros
// and every other member the size `sizeOf` gives it, in zeros.
QByteArray hostileBundle(const QByteArray& params, const std::function<qint64(const QString&)>& sizeOf)
{
    std::vector<platform::zip::MadeMember> members;
    for (const auto& [name, cap] : ScrollTM::ViewMemberCaps()) {
        platform::zip::MadeMember m;
        m.name = name;
        if (name == ScrollTM::kViewParams) {
            m.make = [&params] { return params; };
            m.size = params.size();
        } else {
            const bool record = cap < (qint64(1) << 20);
            m.size = record ? cap : sizeOf(name);
            m.stream = [size = m.size] { return std::make_unique<Zeros>(size); };
        }
        members.push_back(std::move(m));
    }
    return platform::zip::ArchiveBytes(members, 9);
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
    h->close();
    g->close();
    // The floor of the save's time: its members, made beforehand, packed at the save's level
    // (the packing alone, which every save of these values does).
    double packMs = 0;
    {
        const platform::zip::ReadResult r = platform::zip::ReadArchive(view, caps);
        std::vector<platform::zip::Member> made;
        for (const auto& [name, bytes] : r.members)
            made.push_back({name, bytes});
        t0 = Clock::now();
        const QByteArray packed = platform::zip::ArchiveBytes(made, 9);
        packMs = msSince(t0);
        if (!r.ok() || packed.isEmpty())
            std::printf("  set-up of the packing floor failed\n");
    }
    // The save streams its members from the window's values into the archive, the open reads
    // each value once: aims against the load of the same values.
    const bool saveWithin = saveMb <= 1.5 * loadMb;
    auto times = [](double ms, double floor) { return floor > 0 ? ms / floor : 0.0; };
    std::printf("  save peak %7.0f MB above the window | floor: 1.5 x the load's %.0f MB = %.0f MB | %s\n", saveMb,
                loadMb, 1.5 * loadMb, saveWithin ? "within" : "OVER");
    std::printf("  save time %7.0f ms | floor: packing its members, made beforehand, at the same level %7.0f ms "
                "(%.2f x)\n",
                saveMs, packMs, times(saveMs, packMs));
    std::printf("  open time %7.0f ms | floor: the ZTF load of the same values %7.0f ms (%.2f x)\n", openMs, loadMs,
                times(openMs, loadMs));
    std::printf("  open peak %7.0f MB above the window | floor: the ZTF load's peak %.0f MB\n", openMb, loadMb);
    std::printf("machine load %s\n", qPrintable(benchMachineLoad()));
    within = within && loaded && saved && opened && withinCountsMb <= openMb && saveWithin;
    return within ? 0 : 1;
}
