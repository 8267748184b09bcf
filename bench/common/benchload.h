// What the binary-load benchmarks share: the read of a file's bytes that is their floor, a load
// target of its own (the tables of the loader tests' LoadWindow), the poll hook that keeps the
// longest gap between two polls, and a timed load of one file made of the three.
#pragma once

#include "bench/common/benchsupport.h"
#include "tests/support/loadwindow.h"
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <array>
#include <cstdio>

// Seconds to read the whole file once (the floor a load is measured against).
inline double benchReadFloor(const QString& path)
{
    const auto t0 = BenchClock::now();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    volatile qsizetype n = f.readAll().size();
    (void)n;
    return secondsSince(t0);
}

// The tables a load fills, and the target over them.
using BenchLoadTarget = testsupport::LoadWindow;

// The longest gap between two polls (ms), from start() to the last poll or finish().
struct BenchPollGaps {
    QElapsedTimer since;
    qint64 longest = 0;
    long polls = 0;
    void start() { since.start(); }
    bool poll()
    {
        longest = std::max(longest, since.elapsed());
        since.restart();
        ++polls;
        return false;
    }
    void finish() { longest = std::max(longest, since.elapsed()); }
};

// A timed load of one file into a target of its own: the floor read first, then the load with
// the gaps between its polls kept. A stage mark hooked on `hooks` reads sinceStart().
struct BenchLoadRun {
    double floor;
    BenchLoadTarget load;
    recorder::BinaryLoadHooks hooks;
    BenchPollGaps gaps;
    BenchClock::time_point t0 = BenchClock::now();
    recorder::BinaryLoadResult result;
    double total = 0;

    explicit BenchLoadRun(const QString& path) : floor(benchReadFloor(path))
    {
        hooks.Poll = [this] { return gaps.poll(); };
    }
    BenchLoadRun(const BenchLoadRun&) = delete;
    BenchLoadRun& operator=(const BenchLoadRun&) = delete;
    double sinceStart() const { return secondsSince(t0); }
    // Runs `loader(target, hooks)` timed.
    template <class Loader>
    const recorder::BinaryLoadResult& run(Loader&& loader)
    {
        t0 = BenchClock::now();
        gaps.start();
        result = loader(load.target, hooks);
        total = secondsSince(t0);
        gaps.finish();
        return result;
    }
    // Prints the floor, the stage (`stageLine` then its seconds), the whole load, the longest gap
    // between polls, the store's bytes a value of `values` values and the peak memory.
    void print(const char* stageLine, double stage, double values) const
    {
        std::printf("  plain read of the bytes (floor): %.3f s\n", floor);
        std::printf("%s%.3f s\n", stageLine, stage);
        std::printf("  whole load into the store:       %.3f s  (aim under 0.5 s)\n", total);
        std::printf("  longest gap between polls:       %lld ms (aim under 100 ms)\n", static_cast<long long>(gaps.longest));
        std::printf("  store: %.2f bytes a value; peak memory %ld MB\n", double(load.grid.MemoryBytes()) / values,
                    peakRssMb());
    }
};
