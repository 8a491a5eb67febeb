/*
 * Builds small scenes, draws them through a SceneRenderer into a recorder instead of a screen, and
 * checks the draw calls, vertices, colours, scissors and textures that come out. Sprites carry a
 * number in the red channel of their tint, so a recorded quad can be traced back to its node.
 * Scenes are laid out in design units with y upward while recorded vertices are pixels with y
 * downward: on a 480 x 800 target, design y 100 is pixel row 700. Time moves only when a test
 * steps the engine, 60 frames to the second. The recorder gathers across renders, so it is reset
 * before a frame that is to be counted alone.
 */
#include "engine/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/progress_bar.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"
#include "support/test_engine.h"
#include "tests/engine/render/recording_renderer.h"

namespace {

using engine::Rgba;
using engine::Vertex;
using testing_support::BlankDecoder;
using testing_support::RecordingRenderer;

// Expected numbers below rest on the sizes of these pictures: image/a.png is 4 x 2 design units
// and image/b.png 2 x 2. Replacing either with another size breaks the tests that scale them to a
// round number.
const std::filesystem::path assets = std::filesystem::path(ORBELUNE_FIXTURES) / "render/assets";

// Edges in target pixels, with y growing downward, so top is the smaller of the two rows.
struct Box {
    float left, top, right, bottom;
};

// The first vertex seeds the box, rather than zeros, so that a shape away from the origin is not
// stretched to reach it. The vector must therefore hold at least one vertex.
Box bounds(const std::vector<Vertex>& v) {
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (const Vertex& p : v) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

class SceneRendererTest : public ::testing::Test {
  protected:
    // The scene is run on first use and the pointer kept. It goes on naming that first scene after
    // replace_scene, so tests call this only before they change scenes.
    engine::Scene* scene() {
        if (!scene_)
            scene_ = env.run_scene();
        return scene_;
    }
    // The tag goes into red alone and is read back by red_channel_per_quad() or from the vertex
    // colours. Tags must differ within a test if their quads are to be told apart; 0 is best left
    // out, since a black fill also has red 0.
    engine::Sprite* sprite(engine::Node* parent, const char* image, uint8_t tint_r, int z = 0) {
        auto* s = parent->add(engine::Sprite::create(*env, image), z);
        s->set_color({tint_r, 255, 255});
        return s;
    }
    // A window of 100 x 100 at (50, 50) onto content four windows wide.
    engine::ScrollView* horizontal_view() {
        auto* view = scene()->add(engine::ScrollView::create(*env));
        // With the anchor at the bottom-left corner the position is that corner, so content at x
        // in the view lands at 50 + x on the screen while the offset is zero.
        view->set_anchor({0, 0});
        view->set_position(50, 50);
        view->set_content_size({100, 100});
        view->set_inner_size({400, 100});
        view->set_direction(engine::ScrollDirection::horizontal);
        return view;
    }
    // Takes the first of each pair of triangles, in drawing order. It holds only while each shape
    // recorded is two triangles in a row; a shape cut into more would shift the tags after it.
    std::vector<uint8_t> red_channel_per_quad() const {
        std::vector<uint8_t> out;
        const auto colors = recorder.triangle_colors();
        for (size_t i = 0; i < colors.size(); i += 2)
            out.push_back(colors[i].r);
        return out;
    }

    testing_support::TestEngine env{assets};
    RecordingRenderer recorder;
    BlankDecoder decoder;
    engine::Scene* scene_ = nullptr;
};

// The order is checked with all pictures in one place and one texture, so the tags alone tell the
// sequence: the whole record is one batch and reads straight from back to front.
TEST_F(SceneRendererTest, NegativeZFirstThenTheNodeThenTheRestInOrderOfAddition) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    auto* parent = sprite(scene(), "image/a.png", 100);
    sprite(parent, "image/a.png", 40, 1);
    sprite(parent, "image/a.png", 10, -1);
    sprite(parent, "image/a.png", 20, 0);
    sprite(parent, "image/a.png", 30, 0);
    sprite(parent, "image/a.png", 11, -1);
    auto* late = sprite(scene(), "image/a.png", 200);
    // Added last but moved below zero, so it must come before its sibling, the parent, and all of
    // that sibling's children. A z set after adding has to sort just as one given to add().
    late->set_local_z_order(-5);
    renderer.render();
    EXPECT_EQ(red_channel_per_quad(), (std::vector<uint8_t>{200, 10, 11, 100, 20, 30, 40}))
        << "z < 0 below the node, equal z in order of addition, z changed after adding honoured";
    EXPECT_EQ(recorder.calls.size(), 1u) << "one picture, one batch";
}

TEST_F(SceneRendererTest, FullTransformAndExactFitOnAnyTargetSize) {
    struct Case {
        int width, height;
        // In pixels. The picture's centre at design (100, 200) is pixel (100, 600) at 480 x 800,
        // and 3 to each side and 4 up and down give 97..103 by 596..604. At 960 x 400 x doubles
        // and y halves: 194..206 by 298..302.
        Box expected;
        float corner_x, corner_y;  // where the picture's bottom-left corner lands
    };
    // A 4 x 2 picture scaled (2, 3) and turned 90 degrees clockwise around (100, 200): 6 wide,
    // 8 high in design units; its bottom-left corner turns to the top-left.
    const Case cases[] = {
        {480, 800, {97, 596, 103, 604}, 97, 596},
        {960, 400, {194, 298, 206, 302}, 194, 298},  // axes stretched independently
        {240, 800, {48.5f, 596, 51.5f, 604}, 48.5f, 596},
    };
    auto* s = sprite(scene(), "image/a.png", 255);
    s->set_position(100, 200);
    s->set_scale(2, 3);
    s->set_rotation(90);
    // The scene stays the same from case to case; only the target, and a renderer built for it,
    // changes. The fit must therefore come from the target's size and not from anything stored in
    // the nodes.
    for (const Case& c : cases) {
        RecordingRenderer target(c.width, c.height);
        engine::SceneRenderer renderer(*env, target, decoder);
        renderer.render();
        ASSERT_EQ(target.calls.size(), 1u);
        const auto& v = target.calls[0].vertices;
        const Box b = bounds(v);
        EXPECT_NEAR(b.left, c.expected.left, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(b.top, c.expected.top, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(b.right, c.expected.right, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-3) << c.width << "x" << c.height;
        // The bounds alone would be the same for a turn the other way, so one corner is followed
        // by its texture coordinates. From the centre it starts 4 left and 3 down; a clockwise
        // quarter turn puts it 3 left and 4 up, at pixel (97, 596) on the first target.
        const auto bottom_left =
            std::find_if(v.begin(), v.end(), [](const Vertex& p) { return p.u == 0 && p.v == 1; });
        ASSERT_NE(bottom_left, v.end()) << "the picture's bottom-left has texture (0, 1)";
        EXPECT_NEAR(bottom_left->x, c.corner_x, 1e-3) << "clockwise rotation";
        EXPECT_NEAR(bottom_left->y, c.corner_y, 1e-3) << "clockwise rotation";
    }
}

// Three nested sprites give six triangles, so indices 0, 2 and 4 are the parent, child and
// grandchild. Opacity 128 under 128 comes to 255 x (128/255) x (128/255), about 64, and the opaque
// grandchild keeps that 64.
TEST_F(SceneRendererTest, OpacityCascadesAndTintDoesNot) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    auto* parent = sprite(scene(), "image/a.png", 255);
    parent->set_color({255, 0, 0});
    parent->set_opacity(128);
    auto* child = sprite(parent, "image/a.png", 255);
    child->set_opacity(128);
    auto* grandchild = sprite(child, "image/a.png", 255);
    renderer.render();
    const auto colors = recorder.triangle_colors();
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_EQ(colors[0], (Rgba{255, 0, 0, 128})) << "the parent's own tint and opacity";
    EXPECT_EQ(colors[2], (Rgba{255, 255, 255, 64})) << "opacity multiplies, tint stays";
    EXPECT_EQ(colors[4].a, 64) << "an opaque grandchild shows its ancestors' opacity";

    // The same three sprites are drawn again with parts switched off. Each case sets the parent's
    // visibility and opacity and the child's visibility afresh, so no case leans on what the one
    // before left behind.
    struct Case {
        const char* what;
        bool parent_visible;
        uint8_t parent_opacity;
        size_t quads;
    };
    for (const Case& c :
         {Case{"hidden parent", false, 255, 0}, Case{"transparent parent", true, 0, 0},
          Case{"hidden child only", true, 255, 1}}) {
        parent->set_visible(c.parent_visible);
        parent->set_opacity(c.parent_opacity);
        // Only the last case hides the child. The grandchild is itself visible yet must vanish
        // with it, which leaves the parent's one quad.
        child->set_visible(std::string(c.what) != "hidden child only");
        grandchild->set_visible(true);
        recorder.reset();
        renderer.render();
        EXPECT_EQ(recorder.triangle_count(), c.quads * 2) << c.what;
    }
}

TEST_F(SceneRendererTest, ProgressBarIsCutInTextureCoordinatesFromItsSide) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    auto* bar = scene()->add(engine::ProgressBar::create(*env, "image/a.png"));
    bar->set_anchor({0, 0});
    bar->set_position(0, 0);
    bar->set_scale(10);  // 40 x 20 units, 1:1 pixels on a 480 x 800 target
    struct Case {
        engine::BarDirection direction;
        float percent;
        float left, right, u0, u1;
    };
    // The bar is 40 wide, so 25 percent is 10 units. From the left that is x 0..10 with u 0..0.25;
    // from the right it is x 30..40 with u 0.75..1. Had the picture been squeezed instead of cut,
    // u would run 0..1 in each case.
    const Case cases[] = {
        {engine::BarDirection::from_left, 25, 0, 10, 0, 0.25f},
        {engine::BarDirection::from_left, 100, 0, 40, 0, 1},
        {engine::BarDirection::from_right, 25, 30, 40, 0.75f, 1},
    };
    for (const Case& c : cases) {
        bar->set_direction(c.direction);
        bar->set_percent(c.percent);
        recorder.reset();
        renderer.render();
        ASSERT_EQ(recorder.calls.size(), 1u);
        const auto& v = recorder.calls[0].vertices;
        const Box b = bounds(v);
        EXPECT_FLOAT_EQ(b.left, c.left) << c.percent;
        EXPECT_FLOAT_EQ(b.right, c.right) << c.percent;
        EXPECT_FLOAT_EQ(b.bottom - b.top, 20) << "the height is never cut";
        // The two start at opposite ends of the range so that the first vertex replaces both.
        float u_min = 1, u_max = 0;
        for (const Vertex& p : v)
            u_min = std::min(u_min, p.u), u_max = std::max(u_max, p.u);
        EXPECT_FLOAT_EQ(u_min, c.u0) << c.percent;
        EXPECT_FLOAT_EQ(u_max, c.u1) << c.percent;
    }
    bar->set_percent(0);
    recorder.reset();
    renderer.render();
    EXPECT_EQ(recorder.triangle_count(), 0u) << "an empty bar draws nothing";
}

TEST_F(SceneRendererTest, ScrollViewClipsItsContentToItsWindow) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    engine::ScrollView* view = horizontal_view();
    // The tag doubles as an index into by_tag below, so it has to stay under 5. With the corner
    // anchor, x is the left edge inside the content.
    auto piece = [&](float x, uint8_t tag) {
        auto* s = sprite(view->inner_container(), "image/a.png", tag);
        s->set_anchor({0, 0});
        s->set_scale(10);  // 40 x 20
        s->set_position(x, 10);
    };
    piece(10, 1);   // inside
    // Its left edge is at 50 + 80 = 130 and its right at 170, so the window's edge at 150 takes
    // off exactly half and u must stop at 0.5.
    piece(80, 2);   // across the right edge at x = 150: half shows
    piece(200, 3);  // beyond the window
    auto* outside = sprite(scene(), "image/a.png", 4);
    outside->set_anchor({0, 0});
    outside->set_position(300, 300);  // not in the view: never clipped
    renderer.render();

