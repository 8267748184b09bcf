// Collection throughput over loopback with the pauses at 0: one 500 MB file (MB/s) and 1,000
// files of 10 kB (files/s), with the longest gap of a 10 ms heartbeat on the UI thread.
#include "ftp/FTPFile.h"
#include "ftp/ui/ftpDataForm.h"
#include "platform/seams.h"
#include "tests/support/ftpserver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Measures how long the UI thread goes without processing events. The timer can fire only when the
// event loop runs, so a transfer that holds the thread delays the next tick, and `longest` keeps
// the largest interval in ms. An undisturbed run reads about 10, the timer's own period, not 0.
// Each measurement makes a fresh one, so no stall carries over.
struct Heartbeat {
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
    Heartbeat()
    {
        since.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // restart() returns the time since the last tick and begins the next interval in one
            // step, so no time is lost between the two.
            longest = std::max(longest, since.restart());
        });
        timer.start(10);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool realPauses = app.arguments().contains(QStringLiteral("--real-pauses"));
    QTemporaryDir served, local;
    QDir(served.path()).mkpath(QStringLiteral("big"));
    QDir(served.path()).mkpath(QStringLiteral("many"));
    // Decimal megabytes, to match the division by 1e6 in the MB/s figure.
    const qint64 bigSize = 500LL * 1000 * 1000;
    {
        QFile f(served.filePath(QStringLiteral("big/big.bin")));
        f.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'x');
        // The size is no multiple of the 1,048,576-byte block: 476 full blocks make 499,122,176
        // bytes, and std::min cuts the 477th to the remaining 877,824.
        for (qint64 n = 0; n < bigSize; n += block.size())
            f.write(block.constData(), std::min<qint64>(block.size(), bigSize - n));
    }
    const QByteArray small(10 * 1000, 's');
    for (int i = 0; i < 1000; ++i) {
        QFile f(served.filePath(QStringLiteral("many/f%1.ZTF").arg(i, 4, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(small);
    }
    testutil::FtpTestServer::Options options;
    options.root = served.path();
    options.password = QStringLiteral("rec");
    testutil::FtpTestServer server(options);
    if (!server.start()) {
        std::fprintf(stderr, "the test FTP server did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    FTPFile::SetPort(server.port());
    // Pauses requested through the platform seam return at once, so the figures show the transfer
    // work alone.
    platform::setSleeper([](std::chrono::milliseconds) {});
    FTPFile files;
    files.FTPDataInit();
    // Both rows reach the same server and differ only in folder. The password has to equal
    // options.password.
    for (int r : {1, 2}) {
        FtpSettings.IPAddress[r] = QStringLiteral("127.0.0.1");
        FtpSettings.Password[r] = QStringLiteral("rec");
    }
    FtpSettings.VDDir[1] = QStringLiteral("big");
    FtpSettings.PCDir[1] = local.filePath(QStringLiteral("big"));
    FtpSettings.VDDir[2] = QStringLiteral("many");
    FtpSettings.PCDir[2] = local.filePath(QStringLiteral("many"));

    {
        Heartbeat hb;
        QElapsedTimer t;
        t.start();
        const int ok = files.GetFile(1, false, 0);
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("one 500 MB file: %s, %.2f s, %.0f MB/s (aim >= 200), longest UI stall %lld ms (aim <= 100)\n",
                    ok ? "read" : "FAILED", s, bigSize / 1e6 / s, hb.longest);
    }
    {
        Heartbeat hb;
        QElapsedTimer t;
        t.start();
        const int ok = files.GetFile(2, false, 0);
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("1,000 files of 10 kB: %s, %.2f s, %.0f files/s (aim >= 200), longest UI stall %lld ms (aim <= 100)\n",
                    ok ? "read" : "FAILED", s, 1000 / s, hb.longest);
    }
    files.FTPConectClose();

    // Read all over 30 recorders, a folder each with 20 files of 1 MB.
    const QByteArray mb(1 << 20, 'm');
    // Rows 1 and 2 are overwritten here, so the big and many folders play no part in the runs over
    // all recorders.
    for (int r = 1; r <= 30; ++r) {
        const QString dir = QStringLiteral("rec%1").arg(r);
        QDir(served.path()).mkpath(dir);
        for (int f = 0; f < 20; ++f) {
            QFile out(served.filePath(dir + QStringLiteral("/f%1.ZTF").arg(f)));
            out.open(QIODevice::WriteOnly);
            out.write(mb);
        }
        FtpSettings.IPAddress[r] = QStringLiteral("127.0.0.1");
        FtpSettings.Password[r] = QStringLiteral("rec");
        FtpSettings.VDDir[r] = dir;
        FtpSettings.PCDir[r] = local.filePath(dir);
    }
    ftpDataForm& form = ftpDataForm::Instance();
    form.objFtp = &files;
    // The form takes up the settings here, so this follows the loop that fills them; it is called
    // again below after the rows change.
    form.LoadSettings();
    // 0.1 s a recorder plus 0.2 s a file: 30 * (0.1 + 20 * 0.2) = 123 s.
    const double floor = 30 * (0.1 + 20 * 0.2);
    auto readAll = [&](const char* what) {
        Heartbeat hb;
        QElapsedTimer t;
        t.start();
        form.cmdGet_Click();
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("%s: %.2f s against a pause floor of %.1f s, %.0f MB/s, longest UI stall %lld ms (aim <= 100)\n",
                    what, s, floor, 30 * 20 / s, hb.longest);
    };
    readAll("30 recorders x 20 files of 1 MB, pauses at 0");
    if (realPauses) {
        // An empty function brings the real pauses back for this one run; the no-op is set again
        // afterwards so that the dead-row runs don't wait between tries.
        platform::setSleeper({});
        readAll("30 recorders x 20 files of 1 MB, real pauses");
        platform::setSleeper([](std::chrono::milliseconds) {});
    } else {
        std::printf("(the run with the real pauses takes about %.0f s: ftp_bench --real-pauses)\n", floor);
    }
    // A dead row with Retry 3: a closed port, then a silent server (timeouts 15 s and 30 s; the
    // waits between tries are left out here, they are 4 x 10 s by the settings).
    for (int r = 2; r <= 30; ++r)
        FtpSettings.PCDir[r].clear();
    FtpSettings.Retry = 3;
    int closedPort = 0;
    {
        // The probe lives just long enough to learn a port number; once the block ends, nothing
        // listens on it.
        testutil::FtpTestServer probe(options);
        probe.start();
        closedPort = probe.port();
    }
    FTPFile::SetPort(closedPort);
    form.LoadSettings();
    {
        QElapsedTimer t;
        t.start();
        form.cmdGet_Click();
        std::printf("dead row, closed port, Retry 3: %.2f s without the waits\n", t.nsecsElapsed() / 1e9);
    }
    testutil::FtpTestServer::Options silentOptions = options;
    silentOptions.silent = true;
    testutil::FtpTestServer silent(silentOptions);
    if (silent.start()) {
        FTPFile::SetPort(silent.port());
        Heartbeat hb;
        QElapsedTimer t;
        t.start();
        form.cmdGet_Click();
        std::printf("dead row, silent server, Retry 3: %.2f s without the waits, longest UI stall %lld ms\n",
                    t.nsecsElapsed() / 1e9, hb.longest);
    }
    // Deleted by hand while the QApplication and `files`, which objFtp points to, still exist.
    delete &form;
    return 0;
}
