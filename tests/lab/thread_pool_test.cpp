// The pool runs every job once, whatever the number of threads, and hands back a job's
// exception.
#include "tools/lab/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace orbelune::lab {
namespace {

// Runs batches of counting jobs on pools of different sizes and checks the counters after run
// returns, which must therefore wait for the whole batch.
TEST(ThreadPool, EveryJobExactlyOnce) {
    for (int threads : {1, 3, 16}) {
        constexpr int count = 500;
        // Atomics cannot be copied or moved, so the vector gets its full size at once and never
        // grows.
        std::vector<std::atomic<int>> runs(count);
        // A plain int: the test relies on progress calls not overlapping.
        int last_progress = -1;
        ThreadPool(threads).run(
            count, [&](int i) { ++runs[size_t(i)]; }, [&](int done) { last_progress = done; });
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(runs[size_t(i)].load(), 1) << "job " << i << " on " << threads << " threads";
        EXPECT_EQ(last_progress, count) << "the last progress report counts every job";
    }
}

TEST(ThreadPool, MoreThreadsThanJobsAndNoJobs) {
    std::atomic<int> runs{0};
    ThreadPool(8).run(2, [&](int) { ++runs; });
    EXPECT_EQ(runs.load(), 2) << "idle threads do nothing";
    // The counter is not reset, so staying at 2 proves that no job ran.
    ThreadPool(4).run(0, [&](int) { ++runs; });
    EXPECT_EQ(runs.load(), 2) << "an empty batch runs nothing";
}

TEST(ThreadPool, RethrowsAJobsException) {
    // An exception leaving a thread's own function would end the program, so the pool has to carry
    // it to the caller of run.
    EXPECT_THROW(ThreadPool(4).run(100,
                                   [](int i) {
                                       if (i == 37)
                                           throw std::runtime_error("job 37");
                                   }),
                 std::runtime_error)
        << "a failing job is not swallowed";
}

}  // namespace
}  // namespace orbelune::lab
