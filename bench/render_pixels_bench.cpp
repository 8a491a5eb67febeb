// The pixels a frame of level 1 fills on a phone's drawing buffer (739 x 1600 with the 2x
// set, as the browser draws 390 x 844 at 3 device pixels a point), counted rather than drawn:
// what a software WebGL's time grows with, as a figure no load of the machine changes. The
// whole game runs headless, level 1 is tapped on its largest group every 24 frames (400 ms)
// for 8 s, and every frame is drawn over the last one's pixels as the browser's is; three
// seeds. Counters, a frame: the pixels of the regions drawn again, the pixels filled (each
// quad's box inside its scissor), the blended ones among them, and the draw calls. With the
// backdrop layer (layer:1) also the pixels copied from it and those drawn into it (counted in
// the pixels filled, over the frames played), and how many times it was drawn; layer:0 is the
// same backend keeping no layer; layer_pixels_each is what one drawing of the layer fills.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/host_calls.h"
#include "board/board_rules.h"
#include "engine/core/node.h"
#include "engine/platform/headless_stage.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/stb_image_decoder.h"
#include "modes/game_statics.h"
#include "modes/gameplay4.h"
#include "progress/hello_world.h"

namespace {

// A backend that covers pixel centres and keeps its pixels, as WebGL does, and only counts.
class CountingRenderer : public engine::Renderer {
  public:
    explicit CountingRenderer(bool layers) : layers_(layers) {}
    engine::TextureId create_texture(int w, int h, const uint8_t*) override {
        sizes_.push_back({w, h});
        return engine::TextureId(sizes_.size());
    }
    engine::TextureId create_target(int w, int h) override { return create_texture(w, h, nullptr); }
    bool keeps_layers() const override { return layers_; }
    engine::TextureId create_layer(int w, int h) override {
        layer_ = create_texture(w, h, nullptr);
        return layer_;
    }
    bool copy_layer(engine::TextureId, const engine::PixelRect& rect) override {
        ++draw_calls;
        const double filled = fill({float(rect.x), float(rect.y), float(rect.x + rect.width),
                                    float(rect.y + rect.height)});
        pixels += filled;
        copied += filled;
        return true;
    }
    void destroy_texture(engine::TextureId) override {}
    void set_target(engine::TextureId t) override {
        target_ = t;
        if (t == layer_ && t != engine::screen_target)
            ++layer_draws;
    }
    void target_size(int* w, int* h) const override {
        if (target_ != engine::screen_target) {
            *w = sizes_[target_ - 1][0], *h = sizes_[target_ - 1][1];
            return;
        }
        *w = width, *h = height;
    }
    void clear(engine::Rgba) override {
        if (target_ == engine::screen_target || target_ == layer_)
            pixels += double(width) * height;
        if (target_ == layer_)
            into_layer += double(width) * height;
    }
    void set_scissor(const engine::PixelRect* r) override {
        scissor_on_ = r != nullptr;
        if (r) {
            scissor_ = *r;
            regions += double(r->width) * r->height;
        }
    }
    bool screen_keeps_pixels() const override { return true; }
    bool scissor_cuts_exactly() const override { return true; }
    bool covers_pixel_centres() const override { return true; }
    void draw_triangles(engine::TextureId, engine::BlendMode blend,
                        std::span<const engine::Vertex> v, std::span<const int> indices) override {
        const bool into = target_ == layer_ && layer_ != engine::screen_target;
        if (target_ != engine::screen_target && !into)
            return;
        ++draw_calls;
        // Quads arrive as two triangles, corners 0 1 2 and 0 2 3.
        for (size_t t = 0; t + 5 < indices.size(); t += 6) {
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (const size_t k : {t, t + 1, t + 2, t + 5}) {
                const engine::Vertex& p = v[size_t(indices[k])];
                b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
                b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
            }
            const double filled = fill(b);
            pixels += filled;
            if (blend != engine::BlendMode::opaque)
                blended += filled;
            if (into)
                into_layer += filled;
        }
    }
    void present() override {}

    const int width = 739, height = 1600;
    double pixels = 0, blended = 0, regions = 0, copied = 0, into_layer = 0;
    int draw_calls = 0, layer_draws = 0;

  private:
    struct Box {
        float left, top, right, bottom;
    };
    // The pixels of a box inside the scissor.
    double fill(Box b) const {
        if (scissor_on_) {
            b.left = std::max(b.left, float(scissor_.x));
            b.right = std::min(b.right, float(scissor_.x + scissor_.width));
            b.top = std::max(b.top, float(scissor_.y));
            b.bottom = std::min(b.bottom, float(scissor_.y + scissor_.height));
        }
        if (b.right <= b.left || b.bottom <= b.top)
            return 0;
        return double(b.right - b.left) * double(b.bottom - b.top);
    }

