// Whole games of the level lab: level 1 played with the greedy policy from launch to the
// decided result, one game per iteration (games/s per core is items_per_second). The
// threaded variant plays side by side, one game per thread, as the lab does.
#include <benchmark/benchmark.h>

#include "tools/lab/game_driver.h"

namespace {

void BM_Level1GreedyGame(benchmark::State& state) {
    orbelune::lab::GameSetup setup;
    setup.level = 1;
    setup.policy = orbelune::lab::PolicyKind::greedy;
    setup.run_seed = 1;
    int game = int(state.thread_index()) * 1000000;
    int64_t frames = 0;
    int64_t won = 0;
    for (auto _ : state) {
        setup.game = game++;
        const orbelune::lab::GameRecord record = orbelune::lab::play_game(setup);
        frames += record.frames;
        won += record.outcome == orbelune::lab::GameOutcome::won;
        benchmark::DoNotOptimize(record.score);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_game"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["win_rate"] =
        benchmark::Counter(double(won), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Level1GreedyGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level1GreedyGame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Threads(2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