    // Window in pixels: x 50..150, y 650..750.
    ASSERT_EQ(recorder.calls.size(), 1u);
    const auto& call = recorder.calls[0];
    // Corners are sorted by the red tag of their vertex, three to a triangle, so an uncut quad
    // counts 6. Slot 0 stays empty because tags begin at 1.
    std::vector<Vertex> by_tag[5];
    for (size_t t = 0; t < call.triangles(); ++t)
        for (int k = 0; k < 3; ++k)
            by_tag[call.corner(t, k).color.r].push_back(call.corner(t, k));
    EXPECT_EQ(by_tag[1].size(), 6u) << "an inside quad passes whole";
    EXPECT_TRUE(by_tag[3].empty()) << "a quad outside the window is dropped";
    EXPECT_EQ(by_tag[4].size(), 6u);
    ASSERT_FALSE(by_tag[2].empty());
    const Box cut = bounds(by_tag[2]);
    EXPECT_FLOAT_EQ(cut.left, 130);
    EXPECT_FLOAT_EQ(cut.right, 150) << "cut at the window's edge";
    float u_max = 0;
    for (const Vertex& p : by_tag[2])
        u_max = std::max(u_max, p.u);
    EXPECT_NEAR(u_max, 0.5f, 1e-5) << "texture coordinates follow the cut";

