/*
 * Hands out job indices from a shared atomic counter to threads started for each run, while the
 * calling thread waits, reports progress, joins them and passes on the first exception caught.
 */
#include "tools/lab/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orbelune::lab {

int default_thread_count() {
    // hardware_concurrency() may return 0 when the number is unknown.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

ThreadPool::ThreadPool(int threads) : threads_(std::max(1, threads)) {}

void ThreadPool::run(int count, const std::function<void(int)>& job,
                     const std::function<void(int done)>& on_progress) {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable finished;
    // With 8 threads and 3 jobs, 3 workers start; with a zero or negative count, none do.
    int running = std::min(threads_, std::max(count, 0));

    auto work = [&] {
        // Each next++ claims an index no other worker gets; after a failure, a newly claimed index
        // is dropped unrun.
        for (int i = next++; i < count && !failed; i = next++) {
            try {
                job(i);
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
            ++done;
        }
        std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    std::vector<std::thread> workers;
    workers.reserve(size_t(running));
    // Counts on a copy, because workers already started may be lowering running.
    for (int t = running; t > 0; --t)
        workers.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(200));
            if (on_progress && running > 0) {
                // Released so that finishing workers need not wait for the callback.
                lock.unlock();
                on_progress(done.load());
                lock.lock();
            }
        }
    }
    // The workers use this function's locals by reference, so they must end before it returns;
    // after that, error can be read without the lock.
    for (std::thread& w : workers)
        w.join();
    if (error)
        std::rethrow_exception(error);
    if (on_progress)
        on_progress(done.load());
}

}  // namespace orbelune::lab
