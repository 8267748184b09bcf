// What the binary-load benchmarks share: the read of a file's bytes that is their floor, a load
// target of its own, and the poll hook that keeps the longest gap between two polls.
#pragma once

#include "bench/common/benchsupport.h"
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <array>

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
struct BenchLoadTarget {
    platform::RecordStore grid;
    recorder::ChannelTable table;
    recorder::QnSpanTable qn;
    std::array<QString, recorder::kChannelSlots + 1> lo, hi;
    std::array<int16_t, recorder::kChannelSlots + 1> dec{};
    recorder::MarkStrokeTable marks;
    etc::SampleTimeBase tb;
    QString magic, caption;
    recorder::BinaryLoadTarget target{grid, table, qn, {lo, hi, dec}, marks, tb, magic, caption};
};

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