    // The first piece moves the other way, from 10..50 to -140..-100 within the window's
    // coordinates, so it must drop out while the third comes in whole with its two triangles.
    view->set_content_offset({-150, 0});  // the third piece (x 200..240) now sits at 50..90
    recorder.reset();
    renderer.render();
    const auto colors = recorder.triangle_colors();
    EXPECT_EQ(std::count_if(colors.begin(), colors.end(), [](Rgba c) { return c.r == 3; }), 2);
    EXPECT_EQ(std::count_if(colors.begin(), colors.end(), [](Rgba c) { return c.r == 1; }), 0);
}

// Glyph quads are four vertices each and follow the order of the string, so the first four belong
// to A and the next four to V. The metrics of the fixture font, such as the 5 x 8 glyph and the
// advance of 6, are built into the numbers here.
TEST_F(SceneRendererTest, LabelGlyphsComeFromTheFontPageWithKerningAndAlignment) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    auto* label = scene()->add(engine::Label::create(*env, "fonts/small.fnt", "AV"));
    label->set_anchor({0, 0});
    label->set_position(100, 100);
    renderer.render();
    ASSERT_EQ(recorder.calls.size(), 1u);
    const auto& v = recorder.calls[0].vertices;
    ASSERT_EQ(v.size(), 8u) << "two glyph quads";
    const Box a = bounds({v.begin(), v.begin() + 4});
    const Box vee = bounds({v.begin() + 4, v.end()});
    EXPECT_FLOAT_EQ(a.left, 100);
    EXPECT_FLOAT_EQ(a.right, 105);
    EXPECT_FLOAT_EQ(a.bottom, 700) << "glyph bottom at the line's bottom (design y 100)";
    EXPECT_FLOAT_EQ(a.top, 692);
    EXPECT_FLOAT_EQ(vee.left, 105) << "pen 6, kerning -2, x offset 1";
    float u_max = 0, v_max = 0;
    for (int i = 0; i < 4; ++i)
        u_max = std::max(u_max, v[size_t(i)].u), v_max = std::max(v_max, v[size_t(i)].v);
    EXPECT_FLOAT_EQ(u_max, 5.0f / 16) << "glyph rectangle on the 16 x 16 page";
    EXPECT_FLOAT_EQ(v_max, 8.0f / 16);

    // The line break makes no quad: three glyphs give 12 vertices, and the first four are the A
    // alone on the top line. That line is 4 narrower than AV, so it starts at 100, at 100 + 2 when
    // centred and at 100 + 4 on the right.
    label->set_string("A\nAV");
    for (auto [align, first_left] :
         {std::pair{engine::TextAlign::left, 100.0f}, std::pair{engine::TextAlign::center, 102.0f},
          std::pair{engine::TextAlign::right, 104.0f}}) {
        label->set_align(align);
        recorder.reset();
        renderer.render();
        ASSERT_EQ(recorder.calls.size(), 1u);
        const auto& lines = recorder.calls[0].vertices;
        ASSERT_EQ(lines.size(), 12u);
        const Box top_a = bounds({lines.begin(), lines.begin() + 4});
        EXPECT_FLOAT_EQ(top_a.left, first_left) << "the short top line within the widest";
        // Lines grow upward from the label's bottom: the last line rests at pixel row 700 as
        // before, and the first one is 10 above it.
        EXPECT_FLOAT_EQ(top_a.bottom, 690) << "the first line sits one line height up";
    }
}

