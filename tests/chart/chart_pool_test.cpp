// The drawing's worker threads: every index runs once, on repeated calls and when a call is
// made from inside the work (it then works alone instead of waiting on itself).
#include "platform/chart/chartpool.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <gtest/gtest.h>
#include <vector>

using namespace chart;

TEST(ChartPool, EveryIndexRunsOnceAndNestedCallsWorkAlone)
{
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + round % 37;
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(n));
        std::atomic<int> inner{0};
        parallelFor(n, 1 + round % 5, [&](int k) {
            ++runs[std::size_t(k)];
            if (k == 0)
                parallelFor(8, 4, [&](int) { ++inner; });
        });
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(runs[std::size_t(k)].load(), 1) << "round " << round << ", index " << k;
        ASSERT_EQ(inner.load(), 8);
    }
}

// A call returns only once every helper is done with it: pieces that end late (a helper still
// working when the caller runs out of pieces) and helpers that have gone to sleep between calls
// (the wake-up path) both leave the counts exact, and nothing touches a call's state after it.
TEST(ChartPool, CallsWaitForLatePiecesAndSleepingHelpers)
{
    for (int round = 0; round < 60; ++round) {
        const int n = 3 + round % 11;
        auto runs = std::make_unique<std::vector<std::atomic<int>>>(static_cast<std::size_t>(n));
        parallelFor(n, 2 + round % 4, [&](int k) {
            if (k % 3 == 1)
                std::this_thread::sleep_for(std::chrono::microseconds(100 + 37 * (round % 5)));
            ++(*runs)[std::size_t(k)];
        });
        for (int k = 0; k < n; ++k)
            ASSERT_EQ((*runs)[std::size_t(k)].load(), 1) << "round " << round << ", index " << k;
        runs.reset(); // a helper still at work would touch freed memory
        if (round % 4 == 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // helpers stop watching and sleep
    }
}
