// Building the level select screen on the real on-disk store: the layout, the hundred
// buttons, and the merges with their 101 reads, 100 or 101 writes and 101 flushes. A flush
// that changes nothing must cost nothing, so the usual entry (nothing new since the last
// visit) must stay far below the frame; the cases that do reach the disk are measured too.
// The store lives in a fresh folder under $ORBELUNE_BENCH_DIR (default: the temp folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/io/key_value_store.h"
#include "engine/platform/test_host.h"
#include "progress/hello_world.h"
#include "progress/progress_record.h"

namespace {

std::filesystem::path bench_dir(const char* name) {
    const char* base = std::getenv("ORBELUNE_BENCH_DIR");
    auto dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path()) /
               (std::string("level-select-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// An engine with the real assets and its store in `dir`, running an empty scene.
std::unique_ptr<engine::Engine> make_engine(const std::filesystem::path& dir) {
    engine::EngineConfig config;
    config.asset_root = ORBELUNE_SOURCE_ASSETS;
    config.store_file = dir / "progress.txt";
    config.audio = std::make_unique<engine::RecordingAudio>();
    config.host = std::make_unique<engine::TestHost>("bench/Host", std::set<std::string>{});
    config.log_sink = [](std::string_view) {};
    auto e = std::make_unique<engine::Engine>(std::move(config));
    e->run_with_scene(engine::Scene::create(*e));
    return e;
}

void reset_progress(int unlock_level) {
    HelloWorld::unlock_level = unlock_level;
    HelloWorld::no_of_stars.fill(0);
    HelloWorld::audio = nullptr;
}

std::unique_ptr<engine::Scene> build(engine::Engine& e) {
    auto scene = HelloWorld::createScene(e);
    // The flushes of a frame reach the disk at its end: that write is part of the build.
    e.store().end_of_frame();
    benchmark::DoNotOptimize(scene.get());
    return scene;
}

// Drops a built screen as the engine does at the end of a frame, so that dead listeners do
// not pile up across iterations.
void drop(engine::Engine& e, std::unique_ptr<engine::Scene> scene) {
    scene.reset();
    e.note_stale_entries();
    e.collect_garbage();
}

void build_once(engine::Engine& e) {
    drop(e, build(e));
}

// Each entry builds a new screen: time the build only, not the dropping of the last one.
void timed_build(benchmark::State& state, engine::Engine& e) {
    auto scene = build(e);
    state.PauseTiming();
    drop(e, std::move(scene));
    state.ResumeTiming();
}

// Half the levels open, the store already holding every key: each write equals what is
// stored, so no flush touches the disk.
void BM_LevelSelectBuildNothingNew(benchmark::State& state) {
    const auto dir = bench_dir("steady");
    auto e = make_engine(dir);
    reset_progress(50);
    for (int i = 0; i <= 50; ++i)
        HelloWorld::no_of_stars[size_t(i)] = 1 + i % 3;
    build_once(*e);  // the first visit writes every key
    const int writes_before = e->store().writes();
    for (auto _ : state)
        timed_build(state, *e);
    state.counters["file_writes"] = double(e->store().writes() - writes_before);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSelectBuildNothingNew)->Unit(benchmark::kMicrosecond);

// The merges alone on the same store, without the layout and the buttons.
void BM_ProgressMergesNothingNew(benchmark::State& state) {
    const auto dir = bench_dir("merges");
    auto e = make_engine(dir);
    reset_progress(50);
    build_once(*e);
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbelune::merge_unlock_level(e->store()));
        benchmark::DoNotOptimize(orbelune::merge_all_stars(e->store()));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgressMergesNothingNew)->Unit(benchmark::kMicrosecond);

// Back from a win: the level's stars are new (the win itself already stored the unlock), so
// one flush reaches the disk with a synced write and rename.
void BM_LevelSelectBuildAfterAWin(benchmark::State& state) {
    const auto dir = bench_dir("win");
    auto e = make_engine(dir);
    reset_progress(10);
    build_once(*e);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HelloWorld::no_of_stars[0] = 1 + run++ % 3;
        e->store().set_int(orbelune::star_key(0), 0);
        e->store().flush();
        state.ResumeTiming();
        timed_build(state, *e);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSelectBuildAfterAWin)->Unit(benchmark::kMicrosecond);

// The very first visit: no key stored yet, so each of the 101 flushes writes the file.
void BM_LevelSelectBuildFirstVisit(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = bench_dir(("fresh-" + std::to_string(run++)).c_str());
        auto e = make_engine(dir);
        reset_progress(0);
        state.ResumeTiming();
        auto scene = build(*e);
        state.PauseTiming();
        drop(*e, std::move(scene));
        e.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelSelectBuildFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
