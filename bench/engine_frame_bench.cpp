// The headless frame step with 200 sprites each running a few actions.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/recording_audio.h"
#include "engine/core/action.h"
#include "engine/core/engine.h"
#include "engine/core/sprite.h"
#include "engine/platform/test_host.h"

namespace {

void BM_FrameStep200Sprites(benchmark::State& state) {
    engine::EngineConfig config;
    config.asset_root = ORBELUNE_SOURCE_ASSETS;
    config.audio = std::make_unique<engine::RecordingAudio>();
    config.host = std::make_unique<engine::TestHost>("bench/Host", std::set<std::string>{});
    config.log_sink = [](std::string_view) {};
    engine::Engine e(std::move(config));
    auto scene = engine::Scene::create(e);
    // Kept because the unique_ptr is moved into the engine on the next line, and the sprites are
    // added after that.
    engine::Scene* root = scene.get();
    e.run_with_scene(std::move(scene));
    for (int i = 0; i < 200; ++i) {
        auto* s = root->add(engine::Sprite::create(e, "image/1.png"), 2);
        // Nine to a row, 50 apart: sprite 10 is in column 1 of row 1, at (90, 150).
        s->set_position(float(i % 9) * 50 + 40, float(i / 9) * 50 + 100);
        using namespace engine;
        // The second half of each pair takes back the first and the pairs repeat for ever, so the
        // sprites neither drift nor run out of work, however many iterations are timed.
        s->run_action(repeat_forever(sequence(move_by(0.3f, {0, 3}), move_by(0.3f, {0, -3}))));
        s->run_action(repeat_forever(sequence(rotate_by(1.0f, 5), rotate_by(1.0f, -5))));
        s->run_action(repeat_forever(sequence(scale_to(0.5f, 1.1f), scale_to(0.5f, 1.0f))));
    }
    // The step is a fixed 1/60 s, whatever time an iteration really takes.
    for (auto _ : state)
        e.step(1.0f / 60);
    state.counters["sprites"] = 200;
}
BENCHMARK(BM_FrameStep200Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
