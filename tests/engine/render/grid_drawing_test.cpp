// The waves effect as the renderer draws it, on a renderer that records its calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/grid_node.h"
#include "engine/core/sprite.h"
#include "engine/render/scene_renderer.h"
#include "support/test_engine.h"
#include "tests/engine/render/recording_renderer.h"

namespace {

using engine::Vertex;
using testing_support::BlankDecoder;
using testing_support::DrawCall;
using testing_support::RecordingRenderer;

const std::filesystem::path assets = std::filesystem::path(ORBELUNE_FIXTURES) / "render/assets";

// A grid with one sprite in it, on a screen where a design unit is a pixel. Each test builds its
// own renderer, after setting the recorder's flags, and reads the calls back from the recorder.
class GridDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = env.run_scene();
        grid = scene->add(engine::GridNode::create(*env));
        // The 4 x 2 picture, ten times its size: x 200..240, y 600..620 of the design area,
        // pixel rows 180..200 of the 480 x 800 screen.
        icon = grid->add(engine::Sprite::create(*env, "image/a.png"), 20);
        // With the anchor at the bottom-left, the position is the picture's corner and the extents
        // are whole pixels.
        icon->set_anchor({0, 0});
        icon->set_position(200, 600);
        icon->set_scale(10);
    }
    // Leaves the grid in the middle of an endless wave, so its mesh is out of its resting shape
    // when a test renders.
    void start_waves() {
        grid->run_action(engine::repeat_forever(engine::waves({1.5f, {3, 3}, 2, 5, true, true})));
        env.step(20);
    }
    // The pointers lead into the recorder's list, so they hold only until it is reset or another
    // call is recorded.
    std::vector<const DrawCall*> calls_on(engine::TextureId target) const {
        std::vector<const DrawCall*> out;
        for (const DrawCall& c : recorder.calls)
            if (c.target == target)
                out.push_back(&c);
        return out;
    }

    testing_support::TestEngine env{assets};
    RecordingRenderer recorder;
    BlankDecoder decoder;
    engine::Scene* scene = nullptr;
    engine::GridNode* grid = nullptr;
    engine::Sprite* icon = nullptr;
};

// Half the cross product of two edges, taken in texture coordinates and scaled to the pixels of a
// w x h texture. The absolute value makes the winding irrelevant and keeps folded triangles from
// cancelling others in a sum.
float triangle_area(const Vertex& a, const Vertex& b, const Vertex& c, float w, float h) {
    return std::abs((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v)) * w * h / 2;
}

TEST_F(GridDrawingTest, AStillGridDrawsItsChildrenAsAPlainNodeDoes) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    renderer.render();
    // No texture in between: the sprite's two triangles go straight to the screen.
    EXPECT_TRUE(recorder.targets_created.empty());
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].target, engine::screen_target);
    EXPECT_EQ(recorder.calls[0].triangles(), 2u);
}

