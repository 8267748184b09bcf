#include "platform/chart/chartpool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace chart {

namespace {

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
        {
            std::lock_guard<std::mutex> lock(m_);
            while (int(workers_.size()) < helpers)
                workers_.emplace_back([this] { loop(); });
            work_ = &work;
            n_ = n;
            next_.store(0);
            wanted_ = helpers;
            running_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        share();
        std::unique_lock<std::mutex> lock(m_);
        wanted_ = 0; // the work is handed out: helpers not yet awake stay asleep
        done_.wait(lock, [this] { return running_ == 0; });
        work_ = nullptr;
    }

private:
    void share()
    {
        for (int k; (k = next_.fetch_add(1)) < n_;)
            (*work_)(k);
    }
    void loop()
    {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (generation_ != seen && wanted_ > 0); });
            if (stop_)
                return;
            seen = generation_;
            --wanted_;
            ++running_;
            lock.unlock();
            share();
            lock.lock();
            if (--running_ == 0)
                done_.notify_all();
        }
    }

    std::mutex call_, m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* work_ = nullptr;
    int n_ = 0, wanted_ = 0, running_ = 0;
    std::atomic<int> next_{0};
    unsigned long long generation_ = 0;
    bool stop_ = false;
};

} // namespace

void parallelFor(int n, int threads, const std::function<void(int)>& work)
{
    static Pool pool;
    pool.run(n, threads, work);
}

} // namespace chart
