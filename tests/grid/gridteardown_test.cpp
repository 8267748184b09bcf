// The end of a grid of many rows: its texts are let go in the order they were made, the order
// they were taken from the heap. Let go in the order of a hash table, each one a jump across the
// heap, the end of a grid of 400,000 rows took seconds, and under load a minute. The heap's own
// hooks of the sanitizer build name the blocks let go; without them there is nothing to read.
#include "platform/ui/grid/gridmodel.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERVO_HEAP_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace {

constexpr size_t kMostFrees = size_t(1) << 20;
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_freed{0};
const volatile void* g_frees[kMostFrees];

void onFree(const volatile void* p)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    const size_t n = g_freed.fetch_add(1, std::memory_order_relaxed);
    if (n < kMostFrees)
        g_frees[n] = p;
}

void onMalloc(const volatile void*, size_t) {}

bool watchFrees()
{
#ifdef TERVO_HEAP_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
#else
    return false;
#endif
}

} // namespace

// A grid of seven columns filled row by row, its last rows cut off again, then let go: every text
// it held is let go, in the order the cells were made.
TEST(GridTeardown, TheTextsGoInTheOrderTheCellsWereMade)
{
    if (!watchFrees())
        GTEST_SKIP() << "the heap's hooks come with the sanitizer build";
    constexpr int kRows = 20'000, kCols = 7, kCut = 500;
    auto m = std::make_unique<platform::GridModel>();
    QHash<const void*, int> made; // the heap block of each text, by the order it was made in
    m->BeginBatch();
    m->SetMaxCols(kCols);
    m->SetMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            QString text = QString::number(r) + u'-' + QString::number(c);
            made.insert(text.data_ptr().d_ptr(), int(made.size()));
            m->SetText(c, r, text);
        }
    m->SetMaxRows(kRows - kCut);
    m->EndBatch();
    g_freed = 0;
    g_watching = true;
    m.reset();
    g_watching = false;
    ASSERT_LE(g_freed.load(), kMostFrees);
    std::vector<int> order;
    for (size_t i = 0; i < g_freed.load(); ++i)
        if (const auto it = made.constFind(const_cast<const void*>(g_frees[i])); it != made.cend())
            order.push_back(*it);
    EXPECT_EQ(order.size(), size_t((kRows - kCut) * kCols));
    int jumpsBack = 0;
    for (size_t i = 1; i < order.size(); ++i)
        jumpsBack += order[i] < order[i - 1] ? 1 : 0;
    EXPECT_EQ(jumpsBack, 0) << "texts let go before one made earlier";
}