TEST_F(SceneRendererTest, ParticlesFadeBetweenTheirColoursAndBlendAdditively) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    // The renderer has to exist before the steps below, since building it is what turns the
    // simulation on; this line is the check of that.
    EXPECT_TRUE(env->simulate_particles()) << "a renderer turns particle simulation on";
    auto* system = scene()->add(engine::ParticleSystem::create(*env, "image/spark.plist"));
    // The middle of the 480 x 800 target, where design and pixel coordinates are the same number,
    // 800 - 400 = 400.
    system->set_position(240, 400);
    env.step(20);
    ASSERT_FALSE(system->particles().empty());
    renderer.render();
    ASSERT_EQ(recorder.calls.size(), 1u);
    const auto& call = recorder.calls[0];
    EXPECT_EQ(call.blend, engine::BlendMode::additive);
    ASSERT_EQ(call.vertices.size(), system->particles().size() * 4);
    // The colour checks in the loop also hold for particles just born, which are fully red and
    // opaque. This flag makes sure that at least one has moved along its life.
    bool some_faded = false;
    for (size_t q = 0; q < system->particles().size(); ++q) {
        const Vertex* corners = &call.vertices[q * 4];
        const Rgba c = corners[0].color;
        // Red to blue while the alpha runs out with the red.
        EXPECT_NEAR(int(c.r) + int(c.b), 255, 1);
        EXPECT_NEAR(int(c.r), int(c.a), 1);
        some_faded = some_faded || c.a < 250;
        const Box b = bounds({corners, corners + 4});
        EXPECT_NEAR((b.left + b.right) / 2, 240, 1e-3) << "speed 0: the particle stays put";
        EXPECT_NEAR((b.top + b.bottom) / 2, 400, 1e-3);
        EXPECT_NEAR(b.right - b.left, 4, 1e-3) << "start size 4";
    }
    EXPECT_TRUE(some_faded) << "older particles have faded";
}

// A layered definition: each layer with its own picture and blend, drawn over the one
// before, its life following the system's in proportion, and the system finished only once
// its longest-lived layer is.
TEST_F(SceneRendererTest, ParticleLayersDrawOverTheirBaseAndFollowItsLife) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    auto* system = scene()->add(engine::ParticleSystem::create(*env, "image/layered.plist"));
    // Index 0 is the base itself and index 1 the layer over it.
    ASSERT_EQ(system->layers().size(), 2u);
    system->set_life(2);  // the base's own is 1: the layer's 0.5 becomes 1
    // Emission lasts 0.1 s, which is the 6 frames stepped below, so the counts of 3 and 2 are the
    // final ones and no particle is born later than that.
    system->set_duration(0.1f);
    EXPECT_FLOAT_EQ(system->layer_life(system->layers()[1]), 1);
    env.step(6);
    ASSERT_EQ(system->layers()[0].particles.size(), 3u);
    ASSERT_EQ(system->layers()[1].particles.size(), 2u);
    for (const engine::Particle& p : system->layers()[1].particles)
        EXPECT_FLOAT_EQ(p.life, 1);
    renderer.render();
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].blend, engine::BlendMode::alpha) << "the base first";
    EXPECT_EQ(recorder.calls[0].vertices.size(), 3u * 4);
    EXPECT_EQ(recorder.calls[1].blend, engine::BlendMode::additive) << "then its layer";
    const auto& layer_quads = recorder.calls[1].vertices;
    const Box spark = bounds({layer_quads.begin(), layer_quads.begin() + 4});
    EXPECT_NEAR(spark.right - spark.left, 8, 1e-3) << "the layer's own size";

    env.step(60);  // 1.1 s: the layer's particles, born by 0.1 s with a life of 1 s, are gone
    EXPECT_TRUE(system->layers()[1].particles.empty());
    EXPECT_FALSE(system->finished()) << "the base's live 2 s";
    // 126 frames in all, 2.1 s: the base's last particles, born by 0.1 s with a life of 2 s, are
    // gone too.
    env.step(60);
    EXPECT_TRUE(system->finished());
}

TEST_F(SceneRendererTest, FadeTransitionGoesThroughBlack) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    sprite(scene(), "image/a.png", 10);
    auto next = engine::Scene::create(*env);
    sprite(next.get(), "image/a.png", 20);
    env->replace_scene(std::move(next), engine::TransitionKind::fade, 1.0f);
    env.step();  // the change applies at the end of this frame
    ASSERT_TRUE(env->in_transition());
    // The frames of a case are stepped on top of those before it, so the order of the cases
    // matters: 15 frames reach 0.25 s, and 30 more reach 0.75 s.
    struct Case {
        int frames;
        uint8_t scene_tag;
        int black_alpha;
    };
    // Black is at its fullest half-way, at 0.5 s. A quarter of a second to either side of that it
    // is half there, 0.25 / 0.5 x 255 = 127.5, so both cases expect the same alpha over different
    // scenes.
    for (const Case& c : {Case{15, 10, 128}, Case{30, 20, 128}}) {  // 0.25 s, then 0.75 s
        env.step(c.frames);
        recorder.reset();
        renderer.render();
        const auto colors = recorder.triangle_colors();
        // Two triangles of the scene's sprite, then two of the black quad that lies over it.
        ASSERT_EQ(colors.size(), 4u);
        EXPECT_EQ(colors[0].r, c.scene_tag) << "old scene in the first half, new in the second";
        // The alpha is compared with itself here, so this checks only that the quad is black; the
        // next line checks how strong it is.
        EXPECT_EQ(colors[2], (Rgba{0, 0, 0, colors[2].a}));
        EXPECT_NEAR(colors[2].a, c.black_alpha, 1);
    }
}

