// The benchmarks' clock figures, memory figures and start-up.
#include "bench/common/benchsupport.h"

#include "common/globals.h"
#include "common/language.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>

double msSince(BenchClock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - t0).count();
}

double secondsSince(BenchClock::time_point t0)
{
    return std::chrono::duration<double>(BenchClock::now() - t0).count();
}

// Each run is timed on its own, so best and mean come from the same readings. With no runs, best
// stays at 1e300 and mean is 0.
BenchTiming timeRuns(int runs, const std::function<void()>& op)
{
    double best = 1e300, sum = 0;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = BenchClock::now();
        op();
        const double ms = msSince(t0);
        best = std::min(best, ms);
        sum += ms;
    }
    return {best, runs > 0 ? sum / runs : 0};
}

// Takes its own copy, so sorting leaves the caller's order alone. Of four values it returns index
// 2, the third smallest.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long benchStatusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    const std::string want = std::string(key) + ":";
    std::string line;
    // The key must open the line and end at the colon, so a longer name with the same start does
    // not match. stol skips the padding and stops before the unit.
    while (std::getline(f, line))
        if (line.rfind(want, 0) == 0)
            return std::stol(line.substr(want.size()));
    return -1;
}

void benchResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double benchPixelFloor(QImage& screen, QSize size, int runs, const std::function<QColor(int run)>& fill)
{
    // Allocated once outside the timing, so a run costs only the fill and the draw.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = BenchClock::now();
        img.fill(fill(r));
        QPainter p(&screen);
        p.drawImage(0, 0, img);
        // Ends the painting before the clock is read, so the whole draw is counted.
        p.end();
        t.push_back(msSince(t0));
    }
    return median(std::move(t));
}

long long benchBytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long v = 0;
    // The file is pairs of name and number; the colon stays part of the key.
    while (io >> key >> v)
        if (key == "rchar:")
            return v;
    return -1;
}

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kB, hence the division.
    return u.ru_maxrss / 1024;
}

QString benchMachineLoad()
{
    std::ifstream f("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(f >> one >> five >> fifteen))
        return QStringLiteral("?");
    return QString::fromStdString(one + " " + five + " " + fifteen);
}

BenchWorkFolders::BenchWorkFolders()
{
    // All entries share one root, with the closing slash that BenchProgram's paths also carry.
    for (QString& folder : G.AppFolders)
        folder = tmp_.path() + QLatin1Char('/');
}

void loadBenchLanguage(const QLocale& locale)
{
    TrMdiForm::Load(QCoreApplication::applicationDirPath() + QStringLiteral("/.."), locale);
}