    bool layers_;
    engine::TextureId layer_ = engine::screen_target;
    std::vector<std::array<int, 2>> sizes_;
    engine::TextureId target_ = engine::screen_target;
    bool scissor_on_ = false;
    engine::PixelRect scissor_;
};

// The cell of the largest group of one colour (none: size 0).
orbelune::board::Cell largest_group(const orbelune::board::Grid& grid, int* size) {
    std::array<std::array<bool, 9>, 9> seen{};
    orbelune::board::Cell best{0, 0};
    *size = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const int kind = grid[size_t(r)][size_t(c)]->kind;
            if (seen[size_t(r)][size_t(c)] || !orbelune::board::is_colour(kind))
                continue;
            int n = 0;
            std::vector<orbelune::board::Cell> todo{{r, c}};
            seen[size_t(r)][size_t(c)] = true;
            while (!todo.empty()) {
                const orbelune::board::Cell at = todo.back();
                todo.pop_back();
                ++n;
                for (const auto& [dr, dc] : {std::array{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nr = at.row + dr, nc = at.col + dc;
                    if (nr < 0 || nr > 8 || nc < 0 || nc > 8 || seen[size_t(nr)][size_t(nc)] ||
                        grid[size_t(nr)][size_t(nc)]->kind != kind)
                        continue;
                    seen[size_t(nr)][size_t(nc)] = true;
                    todo.push_back({nr, nc});
                }
            }
            if (n > *size)
                *size = n, best = {r, c};
        }
    return best;
}

gameplay4* level_scene(engine::HeadlessStage& stage) {
    engine::Scene* running = stage.running_scene();
    if (!running || running->child_count() == 0)
        return nullptr;
    return dynamic_cast<gameplay4*>(running->children()[0].get());
}

void tap_node(engine::HeadlessStage& stage, engine::Node& node) {
    const engine::Size size = node.content_size();
    stage.tap(node.convert_to_world_space({size.width / 2, size.height / 2}));
}

void BM_LevelOneTappedPixels(benchmark::State& state) {
    CountingRenderer counter(state.range(0) != 0);
    double pixels_played = 0, blended_played = 0, regions_played = 0, calls_played = 0;
    double copied_played = 0, into_layer_played = 0, layer_draws_played = 0;
    int frames = 0;
    for (auto _ : state)
        for (const uint64_t seed : {1u, 2u, 3u}) {
            orbelune::reset_game_statics();
            const auto dir = std::filesystem::temp_directory_path() /
                             ("orbelune-pixels-bench-" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir);
            {
                engine::HeadlessOptions o;
                o.asset_root = ORBELUNE_SOURCE_ASSETS;
                o.data_dir = dir;
                o.seed = seed;
                o.sync_store = false;
                o.host_class = std::string(orbelune::host_activity);
                o.host_methods = {"fullPageAd", "hideAd", "rateMe", "str", "privacyPolicy"};
                o.density = 2;
                AppDelegate app;
                engine::HeadlessStage stage(std::move(o));
                engine::StbImageDecoder decoder;
                engine::SceneRenderer renderer(stage.engine(), counter, decoder);
                stage.launch(app);
                stage.step(100);
                HelloWorld(stage.engine()).launch(1);
                stage.step(21);
                gameplay4* scene = level_scene(stage);
                engine::Node* start = scene && scene->start_panel
                                          ? scene->start_panel->get_child_by_name("Button_1")
                                          : nullptr;
                if (!start) {
                    state.SkipWithError("level 1's start panel did not come");
                    return;
                }
                tap_node(stage, *start);
                for (int i = 0; i < 240; ++i) {  // the board falls in
                    stage.step();
                    renderer.render();
                }
                const double pixels = counter.pixels, blended = counter.blended,
                             regions = counter.regions, copied = counter.copied,
                             into_layer = counter.into_layer;
                const int calls = counter.draw_calls, layer_draws = counter.layer_draws;
                for (int f = 0; f < 8 * 60; ++f) {
                    int size = 0;
                    const orbelune::board::Cell cell =
                        f % 24 == 0 ? largest_group(scene->grid, &size) : orbelune::board::Cell{};
                    if (size >= 2)
                        stage.tap(orbelune::board::cell_centre(cell.row, cell.col));
                    stage.step();
                    renderer.render();
                }
                // Only the frames played count.
                pixels_played += counter.pixels - pixels;
                blended_played += counter.blended - blended;
                regions_played += counter.regions - regions;
                calls_played += counter.draw_calls - calls;
                copied_played += counter.copied - copied;
                into_layer_played += counter.into_layer - into_layer;
                layer_draws_played += counter.layer_draws - layer_draws;
                frames += 8 * 60;
            }
            std::filesystem::remove_all(dir);
        }
    const double n = std::max(frames, 1);
    state.counters["pixels_a_frame"] = pixels_played / n;
    state.counters["blended_a_frame"] = blended_played / n;
    state.counters["regions_a_frame"] = regions_played / n;
    state.counters["draw_calls_a_frame"] = calls_played / n;
    state.counters["copied_a_frame"] = copied_played / n;
    state.counters["into_layer_a_frame"] = into_layer_played / n;
    state.counters["layer_draws"] = layer_draws_played;
    // What one drawing of the layer fills (it is drawn while the board falls in).
    state.counters["layer_pixels_each"] =
        counter.layer_draws > 0 ? counter.into_layer / counter.layer_draws : 0;
}
BENCHMARK(BM_LevelOneTappedPixels)
    ->ArgName("layer")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