TEST_F(SceneRendererTest, TileTransitionDrawsTheLeavingSceneAsFadingTilesOverTheNewOne) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    sprite(scene(), "image/a.png", 10);
    auto next = engine::Scene::create(*env);
    sprite(next.get(), "image/b.png", 20);
    env->replace_scene(std::move(next), engine::TransitionKind::fade_tiles_down_left, 1.0f);
    // The first of these frames applies the change and the other 30 are 0.5 s of the one-second
    // transition.
    env.step(31);  // half-way
    renderer.render();
    ASSERT_EQ(recorder.targets_created.size(), 1u);
    const engine::TextureId target = recorder.targets_created[0];
    // A texture's size is kept at its id less one. The target has to match the screen, 480 x 800,
    // for the tiles to show the old scene at its own scale.
    EXPECT_EQ(recorder.sizes[target - 1].width, 480);
    EXPECT_EQ(recorder.sizes[target - 1].height, 800);
    // The order of the three calls is a rule: the old scene has to be in the texture before the
    // tiles read from it, and the new scene has to be on the screen before the tiles cover it.
    ASSERT_GE(recorder.calls.size(), 3u);
    EXPECT_EQ(recorder.calls[0].target, target) << "the old scene goes into the texture";
    EXPECT_EQ(recorder.calls[0].vertices[0].color.r, 10);
    EXPECT_EQ(recorder.calls[1].target, engine::screen_target);
    EXPECT_EQ(recorder.calls[1].vertices[0].color.r, 20) << "the new scene under the tiles";
    const auto& tiles = recorder.calls[2];
    EXPECT_EQ(tiles.texture, target);
    const size_t all = engine::SceneRenderer::tile_columns * engine::SceneRenderer::tile_rows;
    // A tile that has faded out adds no quad, so the number of quads, four vertices each, tells
    // how far the wave has come. Half-way, it must be neither all of the tiles nor none.
    EXPECT_LT(tiles.vertices.size() / 4, all) << "the tiles near the top-right have gone";
    EXPECT_GT(tiles.vertices.size() / 4, 0u) << "those near the bottom-left remain";

    recorder.reset();
    renderer.render();
    EXPECT_TRUE(recorder.targets_created.size() == 1) << "the target texture is kept";
    // 71 frames with those before, well past the 61 that the change and its one second take.
    env.step(40);
    EXPECT_FALSE(env->in_transition());
    recorder.reset();
    renderer.render();
    ASSERT_EQ(recorder.calls.size(), 1u) << "after the transition only the new scene draws";
}

