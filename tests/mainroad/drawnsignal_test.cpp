// The drawn-trend signal through the program's own start-up: with TERVO_TREND_DRAWN_FD naming
// an open pipe, one line comes once trend window 1 has painted the data of its file, not before
// (an empty window painted says nothing), and never again.
#include "tests/mainroad/mainroadfixture.h"

#include "platform/ui/chart/chartwidget.h"
#include "shell/ui/screenshots.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using ScrollTM::ExistingTrendWindow;

namespace {

gen::ZtfPlan threeChannels()
{
    return gen::plantPlan(3, 500, [](int32_t r, int32_t c) { return 20.0 + c + 0.1 * (r % 50); });
}

// The pipe the program is handed: its writing end under TERVO_TREND_DRAWN_FD while the
// program's hooks are installed, its reading end kept here.
struct DrawnPipe {
    int readFd = -1, writeFd = -1;
    DrawnPipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        readFd = fds[0];
        writeFd = fds[1];
        qputenv("TERVO_TREND_DRAWN_FD", QByteArray::number(writeFd));
        screenshots::InstallFromEnvironment(); // as main() does after the hook registration
        qunsetenv("TERVO_TREND_DRAWN_FD");
    }
    ~DrawnPipe()
    {
        if (readFd >= 0)
            ::close(readFd);
    }
    // What has come so far; `closed` once the program has closed its end.
    std::string read(bool& closed) const
    {
        std::string out;
        closed = false;
        char buf[256];
        for (;;) {
            const ssize_t n = ::read(readFd, buf, sizeof buf);
            if (n > 0) {
                out.append(buf, size_t(n));
                continue;
            }
            closed = n == 0;
            return out;
        }
    }
};

// Reads until the program has closed its end (or 10 s have passed), running events meanwhile.
std::string readToTheEnd(const DrawnPipe& pipe, bool& closed)
{
    std::string line;
    closed = false;
    QElapsedTimer waited;
    waited.start();
    while (!closed && waited.elapsed() < 10000) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        line += pipe.read(closed);
    }
    return line;
}

} // namespace

// Started with a file as a user starts it: the line comes once its data is drawn.
TEST_F(MainRoadTest, TheStartsDrawnTrendIsToldThroughTheNamedDescriptor)
{
    startUp(QLocale(QLocale::English, QLocale::UnitedStates));
    DrawnPipe pipe;
    ASSERT_GE(pipe.readFd, 0);
    Boxes boxes;
    openLikeAUser({ztf(QStringLiteral("three.ztf"), threeChannels())});
    bool closed = false;
    EXPECT_EQ(readToTheEnd(pipe, closed), "trend window 1 drawn: 3 channels, 500 records\n");
    EXPECT_TRUE(closed);
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 500);
    EXPECT_GT(f->TrendChart().renderCount(), 0);
}

// Started without one: the empty window says nothing; the first file loaded into it is told.
TEST_F(MainRoadTest, TheFirstDrawnTrendIsToldOnceThroughTheNamedDescriptor)
{
    startUp(QLocale(QLocale::English, QLocale::UnitedStates));
    DrawnPipe pipe;
    ASSERT_GE(pipe.readFd, 0);
    Boxes boxes;
    // Started without a file: trend window 1 shows empty and paints, and nothing is told.
    openLikeAUser({});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    f->Chart2D1[0]->repaint();
    settle();
    bool closed = false;
    EXPECT_EQ(pipe.read(closed), "");
    EXPECT_FALSE(closed);

    // The file loaded into it: the line comes once the chart has painted its data.
    TrendWindowData& d = f->Data();
    d.FileListNames = {ztf(QStringLiteral("three.ztf"), threeChannels())};
    d.FileListCount = 1;
    d.ActivatedOnce = -1;
    G.OpenFileCount = 1; // as the main window counts the files it hands over
    const long long rendersBefore = f->TrendChart().renderCount();
    TrendLoaders::Loaders().LoadZtfFiles(1);
    EXPECT_EQ(readToTheEnd(pipe, closed), "trend window 1 drawn: 3 channels, 500 records\n");
    EXPECT_TRUE(closed); // told once: the program has let the descriptor go
    EXPECT_GT(f->TrendChart().renderCount(), rendersBefore);
    EXPECT_EQ(d.RecordCount, 500);
}
