// Saved-view figures (offscreen): a trend window of 10 channels x 360,000 records and one of
// 372 x 9,700, each saved and opened into another window, in the horizontal and the circular
// display. Prints the save and open times and the bundle's size beside the time the archive
// alone takes to pack and unpack the same members (the floor). Aims: save under 3 s, open
// under 2 s.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "platform/grid/recordstore.h"
#include "platform/ui/dialogs.h"
#include "platform/zip/ziparchive.h"
#include "trend/window/savedview.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/savedviews.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>

using Clock = BenchClock;

namespace {

// The values, tags and scales go in before the window is shown, so its first display already has
// data. The result is whatever benchShowTrendWindow returns; the caller takes null as a failed
// set-up.
frmScrollTime* filledWindow(int w, int channels, int records)
{
    TrendWindowData& d = TrendData(w);
    benchFillSines(d, channels, records);
    d.SourceChannelCount = int16_t(channels);
    d.SampleInterval = 1000;
    for (int c = 1; c <= channels; ++c)
        d.ChannelTable.SetTag(c, QStringLiteral("CH%1").arg(c));
    // Each pen entry, from index 0 on, gets the same range of 0 to 1000, held as text.
    for (size_t p = 0; p < d.PenSettings.ScaleLow.size(); ++p) {
        d.PenSettings.ScaleLow[p] = QStringLiteral("0");
        d.PenSettings.ScaleHigh[p] = QStringLiteral("1000");
    }
    return benchShowTrendWindow(w);
}

} // namespace

int main(int argc, char** argv)
{
    BenchTrendApp work(argc, argv, {ScrollTM::InstallSavedViews});
    int messages = 0;
    // Answers every dialog with 0 in place of a user, so that an offscreen run does not wait for
    // input. Message boxes are also printed and counted, because the count decides the exit code.
    platform::setModalHandler([&messages](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            ++messages;
            std::printf("message: %s\n", qPrintable(box->MessageLabel()->text()));
        }
        return 0;
    });
    const QString path = work.path() + QStringLiteral("/bench.vdb");
    // The save below is called with an empty path and takes its file name from this answer, so
    // each run writes the same bundle that the open then reads.
    platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });

    // Both shapes hold nearly the same number of values, 10 x 360,000 = 3,600,000 and 372 x 9,700
    // = 3,608,400, so a difference in time comes from the shape rather than the volume.
    const struct {
        int channels, records;
    } shapes[] = {{10, 360'000}, {372, 9'700}};
    // Each shape takes a pair of windows, w to save from and w + 1 to open into: 1 and 2, then 3
    // and 4.
    int w = 1;
    for (const auto& s : shapes) {
        frmScrollTime* f = filledWindow(w, s.channels, s.records);
        if (!f) {
            std::printf("set-up failed\n");
            return 1;
        }
        for (int circular = 0; circular <= 1; ++circular) {
            if (circular)
                f->formChange_Click(2);
            std::printf("%d channels x %d records, %s\n", s.channels, s.records, circular ? "circular" : "horizontal");
            for (int run = 1; run <= 2; ++run) {
                auto t0 = Clock::now();
                const int16_t saved = f->SaveOrLoadView(0, QString());
                const double save = msSince(t0);
                // The receiving window is shown and its events are handled before the clock
                // restarts, which keeps its creation and first layout out of the open time. The
                // second run opens into the same window again.
                frmScrollTime* g = ScrollTM::TrendWindows(w + 1);
                g->resize(1200, 800);
                g->show();
                QApplication::processEvents();
                t0 = Clock::now();
                const int16_t opened = g->SaveOrLoadView(1, path);
                const double open = msSince(t0);
                // The floor: the archive alone, packing and unpacking the same members.
                platform::zip::ReadResult r = platform::zip::ReadArchive(path, ScrollTM::ViewMemberCaps());
                // The unpacked members are copied out before the clock starts, so the pack time
                // covers only compressing and writing them.
                std::vector<platform::zip::Member> members;
                for (auto& [name, data] : r.members)
                    members.push_back({name, data});
                t0 = Clock::now();
                platform::zip::WriteArchive(path + QStringLiteral(".floor"), members, 9);
                const double pack = msSince(t0);
                t0 = Clock::now();
                platform::zip::ReadArchive(path + QStringLiteral(".floor"), ScrollTM::ViewMemberCaps());
                const double unpack = msSince(t0);
                qint64 raw = 0;
                for (const auto& m : members)
                    raw += m.data.size();
                std::printf("  run %d: save %7.1f ms (%s), open %7.1f ms (%s), bundle %6.2f MB of %6.2f MB members"
                            " | floor: pack %7.1f ms, unpack %7.1f ms\n",
                            run, save, saved == -1 ? "ok" : "FAILED", open, opened == -1 ? "ok" : "FAILED",
                            QFileInfo(path).size() / 1048576.0, raw / 1048576.0, pack, unpack);
            }
            if (circular)
                f->formChange_Click(0);
        }
        ScrollTM::TrendWindows(w + 1)->close();
        f->close();
        w += 2;
    }
    // One message box in any run is enough for exit code 1.
    return messages == 0 ? 0 : 1;
}
