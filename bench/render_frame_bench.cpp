// CPU time of rendered frames at 480 x 800 with SDL's software renderer, on a full 9 x 9
// board with its head-up display. A frame is the engine step plus the scene walk, batching
// and rasterising: what the window loop does each frame, less the copy to the screen.
//
// BM_BoardPop is the budgeted figure: a pop of twelve pieces every 50 frames, each piece
// bursting as the board makes it (image/esshu.plist, scale 0.2, opacity 250, particle life
// 0.2 s, emission for 0.05 s times its place in the group); it reports the median, 90th
// percentile and worst frame in thread CPU time, with every frame drawn whole
// (whole_frames:1) and with only what changed drawn again, as the game does (whole_frames:0).
// BM_BoardSteadyBursts keeps twelve bursts emitting for ever and draws whole frames: more
// particles than any pop reaches, the worst case.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/progress_bar.h"
#include "engine/core/sprite.h"
#include "engine/platform/test_host.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl_renderer.h"

namespace {

constexpr float frame_time = 1.0f / 60;
constexpr int pop_size = 12;
constexpr int pop_every = 50;

struct SoftwareTarget {
    SoftwareTarget() {
        SDL_Init(0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::SdlRenderer>(sdl);
    }
    ~SoftwareTarget() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        SDL_Quit();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

struct Stage {
    Stage() {
        engine::EngineConfig config;
        config.asset_root = ORBELUNE_SOURCE_ASSETS;
        config.audio = std::make_unique<engine::RecordingAudio>();
        config.host = std::make_unique<engine::TestHost>("bench/Host", std::set<std::string>{});
        config.log_sink = [](std::string_view) {};
        e = std::make_unique<engine::Engine>(std::move(config));
        renderer = std::make_unique<engine::SceneRenderer>(*e, *target.renderer, decoder);
        // As the window loop sets it up for the software renderer.
        renderer->set_upright_particles_below(24);
        auto owned = engine::Scene::create(*e);
        scene = owned.get();
        e->run_with_scene(std::move(owned));
        build_board();
    }

    // Background, 81 pieces on their cell centres, the score bar and labels on top.
    void build_board() {
        auto* bg = scene->add(engine::Sprite::create(*e, "image/bg1.jpg"));
        bg->set_anchor({0, 0});
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 9; ++col) {
                const std::string picture =
                    "image/" + std::to_string((row * 7 + col * 3) % 5) + ".png";
                auto* piece = scene->add(engine::Sprite::create(*e, picture), 2);
                piece->set_position(float(col) * 50 + 40, float(row) * 50 + 100);
            }
        auto* bar_back = scene->add(engine::Sprite::create(*e, "image/progress bar.png"), 3);
        bar_back->set_position(240, 740);
        auto* bar = scene->add(engine::ProgressBar::create(*e, "image/progress bar fill.png"), 4);
        bar->set_position(240, 740);
        bar->set_percent(60);
        for (auto [x, text] :
             {std::pair{90.0f, "2450"}, std::pair{240.0f, "17"}, std::pair{390.0f, "5000"}}) {
            auto* label = scene->add(engine::Label::create(*e, "fonts/font.fnt", text), 5);
            label->set_position(x, 690);
        }
    }

    // One popped piece's burst; emission -1 keeps it emitting.
    void burst(int place, float emission) {
        auto* b = scene->add(engine::ParticleSystem::create(*e, "image/esshu.plist"), 6);
        b->set_position(float(place % 4) * 50 + 140, float(place / 4) * 50 + 300);
        b->set_scale(0.2f);
        b->set_opacity(250);
        b->set_life(0.2f);
        b->set_duration(emission);
        b->set_auto_remove_on_finish(emission > 0);
    }

    // `whole`: the whole frame drawn again, as after a resize or in a transition; otherwise
    // only what changed, as the window loop draws on a software framebuffer.
    void frame(bool whole) {
        e->step(frame_time);
        if (whole)
            renderer->invalidate();
        renderer->render();
    }

    SoftwareTarget target;
    engine::SdlImageDecoder decoder;
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<engine::SceneRenderer> renderer;
    engine::Scene* scene = nullptr;
};

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_BoardPop(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    Stage stage;
    for (int i = 0; i < 30; ++i)  // decode every picture first
        stage.frame(true);
    std::vector<double> frames;
    int n = 0;
    for (auto _ : state) {
        if (n++ % pop_every == 0)
            for (int i = 0; i < pop_size; ++i)
                stage.burst(i, 0.05f * float(i + 1));
        const double start = thread_cpu_ms();
        stage.frame(whole);
        frames.push_back(thread_cpu_ms() - start);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["worst_ms"] = frames.back();
    state.counters["triangles_last"] = stage.renderer->last_frame().triangles;
}
BENCHMARK(BM_BoardPop)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("whole_frames")
    ->Iterations(pop_every * 40)
    ->Unit(benchmark::kMillisecond);

void BM_BoardSteadyBursts(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < int(state.range(0)); ++i)
        stage.burst(i, -1);
    for (int i = 0; i < 60; ++i)  // pictures decoded, particles at their steady number
        stage.frame(true);
    for (auto _ : state)
        stage.frame(true);
    state.counters["draw_calls"] = stage.renderer->last_frame().draw_calls;
    state.counters["triangles"] = stage.renderer->last_frame().triangles;
}
BENCHMARK(BM_BoardSteadyBursts)
    ->Arg(0)
    ->Arg(pop_size)
    ->ArgName("bursts")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