TEST_F(GridDrawingTest, ARunningGridShowsItsChildrenThroughATextureOnTheMovedMesh) {
    start_waves();
    grid->set_opacity(128);
    engine::SceneRenderer renderer(*env, recorder, decoder);
    renderer.render();

    // A texture just big enough for the picture, one pixel to spare all round.
    ASSERT_EQ(recorder.targets_created.size(), 1u);
    const engine::TextureId target = recorder.targets_created[0];
    // The recorder's ids start at 1, so a texture's size is at its id less one.
    const auto& size = recorder.sizes[target - 1];
    // The 40 x 20 picture with a pixel added on both sides: 40 + 2 by 20 + 2.
    EXPECT_EQ(size.width, 42);
    EXPECT_EQ(size.height, 22);
    const auto into_texture = calls_on(target);
    ASSERT_EQ(into_texture.size(), 1u);
    for (const Vertex& v : into_texture[0]->vertices) {
        // Inside the texture the picture starts after the spare pixel, so its edges are at 1 and 1
        // + 40, and below at 1 and 1 + 20.
        EXPECT_TRUE(v.x == 1 || v.x == 41) << v.x;
        EXPECT_TRUE(v.y == 1 || v.y == 21) << v.y;
        EXPECT_EQ(v.color.a, 255) << "the grid's opacity is the mesh's, not the picture's";
    }
    ASSERT_FALSE(recorder.target_log.empty());
    // The screen has to be the target again by the end, or later drawing would land in the
    // texture.
    EXPECT_EQ(recorder.target_log.back(), engine::screen_target);

    // On screen only the mesh, covering the texture's used part exactly once.
    const auto on_screen = calls_on(engine::screen_target);
    ASSERT_EQ(on_screen.size(), 1u);
    const DrawCall& mesh = *on_screen[0];
    EXPECT_EQ(mesh.texture, target);
    float covered = 0;
    float most_moved = 0;
    for (size_t t = 0; t < mesh.triangles(); ++t) {
        covered += triangle_area(mesh.corner(t, 0), mesh.corner(t, 1), mesh.corner(t, 2), 42, 22);
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = mesh.corner(t, k);
            EXPECT_EQ(v.color.a, 128);
            EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1) << v.u << "," << v.v;
            // Where that texel rests on screen, and how far the waves took it.
            const float rest_x = 199 + v.u * 42, rest_y = 179 + v.v * 22;
            // The texture's left edge rests at pixel 199, one before the picture's 200, and its
            // top at 179. A corner with u 0.5 therefore rests at 199 + 21 = 220 and may be found
            // between 215 and 225, give or take rounding.
            EXPECT_LE(std::abs(v.x - rest_x), 5.01f);
            EXPECT_LE(std::abs(v.y - rest_y), 5.01f);
            most_moved = std::max({most_moved, std::abs(v.x - rest_x), std::abs(v.y - rest_y)});
        }
    }
    // The triangles' areas add up to the 924 pixels of the texture; a gap would lower the sum and
    // an overlap would raise it.
    EXPECT_NEAR(covered, 42 * 22, 0.5);
    EXPECT_GT(most_moved, 1) << "the picture ripples";
}

TEST_F(GridDrawingTest, TheTwoTargetsTakeTurnsSoAPartialRedrawStillSeesTheGrid) {
    recorder.keeps_pixels = true;
    start_waves();
    engine::SceneRenderer renderer(*env, recorder, decoder);
    renderer.render();
    // From here no action moves the mesh, yet the loop expects each of the three frames to be
    // drawn.
    grid->stop_all_actions();  // the mesh stands still from now on
    std::vector<engine::TextureId> shown;
    for (int frame = 0; frame < 3; ++frame) {
        // A reset keeps the list of created targets, so the count at the end includes the render
        // before the loop.
        recorder.reset();
        EXPECT_TRUE(renderer.render()) << "frame " << frame;
        const auto on_screen = calls_on(engine::screen_target);
        ASSERT_FALSE(on_screen.empty());
        // The mesh is the last thing drawn on screen; a partial redraw may put other calls, such
        // as a region's fill, before it.
        shown.push_back(on_screen.back()->texture);
    }
    // The textures go A, B, A: two are enough, and the one shown in a frame differs from the one
    // shown just before.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(recorder.targets_created.size(), 2u) << "kept from frame to frame";
}

TEST_F(GridDrawingTest, WhatLiesOutsideTheGridIsCutAndNothingToDrawMakesNoTexture) {
    start_waves();
    icon->set_position(460, 600);  // runs 20 units past the right edge
    engine::SceneRenderer renderer(*env, recorder, decoder);
    renderer.render();
    ASSERT_EQ(recorder.targets_created.size(), 1u);
    // The picture starts at 460 and its spare pixel at 459, while the right side ends at the
    // grid's edge, 480, with no spare pixel: 21 wide.
    EXPECT_EQ(recorder.sizes[recorder.targets_created[0] - 1].width, 480 - 459);

    icon->remove_from_parent();
    env.step();
    recorder.reset();
    renderer.render();
    // Still the one target from the first render, as the reset does not clear this list; the empty
    // grid added none.
    EXPECT_EQ(recorder.targets_created.size(), 1u);
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
