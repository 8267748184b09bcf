// What every benchmark shares: the clock and the figures made of its readings, the process's
// memory figures, and the start-up of a benchmark that uses the program's tables (working
// folders of its own, the language tables beside the program).
#pragma once

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <vector>

using BenchClock = std::chrono::steady_clock;

double msSince(BenchClock::time_point t0);
double secondsSince(BenchClock::time_point t0);

// Best and mean of `runs` timings of op (ms).
struct BenchTiming {
    double best, mean;
};
BenchTiming timeRuns(int runs, const std::function<void()>& op);
// The middle value (the upper of the two middle ones); 0 for none.
double median(std::vector<double> v);

// The pixel floor of a chart redraw: the median of `runs` fills of a picture of `size` (colour
// `fill(r)` on run r) shown on `screen`, as a redraw at least must do (ms).
double benchPixelFloor(QImage& screen, QSize size, int runs, const std::function<QColor(int run)>& fill);

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long benchStatusKb(const char* key);
// Starts the peak resident figure (VmHWM) again from what is resident now.
void benchResetPeak();
// Bytes the process has read so far (rchar of /proc/self/io); -1 when it cannot be read.
long long benchBytesRead();
// The process's peak resident size so far in MB (getrusage).
long peakRssMb();

// The machine's load averages over 1, 5 and 15 minutes (/proc/loadavg), "?" when unknown: printed
// with the figures, which a busy machine stretches.
QString benchMachineLoad();

// Every working folder of the program (G.AppFolders) in a temporary folder of the run's own,
// removed at the end.
class BenchWorkFolders {
public:
    BenchWorkFolders();
    QString path() const { return tmp_.path(); }

private:
    QTemporaryDir tmp_;
};

// The language tables beside the program (one folder up from the benchmarks), read for `locale`.
void loadBenchLanguage(const QLocale& locale = QLocale(QLocale::English));
