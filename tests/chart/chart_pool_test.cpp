// The drawing's worker threads: every index runs once, on repeated calls and when a call is
// made from inside the work (it then works alone instead of waiting on itself).
#include "platform/chart/chartpool.h"

#include <atomic>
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