TEST(TileOpacity, AWaveFromTheTopRightToTheBottomLeft) {
    using engine::SceneRenderer;
    // The centre of a tile as fractions of the screen, with (0, 0) at the bottom-left and (1, 1)
    // at the top-right.
    struct Case {
        float cx, cy, progress, expected;
    };
    // The table pins down when a tile is half gone: at progress 0.2 in the top-right corner, 0.5
    // in the middle and 0.8 in the bottom-left corner. The fade around those moments must still
    // leave each tile whole at 0 and gone at 1.
    const Case cases[] = {{0.96f, 0.97f, 0, 1}, {0.04f, 0.02f, 0, 1},  // all there at the start
                          {0.96f, 0.97f, 1, 0}, {0.0f, 0.0f, 1, 0},    // all gone at the end
                          {1, 1, 0.2f, 0.5f},   {0, 0, 0.6f, 1},       // the top-right goes first
                          {0, 0, 0.8f, 0.5f},   {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(SceneRenderer::tile_opacity(c.cx, c.cy, c.progress), c.expected, 1e-4)
            << c.cx << "," << c.cy << " at " << c.progress;
    // Adding 0.05 in floats may carry the last step just past 1 and so skip it; the end itself is
    // covered by the table above.
    for (float p = 0; p <= 1; p += 0.05f)
        EXPECT_LE(SceneRenderer::tile_opacity(0.9f, 0.8f, p),
                  SceneRenderer::tile_opacity(0.2f, 0.3f, p))
            << "a tile nearer the top-right is never more opaque, at " << p;
}

TEST_F(SceneRendererTest, PicturesAreDecodedOnceAndBatchedByTexture) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    sprite(scene(), "image/a.png", 1);
    sprite(scene(), "image/a.png", 2);
    sprite(scene(), "image/b.png", 3);
    // This has the texture of the first two but must not join their batch, as it would then be
    // drawn beneath the b picture that comes before it in the scene.
    sprite(scene(), "image/a.png", 4);
    EXPECT_EQ(decoder.decodes, 0) << "nothing is decoded before the first draw";
    renderer.render();
    // The second frame is there for the decode count: pictures must come from the textures already
    // loaded.
    renderer.render();
    EXPECT_EQ(decoder.decodes, 2) << "each picture once";
    EXPECT_EQ(renderer.textures().loaded(), 2u);
    recorder.reset();
    renderer.render();
    ASSERT_EQ(recorder.calls.size(), 3u) << "a, a | b | a";
    EXPECT_EQ(recorder.calls[0].triangles(), 4u);
    // The renderer's own figures cover its last frame only: 3 calls and 4 quads of two triangles,
    // not the sum of the three renders.
    EXPECT_EQ(renderer.last_frame().draw_calls, 3);
    EXPECT_EQ(renderer.last_frame().triangles, 8);
}

TEST(SceneRendererPictures, ACutPictureIsLoggedOnceByNameAndDrawnAsMissing) {
    // The decoder here, like the real ones, would draw a cut picture without a word.
    const auto root = testing_support::make_temp_dir("cut-picture");
    std::filesystem::create_directories(root / "image");
    std::filesystem::copy_file(assets / "image/a.png", root / "image/whole.png");
    std::string bytes;
    {
        std::ifstream in(assets / "image/a.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The stream is a temporary, so it is closed and the bytes are on disk when this statement
    // ends, before the engine looks for the file. Half of the bytes keeps the start of the picture
    // intact, and only the rest is gone.
    std::ofstream(root / "image/cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    {
        // This block ends the engine's life before the directory it reads from is removed. Its
        // checks are EXPECTs, which do not return from the test, so the removal runs even when one
        // of them fails.
        testing_support::TestEngine env(root);
        RecordingRenderer recorder;
        BlankDecoder decoder;
        engine::SceneRenderer renderer(*env, recorder, decoder);
        engine::Scene* scene = env.run_scene();
        // The size is given by hand so that the sprite covers some area. If it draws nothing, that
        // is due to its picture and not to an empty box.
        scene->add(engine::Sprite::create(*env, "image/cut.png"))->set_content_size({10, 10});
        scene->add(engine::Sprite::create(*env, "image/whole.png"));
        env.log->clear();
        renderer.render();
        // A second sprite with the same picture: the message belongs to the picture, not to the
        // node or the frame, so its count must stay at one.
        scene->add(engine::Sprite::create(*env, "image/cut.png"))->set_content_size({10, 10});
        renderer.render();
        const auto lines = std::count_if(env.log->begin(), env.log->end(), [](const auto& l) {
            return l.find("image/cut.png") != std::string::npos &&
                   l.find("cut short") != std::string::npos;
        });
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(recorder.triangle_count(), 4u) << "only the whole picture draws, twice";
        EXPECT_EQ(decoder.decodes, 1) << "the cut one never reaches the decoder";
    }
    std::filesystem::remove_all(root);
}

TEST_F(SceneRendererTest, AnUndecodablePictureIsLoggedOnceAndSkipped) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    auto* s = sprite(scene(), "fonts/small.fnt", 1);  // a file, but no picture
    // As above, a size of its own rules out that the sprite is skipped merely for being empty.
    s->set_content_size({10, 10});
    sprite(scene(), "image/b.png", 2);
    env.log->clear();
    renderer.render();
    // The failure has to be remembered: a renderer that tried again each frame would log a second
    // line here.
    renderer.render();
    const auto lines = std::count_if(env.log->begin(), env.log->end(), [](const std::string& l) {
        return l.find("cannot load picture fonts/small.fnt") != std::string::npos;
    });
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(recorder.triangle_count(), 4u) << "the good picture still draws, twice";
}

}  // namespace

namespace {

TEST_F(SceneRendererTest, OnAScreenThatKeepsItsPixelsOnlyWhatChangedIsDrawnAgain) {
    recorder.keeps_pixels = true;
    engine::SceneRenderer renderer(*env, recorder, decoder);
    // Positions are bottom-left corners, so a picture at (100, 700) covers x 100..104 and, upward
    // from 700, pixel rows 98..100.
    auto at = [&](float x, float y, uint8_t tag) {
        auto* s = sprite(scene(), "image/a.png", tag);
        s->set_anchor({0, 0});
        s->set_position(x, y);
        return s;
    };
    auto* mover = at(100, 700, 1);
    at(300, 700, 2);  // far from the mover
    at(104, 400, 3);  // far below it
    // The return value tells whether anything was drawn, which the next frames rely on. The first
    // frame has no earlier one to compare with, so it clears and draws all three pictures.
    EXPECT_TRUE(renderer.render());
    EXPECT_EQ(recorder.clears, 1) << "the first frame is drawn whole";
    EXPECT_EQ(recorder.triangle_count(), 6u);

    recorder.reset();
    EXPECT_FALSE(renderer.render()) << "nothing changed: nothing drawn";
    EXPECT_TRUE(recorder.calls.empty());

    mover->set_position(110, 700);
    recorder.reset();
    EXPECT_TRUE(renderer.render());
    EXPECT_EQ(recorder.clears, 0);
    // The 4 x 2 picture went from x 100..104 to 110..114 at pixel rows 98..100: where it was
    // and where it is now, two small regions; the still pictures far away are in neither.
    ASSERT_EQ(recorder.scissors.size(), 3u) << "two regions, then the scissor lifted";
    // Both must hold a rectangle before the loop below reads them; an empty scissor means that the
    // whole target is open again.
    ASSERT_TRUE(recorder.scissors[0] && recorder.scissors[1]);
    EXPECT_FALSE(recorder.scissors[2]);
    int left = 480, right = 0;
    for (int i = 0; i < 2; ++i) {
        const engine::PixelRect r = *recorder.scissors[size_t(i)];
        EXPECT_LE(r.y, 98);
        EXPECT_GE(r.y + r.height, 100);
        // One region around both places would be at least 14 wide, from 100 to 114. A width under
        // 12 shows that they were kept apart while leaving room for a margin around each picture.
        EXPECT_LT(r.width, 12);
        left = std::min(left, r.x), right = std::max(right, r.x + r.width);
    }
    EXPECT_LE(left, 100);
    EXPECT_GE(right, 114);
    auto quads = red_channel_per_quad();
    ASSERT_EQ(quads.size(), 3u) << "each region filled black, the mover drawn where it now is";
    EXPECT_EQ(quads[0], 0) << "a region starts with its black fill";
    // Which of the two regions comes first is left open, so the tags are sorted before they are
    // compared. The old place holds only its fill, which is why the mover counts once.
    std::sort(quads.begin(), quads.end());
    EXPECT_EQ(quads, (std::vector<uint8_t>{0, 0, 1}));

    renderer.invalidate();
    recorder.reset();
    renderer.render();
    EXPECT_EQ(recorder.clears, 1) << "after an invalidate the frame is whole again";
}

TEST_F(SceneRendererTest, ARegionTakesInTheWholeOfAScaledPictureUnlessTheScissorCutsExactly) {
    // A 4 x 2 picture scaled 40 times covers x 20..180, y 60..140 on the 480 x 800 target;
    // a small picture moves across it. Left out: a region the size of the small picture.
    const struct {
        bool cuts_exactly;
        // The bound works in two directions: when the cut is not exact a region must be at least
        // this wide, 4 x 40 = 160, and when it is exact at most this wide.
        int widest;
    } cases[] = {{false, 160}, {true, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cuts_exactly ? "the scissor cuts exactly" : "a cut may sample otherwise");
        testing_support::TestEngine local{assets};
        // A fresh recorder has its default settings, so both flags must be set after this line.
        // The renderer below then works on this same object with an engine of its own for each
        // case.
        recorder = RecordingRenderer{};
        recorder.keeps_pixels = true;
        recorder.cuts_exactly = c.cuts_exactly;
        engine::Scene* root = local.run_scene();
        engine::SceneRenderer renderer(*local, recorder, decoder);
        auto* backdrop = root->add(engine::Sprite::create(*local, "image/a.png"));
        backdrop->set_anchor({0, 0});
        backdrop->set_position(20, 660);
        backdrop->set_scale(40);
        auto* mover = root->add(engine::Sprite::create(*local, "image/a.png"));
        mover->set_anchor({0, 0});
        mover->set_position(90, 700);
        renderer.render();
        // A move of 2 leaves the old place, 90..94, and the new one, 92..96, overlapping. They
        // become one region, so there is just one black fill among the three quads counted below.
        mover->set_position(92, 700);
        recorder.reset();
        ASSERT_TRUE(renderer.render());
        EXPECT_TRUE(renderer.last_frame().kept_screen);
        ASSERT_FALSE(recorder.scissors.empty());
        int widest = 0;
        // The entry that lifts the scissor has no rectangle and is passed over.
        for (const auto& r : recorder.scissors)
            if (r)
                widest = std::max(widest, r->width);
        if (c.cuts_exactly)
            EXPECT_LE(widest, c.widest) << "only where the small picture was and is";
        else
            EXPECT_GE(widest, c.widest) << "the whole scaled picture is drawn again";
        EXPECT_EQ(red_channel_per_quad().size(), 3u)
            << "a region's black fill, the scaled picture cut to it, the mover";
    }
}

TEST_F(SceneRendererTest, AFrameWaitsOnlyForPicturesThatShow) {
    // The level select's way: pages side by side in a scroll view, one in its window.
    engine::SceneRenderer renderer(*env, recorder, decoder);
    // The transparent comparison lets the callback look up a string_view without building a
    // string.
    std::set<std::string, std::less<>> on_the_way = {"image/b.png"};
    // The callback holds the set by reference, so erasing or clearing a name takes effect at the
    // next question. The set has to outlive each use of the callback.
    renderer.textures().set_on_the_way(
        [&](std::string_view name) { return on_the_way.count(name) > 0; });
    engine::ScrollView* view = horizontal_view();
    auto* shown = sprite(view->inner_container(), "image/a.png", 1);
    shown->set_anchor({0, 0});
    shown->set_position(10, 10);
    auto* next_page = sprite(view->inner_container(), "image/b.png", 2);
    next_page->set_anchor({0, 0});
    next_page->set_scale(10);  // 20 x 20
    // At x 50 + 110 = 160 on the screen, just past the window's right edge at 150. It is well
    // within the screen itself, so only the clipping of the view can excuse it.
    next_page->set_position(110, 10);
    auto* off_screen = sprite(scene(), "image/b.png", 3);
    off_screen->set_anchor({0, 0});
    off_screen->set_scale(10);
    off_screen->set_position(-100, 300);

    EXPECT_TRUE(renderer.pictures_arrived())
        << "outside the view's window and off the screen: not waited for";
    // The page moves to 50 + 110 - 80 = 80, which is inside the window's 50..150.
    view->set_content_offset({-80, 0});
    EXPECT_FALSE(renderer.pictures_arrived()) << "scrolled into the window, it is";
    // The page goes back out of sight first, so that the next answer can come only from the sprite
    // at the screen's edge.
    view->set_content_offset({0, 0});
    off_screen->set_position(-10, 300);  // its right half on the screen
    EXPECT_FALSE(renderer.pictures_arrived()) << "partly on the screen, it is";
    on_the_way.clear();
    EXPECT_TRUE(renderer.pictures_arrived());
}

TEST_F(SceneRendererTest, AFrameWaitsForPicturesOnTheirWayWithoutLoggingOrDrawing) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    // The second name is the page picture that the font file refers to. A label waits for that
    // page and not for the .fnt file, which is read when the label is made.
    std::set<std::string, std::less<>> on_the_way = {"image/b.png", "fonts/small_0.png"};
    renderer.textures().set_on_the_way(
        [&](std::string_view name) { return on_the_way.count(name) > 0; });
    sprite(scene(), "image/a.png", 10);
    sprite(scene(), "image/b.png", 20);
    scene()->add(engine::Label::create(*env, "fonts/small.fnt", "AV"));

    EXPECT_FALSE(renderer.pictures_arrived()) << "a sprite and a font page are on their way";
    EXPECT_TRUE(recorder.calls.empty()) << "asking draws nothing";
    // The names are removed one at a time so that each kind of node is shown to hold the frame
    // back by itself.
    on_the_way.erase("image/b.png");
    EXPECT_FALSE(renderer.pictures_arrived()) << "the font page is still on its way";
    on_the_way.clear();
    EXPECT_TRUE(renderer.pictures_arrived());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(env.log->empty()) << "a picture on its way is no error";

    renderer.render();
    EXPECT_EQ(red_channel_per_quad().size(), 4u) << "both sprites and both glyphs, once arrived";
}

}  // namespace

