// Building a game scene of the reference mode, with its 100 star merges (a write and a flush
// each) on the real on-disk store and the real assets.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/io/key_value_store.h"
#include "engine/platform/test_host.h"
#include "modes/gameplay4.h"
#include "progress/hello_world.h"

namespace {

// The engine of one run, on a store in a fresh temporary folder.
struct BenchGame {
    BenchGame()
        : dir(std::filesystem::temp_directory_path() /
              ("orbelune-scene-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        engine::EngineConfig config;
        config.asset_root = ORBELUNE_SOURCE_ASSETS;
        config.store_file = dir / "progress.txt";
        config.audio = std::make_unique<engine::RecordingAudio>();
        config.host = std::make_unique<engine::TestHost>("bench/Host", std::set<std::string>{});
        config.log_sink = [](std::string_view) {};
        e = std::make_unique<engine::Engine>(std::move(config));
        HelloWorld::current_level = 0;
        HelloWorld::no_of_stars.fill(0);
        gameplay4::target = 3000;
        gameplay4::moves = 40;
    }
    ~BenchGame() {
        e.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> e;
};

// The usual build: the merges find nothing new, so no file is written.
void BM_BuildGameScene(benchmark::State& state) {
    BenchGame game;
    for (auto _ : state) {
        auto scene = gameplay4::createScene(*game.e);
        game.e->store().end_of_frame();  // the frame's flushes reach the disk at its end
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["files_written"] = double(game.e->store().writes());
}
BENCHMARK(BM_BuildGameScene)->Unit(benchmark::kMicrosecond);

// The build after a win (a replay): one star key rises, so one merge writes the file.
void BM_BuildGameSceneAfterAWin(benchmark::State& state) {
    BenchGame game;
    int level = 0;
    for (auto _ : state) {
        HelloWorld::no_of_stars[size_t(level)] += 1;
        level = (level + 1) % 100;
        auto scene = gameplay4::createScene(*game.e);
        game.e->store().end_of_frame();  // the frame's flushes reach the disk at its end
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["files_written"] =
        benchmark::Counter(double(game.e->store().writes()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildGameSceneAfterAWin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
