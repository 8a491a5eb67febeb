// Redrawing only what changed must give the very pixels a whole redraw gives, frame after
// frame, with pictures moving, scaling, turning, fading and particles flying; and a frame in
// which nothing changed draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/action.h"
#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/sprite.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "support/test_engine.h"

namespace {

// The same SDL renderer, but one that never keeps its pixels: every frame drawn whole.
class WholeFrames : public engine::Renderer {
  public:
    // Calls go on to the wrapped renderer, which must outlive this one. What is not passed on is
    // screen_keeps_pixels(), so the scene renderer does not hear SDL's answer and cannot count on
    // the last frame still being there.
    explicit WholeFrames(engine::SdlRenderer& r) : r_(r) {}
    engine::TextureId create_texture(int w, int h, const uint8_t* p) override {
        return r_.create_texture(w, h, p);
    }
    engine::TextureId create_target(int w, int h) override { return r_.create_target(w, h); }
    void destroy_texture(engine::TextureId t) override { r_.destroy_texture(t); }
    void set_target(engine::TextureId t) override { r_.set_target(t); }
    void target_size(int* w, int* h) const override { r_.target_size(w, h); }
    void clear(engine::Rgba c) override { r_.clear(c); }
    void set_scissor(const engine::PixelRect* rect) override { r_.set_scissor(rect); }
    void draw_triangles(engine::TextureId t, engine::BlendMode b, std::span<const engine::Vertex> v,
                        std::span<const int> i) override {
        r_.draw_triangles(t, b, v, i);
    }
    // Nothing has to reach a screen, as the test reads the picture back from the renderer.
    void present() override {}

  private:
    engine::SdlRenderer& r_;
};

// A 480 by 800 picture in memory with a software renderer drawing into it, so no window is needed.
// Each way of drawing gets its own, and neither can paint over the other's pixels.
struct Surface {
    Surface() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::SdlRenderer>(sdl);
    }
    ~Surface() {
        // Taken down in the reverse order of making: the engine's renderer uses the SDL one, which
        // draws into the surface. Left to the member's own destructor, it would go only after both
        // were freed.
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::vector<uint8_t> pixels() const {
        std::string error;
        return renderer->read_pixels(&error)->rgba;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

TEST(PartialRedraw, GivesTheSamePixelsAsWholeFrames) {
    testing_support::TestEngine env(ORBELUNE_TEST_ASSETS);
    engine::Scene* scene = env.run_scene();
    using namespace engine;
    auto* bg = scene->add(Sprite::create(*env, "image1/menu.jpg"));
    bg->set_anchor({0, 0});
    auto* cloud = scene->add(Sprite::create(*env, "image1/cloud1.png"), 1);
    cloud->set_position(60.3f, 700.6f);
    // Moves there and back between x 60.3 and 192.0. The fractions put its edges between pixels,
    // where an area rounded too small would leave a trace behind.
    cloud->run_action(
        repeat_forever(sequence(move_by(1.0f, {131.7f, -3}), move_by(1.0f, {-131.7f, 3}))));
    auto* title = scene->add(Sprite::create(*env, "image1/title_orbe.png"), 2);
    title->set_position(243, 600);  // still: only touched by what moves past it
    auto* button = scene->add(Sprite::create(*env, "image1/btn_play.png"), 2);
    button->set_position(250, 330);
    button->set_scale(1.5f);  // scaled, also still
    auto* piece = scene->add(Sprite::create(*env, "image/3.png"), 3);
    piece->set_position(200, 420);
    piece->run_action(repeat_forever(sequence(rotate_by(0.5f, 40), scale_by(0.5f, 1.4f),
                                              rotate_by(0.5f, -40), scale_by(0.5f, 1 / 1.4f))));
    // A second action on the same piece: turning and scaling take 2 s a round, this one 1.4 s, so
    // the two start together again only after 14 s and the frames keep meeting new mixes of place,
    // angle and size.
    piece->run_action(repeat_forever(sequence(move_by(0.7f, {90, 10}), move_by(0.7f, {-90, -10}))));
    auto* label = scene->add(Label::create(*env, "fonts/font.fnt", "0"), 4);
    label->set_position(240, 760);
    auto* burst = scene->add(ParticleSystem::create(*env, "image/esshu.plist"), 5);
    burst->set_position(330, 350);
    burst->set_duration(-1);
    burst->set_scale(0.4f);

    // Declared before the scene renderers that draw through them, and so destroyed after them.
    Surface partial_surface, whole_surface;
    engine::SdlImageDecoder decoder;
    engine::SceneRenderer partial(*env, *partial_surface.renderer, decoder);
    WholeFrames whole_backend(*whole_surface.renderer);
    engine::SceneRenderer whole(*env, whole_backend, decoder);
    // If the surface did not keep its pixels, both sides would draw whole frames and the
    // comparison would prove nothing.
    ASSERT_TRUE(partial_surface.renderer->screen_keeps_pixels());

    int mismatches = 0;
    for (int frame = 0; frame < 150; ++frame) {
        // The changes cover what movement does not: new text in a still label, a fade set at once,
        // and a piece that vanishes, whose old place must be filled with what lay behind it.
        if (frame == 60)
            label->set_string("1250");
        if (frame == 90)
            cloud->set_opacity(128);
        if (frame == 110)
            piece->remove_from_parent();
        // One step, then both renderers draw the same state of the scene. A step between the two
        // would make them differ for no fault of the redraw.
        env.step();
        partial.render();
        whole.render();
        // Compared after every frame, as a wrong patch may be painted over by a later one and be
        // gone at the end.
        if (partial_surface.pixels() != whole_surface.pixels())
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0) << "frames that differ from a whole redraw";

    // Stop everything that moves: the next frame has nothing to draw.
    burst->remove_from_parent();
    // The piece left at frame 110, so the cloud is the last sprite with actions running.
    cloud->stop_all_actions();
    env.step();
    // This render still has work, clearing the place where the burst was. The next follows with no
    // step between, so nothing has changed for it.
    partial.render();
    EXPECT_FALSE(partial.render()) << "an unchanged frame draws nothing";
    EXPECT_EQ(partial.last_frame().draw_calls, 0);
}

}  // namespace