TEST_F(SceneRendererTest, TheOverlayIsDrawnAboveTheSceneButNotDuringATransition) {
    engine::SceneRenderer renderer(*env, recorder, decoder);
    // The high z rules out that the overlay is merely sorted among the nodes: it has to come after
    // whatever the scene holds.
    sprite(scene(), "image/a.png", 10, 1000);  // the topmost node there is
    const Rgba ring{255, 232, 96, 255};
    renderer.set_overlay({{{{10, 10}, {50, 10}, {50, 50}, {10, 50}}, ring}});
    renderer.render();
    auto colors = recorder.triangle_colors();
    ASSERT_EQ(colors.size(), 4u) << "the sprite's two triangles and the overlay's two";
    EXPECT_EQ(colors[0].r, 10);
    EXPECT_EQ(colors.back(), ring) << "drawn last, above every node";

    env->replace_scene(engine::Scene::create(*env), engine::TransitionKind::fade, 1.0f);
    // The first frame applies the change and the second is inside the transition. The overlay
    // stays set all the while; it is left out of the drawing and not removed.
    env.step(2);
    ASSERT_TRUE(env->in_transition());
    recorder.reset();
    renderer.render();
    colors = recorder.triangle_colors();
    EXPECT_TRUE(std::none_of(colors.begin(), colors.end(), [&](Rgba c) { return c == ring; }))
        << "no focus over a screen that is on its way out";
}

