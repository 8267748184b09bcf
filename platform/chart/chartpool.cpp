#include "platform/chart/chartpool.h"

#if defined(__linux__)
#include <sched.h>
#endif
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace chart {

namespace {

// The cores this process may run on (fewer than the machine's when it is bound to some).
unsigned machineThreads()
{
    static const unsigned n = [] {
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
            return unsigned(CPU_COUNT(&set));
#endif
        return std::max(1u, std::thread::hardware_concurrency()); // reads system files
    }();
    return n;
}

class Pool {
public:
    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

    void run(int n, int threads, const std::function<void(int)>& work)
    {
        std::unique_lock<std::mutex> busy(call_, std::try_to_lock);
        if (!busy.owns_lock() || threads <= 1 || n <= 1) {
            for (int k = 0; k < n; ++k)
                work(k);
            return;
        }
        const int helpers = std::min(threads, n) - 1;
        bool sleepers;
        {
            std::lock_guard<std::mutex> lock(m_);
            while (int(workers_.size()) < helpers)
                workers_.emplace_back([this] { loop(); });
            work_ = &work;
            n_ = n;
            next_.store(0);
            gate_.store(uint64_t(helpers) << 32);
            generation_.fetch_add(1, std::memory_order_release);
            sleepers = sleeping_ > 0;
        }
        if (sleepers)
            wake_.notify_all();
        share();
        gate_.fetch_and(kRunning); // the work is handed out: helpers not yet awake stay out
        watch([this] { return (gate_.load(std::memory_order_acquire) & kRunning) == 0; });
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return (gate_.load() & kRunning) == 0; });
        work_ = nullptr;
    }

private:
    void share()
    {
        for (int k; (k = next_.fetch_add(1)) < n_;)
            (*work_)(k);
    }
    // A paint shares out work several times in a row, and waking a sleeping thread costs tens
    // of microseconds (more on a virtual machine): a helper watches for the next call, and the
    // caller for the helpers' last pieces, a little while before sleeping. Not on one or two
    // cores, where the watching would take the time of the program's other threads.
    template <class Done> static void watch(Done done)
    {
        if (machineThreads() <= 2)
            return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
        for (int k = 1; !done(); ++k) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#else
            std::this_thread::yield();
#endif
            if (k % 64 == 0 && std::chrono::steady_clock::now() > until)
                return;
        }
    }
    void loop()
    {
        unsigned long long seen = 0;
        for (;;) {
            watch([&] { return generation_.load(std::memory_order_acquire) != seen || stop_.load(); });
            if (generation_.load() == seen && !stop_) {
                std::unique_lock<std::mutex> lock(m_);
                if (!stop_ && generation_.load() == seen) {
                    ++sleeping_;
                    wake_.wait(lock, [&] { return stop_ || generation_.load() != seen; });
                    --sleeping_;
                }
            }
            if (stop_)
                return;
            seen = generation_.load();
            // A place among the call's helpers, if one is left; taken without the lock, which
            // every helper waking at once would queue on.
            uint64_t g = gate_.load();
            bool joined = false;
            while ((g >> 32) != 0 && !joined)
                joined = gate_.compare_exchange_weak(g, g - (uint64_t(1) << 32) + 1);
            if (!joined)
                continue; // that call's work is handed out already
            share();
            if ((gate_.fetch_sub(1) & kRunning) == 1) {
                std::lock_guard<std::mutex> lock(m_); // the caller may be on its way to sleep
                done_.notify_all();
            }
        }
    }

    std::mutex call_, m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* work_ = nullptr;
    int n_ = 0, sleeping_ = 0;
    // The helpers a call still wants (high half) and those working on it (low half).
    static constexpr uint64_t kRunning = 0xffffffffu;
    std::atomic<uint64_t> gate_{0};
    std::atomic<int> next_{0};
    std::atomic<unsigned long long> generation_{0};
    std::atomic<bool> stop_{false};
};

} // namespace

void parallelFor(int n, int threads, const std::function<void(int)>& work)
{
    static Pool pool;
    pool.run(n, threads, work);
}

int drawingThreads()
{
    return int(std::min(4u, machineThreads()));
}

int computeThreads()
{
    return int(machineThreads());
}

} // namespace chart
