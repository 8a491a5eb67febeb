// Runs a numbered batch of independent jobs on a fixed number of threads. Jobs write their
// results into slots of their own index, so the outcome never depends on the scheduling.
#pragma once

#include <functional>

namespace orbelune::lab {

// Threads to use when the command line names none: one per core, at least one.
int default_thread_count();

class ThreadPool {
  public:
    explicit ThreadPool(int threads);

    // Calls job(i) for every i in [0, count), each exactly once, spread over the threads;
    // returns when all are done. `on_progress(done)` runs on the calling thread now and then
    // while the jobs run, and once at the end. An exception thrown by a job is rethrown here
    // after the other threads have stopped taking jobs.
    void run(int count, const std::function<void(int)>& job,
             const std::function<void(int done)>& on_progress = {});

    int threads() const { return threads_; }

  private:
    int threads_;
};

}  // namespace orbelune::lab
