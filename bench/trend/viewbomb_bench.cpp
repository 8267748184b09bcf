// Hostile saved views (offscreen): bundles of a few MB whose members inflate to just under their
// caps (the charts, the grids and the circular values of a view that is not circular), and one
// whose members stay just within what a bundle of its size may hold, so that they are inflated
// until the first fails its check, each opened into a trend window and refused. Prints the time and the peak
// memory above the window's idle size that the refusal takes, beside the floor: reading the
// bundle and its directory (time) and the bundle's own bytes (memory). Aims: refused within
// 2 s and 256 MB above the idle size.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "common/ui/frmMessageBox.h"
#include "platform/files.h"
#include "platform/ui/dialogs.h"
#include "platform/zip/ziparchive.h"
#include "trend/window/savedview.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/savedviews.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <algorithm>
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

// The bundle's bytes: every member of the view, each `fill` of its cap in zeros (the records
// at their own sizes).
QByteArray hostileBundle(double fill)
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
        const bool record = cap < (qint64(1) << 20);
        zeros.push_back({zip_uint64_t(record ? cap : qint64(double(cap) * fill)), 0});
        zip_source_t* s = zip_source_function(z, &Zeros::call, &zeros.back());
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

} // namespace

int main(int argc, char** argv)
{
    BenchTrendApp work(argc, argv, {ScrollTM::InstallSavedViews});
    int messages = 0;
    platform::setModalHandler([&messages](QDialog& d) {
        if (dynamic_cast<frmMessageBox*>(&d))
            ++messages;
        return 0;
    });
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    f->resize(1200, 800);
    f->show();
    QApplication::processEvents();

    std::printf("machine load %s\n", qPrintable(benchMachineLoad()));
    bool within = true;
    for (double fill : {0.038, 0.2, 0.999}) {
        const QString path = work.path() + QStringLiteral("/hostile%1.vdb").arg(int(fill * 1000));
        const QByteArray bundle = hostileBundle(fill);
        if (bundle.isEmpty() || !platform::writeFileAtomic(path, bundle)) {
            std::printf("set-up failed\n");
            return 1;
        }
        qint64 declared = 0;
        {
            platform::zip::ArchiveReader a;
            a.openFile(path, ScrollTM::ViewMemberCaps());
            for (const auto& [name, size] : a.declared())
                declared += size;
        }
        std::printf("bundle of %.2f MB, members of %.0f MB\n", bundle.size() / 1048576.0, declared / 1048576.0);
        for (int run = 1; run <= 2; ++run) {
            const long idle = benchStatusKb("VmRSS");
            benchResetPeak();
            const int before = messages;
            auto t0 = Clock::now();
            const int16_t opened = f->SaveOrLoadView(1, path);
            const double ms = msSince(t0);
            const long peak = benchStatusKb("VmHWM");
            // The floor: the bundle read and its directory judged, and its bytes held.
            t0 = Clock::now();
            platform::zip::ArchiveReader a;
            a.openFile(path, ScrollTM::ViewMemberCaps());
            const double floor = msSince(t0);
            const double above = (peak - idle) / 1024.0;
            const bool refused = opened == 0 && messages == before + 1;
            within = within && refused && ms < 2000 && above < 256;
            std::printf("  run %d: %s in %7.1f ms, peak %7.1f MB above idle | floor: read %6.1f ms, bundle %6.2f MB"
                        " | aims: 2000 ms, 256 MB\n",
                        run, refused ? "refused" : "NOT REFUSED", ms, above, floor, bundle.size() / 1048576.0);
        }
    }
    f->close();
    return within ? 0 : 1;
}
