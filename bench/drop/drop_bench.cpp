// Drop figures: 1,000 masked ZTF files of 5 MB each (sparse beyond their headers) dropped on a
// trend window whose open command is answered with Cancel. Prints the time of the drop and the
// bytes the process read meanwhile (aim: under 1 s; only header bytes).
#include "bench/common/benchsupport.h"

#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

using Clock = BenchClock;

namespace {

// Bytes this process has read through system calls so far.
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchWorkFolders folders; // the window's placement backup goes there, not into the working folder
    QTemporaryDir dir;
    gen::ZtfPlan s;
    s.setStart(2024, 1, 1, 0, 0, 0);
    s.interval = 10;
    for (int c = 0; c < 10; ++c)
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), QStringLiteral("C"), 1));
    s.setRecords(100, [](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = uint16_t(r + c);
        return x;
    });
    const QString model = dir.filePath(QStringLiteral("model.ztf"));
    gen::writeZtf(model, s);
    QFile m(model);
    m.open(QIODevice::ReadOnly);
    const QByteArray head = m.read(4096);
    QStringList files;
    constexpr qint64 kSize = 5 * 1024 * 1024;
    for (int i = 0; i < 1000; ++i) {
        const QString p = dir.filePath(QStringLiteral("f%1.ztf").arg(i, 4, 10, QLatin1Char('0')));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(head);
        f.resize(kSize);
        files << p;
    }

    ScrollTM::InstallTrendWindows();
    ScrollTM::ToolWindows().SelectFiles = [](QWidget*, int) {
        G.OpenFileCount = 0; // the user cancels the dialog
        return 0;
    };
    platform::ScopedModalHandler answer([](QDialog&) { return 1; });
    frmScrollTime* w = ScrollTM::TrendWindows(1);
    int16_t accepted = 0;
    const long long before = benchBytesRead();
    const auto t0 = Clock::now();
    w->FileDragDropVDP(files, accepted);
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    const long long read = benchBytesRead() - before;
    std::printf("drop of 1,000 ZTF files of 5 MB: %.3f s (aim under 1 s), %lld bytes read (%.1f a file; "
                "the files hold %.1f GB)\n",
                secs, read, double(read) / 1000.0, 1000.0 * double(kSize) / 1e9);
    delete w;
    return 0;
}