namespace {

// A screen of twice the design's pixels with the 2x set: every picture and glyph lands where
// it does at 1x, scaled, with the same texture coordinates on a texture of twice the texels.
TEST_F(SceneRendererTest, AtDensityTwoPicturesAndGlyphsKeepTheirDesignSizeAndPlace) {
    std::vector<std::vector<Vertex>> frames;
    std::vector<std::vector<RecordingRenderer::Dim>> sizes;
    for (int density : {1, 2}) {
        testing_support::TestEngine local{assets};
        // The density is set before any sprite or label is made, so that both choose their files
        // from the right set.
        local->set_content_density(density);
        RecordingRenderer screen{480 * density, 800 * density};
        engine::SceneRenderer renderer(*local, screen, decoder);
        engine::Scene* s = local.run_scene();
        auto* picture = s->add(engine::Sprite::create(*local, "image/a.png"));
        picture->set_position(50, 60);
        auto* label = s->add(engine::Label::create(*local, "fonts/small.fnt", "AV"));
        label->set_position(100, 100);
        renderer.render();
        std::vector<Vertex> all;
        // The vertices of all calls are joined into one list, so the two frames are compared by
        // what is drawn and where, however it was split into batches.
        for (const auto& call : screen.calls)
            all.insert(all.end(), call.vertices.begin(), call.vertices.end());
        frames.push_back(all);
        // Textures are listed in the order they were made: the sprite's picture first, then the
        // font page.
        sizes.push_back(screen.sizes);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(local.log->empty()) << local.log->front();
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    ASSERT_EQ(frames[0].size(), 12u) << "one picture and two glyphs";
    for (size_t i = 0; i < frames[0].size(); ++i) {
        EXPECT_FLOAT_EQ(frames[1][i].x, frames[0][i].x * 2) << i;
        EXPECT_FLOAT_EQ(frames[1][i].y, frames[0][i].y * 2) << i;
        EXPECT_FLOAT_EQ(frames[1][i].u, frames[0][i].u) << i;
        EXPECT_FLOAT_EQ(frames[1][i].v, frames[0][i].v) << i;
    }
    ASSERT_EQ(sizes[1].size(), 2u);
    EXPECT_EQ(sizes[1][0].width, 2 * sizes[0][0].width) << "the picture from the 2x set";
    // Twice the 16 texels of the page at density 1. The equal texture coordinates above hold
    // because glyph rectangles and page grow together.
    EXPECT_EQ(sizes[1][1].width, 32) << "the font page from the 2x set";
}

}  // namespace

namespace {

TEST_F(SceneRendererTest, WhereTheBackendCoversPixelCentresWhatIsHiddenIsLeftOutAndPicturesBatch) {
    recorder.keeps_pixels = true;
    recorder.pixel_centres = true;
    engine::SceneRenderer renderer(*env, recorder, decoder);
    // Fully covered by the backdrop in the first frames, so it must not be drawn at all; it shows
    // up again once the backdrop turns translucent.
    sprite(scene(), "image/a.png", 1, -2)->set_position(240, 400);  // under the backdrop
    auto* backdrop = sprite(scene(), "image/b.png", 2, -1);         // opaque, the whole screen
    backdrop->set_anchor({0, 0});
    backdrop->set_scale(240, 400);
    std::vector<engine::Sprite*> row;
    for (int i = 0; i < 6; ++i) {  // a, b, a, b ... apart from each other
        row.push_back(sprite(scene(), i % 2 ? "image/b.png" : "image/a.png", uint8_t(10 + i)));
        // The pictures are 40 apart and at most 4 wide, so none touches another and they may be
        // drawn in another order than the scene's. The fractions put their edges between whole
        // pixels.
        row.back()->set_position(20.3f + 40 * float(i), 500.6f);
    }
    EXPECT_TRUE(renderer.render());
    EXPECT_EQ(recorder.clears, 0) << "the backdrop covers the screen: no clear under it";
    const auto whole = red_channel_per_quad();
    // The backdrop and the b pictures (11, 13, 15) form one batch, and the a pictures (10, 12, 14)
    // the other. Drawing in scene order would have taken seven calls' worth of switching between
    // the two textures.
    EXPECT_EQ(whole, (std::vector<uint8_t>{2, 11, 13, 15, 10, 12, 14}))
        << "the hidden picture left out; the b pictures join the backdrop's batch";
    EXPECT_EQ(recorder.calls.size(), 2u);

    // Tag 13 leaves 140.3 for 101.3, one unit from the centre of tag 12 at 100.3. Now that they
    // overlap it can no longer go ahead with the backdrop's batch, or tag 12 would be drawn over
    // it.
    row[3]->set_position(101.3f, 500.6f);  // moved onto its neighbour, an a picture
    recorder.reset();
    EXPECT_TRUE(renderer.render());
    // A black fill is a quad without a texture. The opaque backdrop covers the region anyway, so
    // the fill would be wasted.
    for (const auto& call : recorder.calls)
        EXPECT_NE(call.texture, engine::no_texture) << "no region is filled black first";
    const auto part = red_channel_per_quad();
    const auto at = [&](uint8_t tag) { return std::find(part.begin(), part.end(), tag); };
    ASSERT_NE(at(12), part.end());
    ASSERT_NE(at(13), part.end());
    EXPECT_LT(at(12), at(13)) << "a picture over another keeps its place after it";

    backdrop->set_opacity(200);  // no longer hides anything
    // This asks for a whole frame, so that the clear is counted and the list of quads starts with
    // the lowest picture of the entire scene.
    renderer.invalidate();
    recorder.reset();
    renderer.render();
    // With the backdrop letting through what lies beneath, the screen has to be cleared again and
    // the picture under it comes first.
    EXPECT_EQ(recorder.clears, 1);
    EXPECT_EQ(red_channel_per_quad().front(), 1);
}

}  // namespace
