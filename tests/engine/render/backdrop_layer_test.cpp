// The backdrop layer, with a renderer that records its calls: when the layer is drawn, where
// regions start from its copy, and where they are drawn as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/sprite.h"
#include "engine/render/scene_renderer.h"
#include "support/test_engine.h"
#include "tests/engine/render/recording_renderer.h"

namespace {

using engine::PixelRect;
using testing_support::BlankDecoder;
using testing_support::RecordingRenderer;

const std::filesystem::path assets = std::filesystem::path(ORBELUNE_FIXTURES) / "render/assets";

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Pictures tagged by their tint's red channel.
enum Tag : uint8_t { background = 1, badge = 2, tile_a = 3, tile_b = 4, piece = 9 };

// What one frame did with the layer.
struct Frame {
    bool layer_drawn = false;
    std::vector<PixelRect> copies;
    std::set<uint8_t> over_copies;  // the tags drawn in regions that started from the copy
    std::set<uint8_t> elsewhere;    // the tags drawn in the other regions
};

// A backdrop (a picture over the whole screen, a rocking badge, two tiles marked as the
// backdrop's end) and a piece that slides over tile A.
class BackdropLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recorder.keeps_pixels = recorder.pixel_centres = recorder.cuts_exactly = true;
        recorder.layers = true;
        scene = env.run_scene();
        add("image/b.png", background, 0, 0, 240, 400);
        rocker = add("image/a.png", badge, 400, 750, 10, 10);
        rocker->set_anchor({0.5f, 0.5f});
        a = add("image/a.png", tile_a, 60, 480, 20, 20);   // pixels 60..140 x 280..320
        b = add("image/a.png", tile_b, 300, 480, 20, 20);  // pixels 300..380 x 280..320
        a->set_backdrop(true);
        b->set_backdrop(true);
        slider = add("image/a.png", piece, 70, 490, 2, 2);
        renderer.render();  // whole
    }
    engine::Sprite* add(const char* image, uint8_t tag, float x, float y, float sx, float sy) {
        auto* s = scene->add(engine::Sprite::create(*env, image));
        s->set_color({tag, 255, 255});
        s->set_anchor({0, 0});
        s->set_position(x, y);
        s->set_scale(sx, sy);
        return s;
    }
    // One frame: the badge rocks, the piece slides over tile A (or stands at `piece_at`).
    Frame step(std::optional<engine::Vec2> piece_at = std::nullopt) {
        ++frame;
        rocker->set_rotation(float(frame) / 2);  // never twice the same
        slider->set_position(piece_at.value_or(engine::Vec2{70 + float(frame % 40), 490}));
        recorder.reset();
        renderer.render();
        Frame f;
        for (const auto& copy : recorder.copies) {
            EXPECT_EQ(copy.layer, recorder.layers_created.back());
            f.copies.push_back(copy.rect);
        }
        for (const auto& call : recorder.calls) {
            if (call.target != engine::screen_target) {
                f.layer_drawn = f.layer_drawn || call.target == recorder.layers_created.back();
                continue;
            }
            const bool over_copy =
                call.scissor && std::any_of(f.copies.begin(), f.copies.end(), [&](auto& r) {
                    return r.x == call.scissor->x && r.y == call.scissor->y &&
                           r.width == call.scissor->width && r.height == call.scissor->height;
                });
            for (size_t t = 0; t < call.triangles(); ++t)
                (over_copy ? f.over_copies : f.elsewhere).insert(call.corner(t, 0).color.r);
        }
        return f;
    }
    // Steps until the layer is drawn (at most `most` frames); the frames it took.
    int until_layer_drawn(int most) {
        for (int n = 1; n <= most; ++n)
            if (step().layer_drawn)
                return n;
        return -1;
    }

    testing_support::TestEngine env{assets};
    RecordingRenderer recorder;
    BlankDecoder decoder;
    engine::SceneRenderer renderer{*env, recorder, decoder};
    engine::Scene* scene = nullptr;
    engine::Sprite *rocker = nullptr, *a = nullptr, *b = nullptr, *slider = nullptr;
    int frame = 0;
    const PixelRect badge_area{350, 20, 100, 60};
};

TEST_F(BackdropLayerTest, DrawnOnceItsItemsHoldStillThenCopiedUnderThePieceNotUnderTheBadge) {
    const int drawn_after = until_layer_drawn(60);
    EXPECT_GE(drawn_after, 30) << "drawn only once the backdrop has held still a while";
    ASSERT_GT(drawn_after, 0) << "the layer was never drawn";
    ASSERT_EQ(recorder.layers_created.size(), 1u);
    for (int n = 0; n < 120; ++n) {
        const Frame f = step();
        ASSERT_FALSE(f.layer_drawn)
            << "drawn again " << n << " frames later, the badge still rocking";
        ASSERT_FALSE(f.copies.empty()) << "the sliding piece's region starts from the copy";
        for (const PixelRect& r : f.copies)
            EXPECT_FALSE(overlap(r, badge_area)) << "the badge differs from the layer's";
        EXPECT_EQ(f.over_copies, std::set<uint8_t>{piece}) << "only the piece over the copy";
        EXPECT_TRUE(f.elsewhere.count(background) && f.elsewhere.count(badge))
            << "the badge's region is drawn as ever";
    }
    EXPECT_EQ(recorder.layers_created.size(), 1u);
}

TEST_F(BackdropLayerTest, WhereABackdropItemChangedRegionsAreDrawnAsEverUntilItSettlesAgain) {
    ASSERT_GT(until_layer_drawn(60), 0);
    // Tile B changed (moved, or taken away): under it the layer shows what was.
    struct Case {
        const char* change;
        void (*apply)(engine::Sprite& tile);
        PixelRect area;  // where it was and where it is
    };
    const Case cases[] = {
        {"moved", [](engine::Sprite& t) { t.set_position(300, 470); }, {298, 278, 84, 54}},
        {"taken away", [](engine::Sprite& t) { t.set_visible(false); }, {298, 268, 84, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*b);
        // The piece wobbles over tile B's place, so that a region is drawn there each frame.
        int redrawn = -1;
        for (int n = 1; n <= 60 && redrawn < 0; ++n) {
            const Frame f = step(engine::Vec2{310 + float(n % 2), 485});
            if (f.layer_drawn) {
                redrawn = n;
                break;
            }
            for (const PixelRect& r : f.copies)
                EXPECT_FALSE(overlap(r, c.area)) << "frame " << n << ": a copy of what was";
            EXPECT_TRUE(f.elsewhere.count(piece)) << "frame " << n << ": drawn as ever";
        }
        EXPECT_GE(redrawn, 30) << "drawn again once the change held still";
        const Frame f = step(engine::Vec2{313, 485});
        EXPECT_FALSE(f.layer_drawn);
        EXPECT_EQ(f.over_copies, std::set<uint8_t>{piece}) << "the new layer copied there";
    }
}

TEST_F(BackdropLayerTest, MadeAgainForANewSizeOrDensityAndLetGoWhenNoScreenHasABackdrop) {
    ASSERT_GT(until_layer_drawn(60), 0);
    const auto freed = [&](engine::TextureId id) {
        return std::find(recorder.destroyed.begin(), recorder.destroyed.end(), id) !=
               recorder.destroyed.end();
    };
    const engine::TextureId first = recorder.layers_created.back();
    recorder.resize(240, 400);
    renderer.invalidate();
    step();  // drawn whole
    EXPECT_TRUE(freed(first)) << "a layer of the old size is of no use";
    EXPECT_EQ(until_layer_drawn(60), 30) << "every item is new after a whole frame";
    ASSERT_EQ(recorder.layers_created.size(), 2u);
    const auto& size = recorder.sizes[recorder.layers_created.back() - 1];
    EXPECT_EQ(size.width, 240);
    EXPECT_EQ(size.height, 400);
    env->set_content_density(2);  // its pictures are replaced
    step();
    EXPECT_TRUE(freed(recorder.layers_created.back())) << "a layer of the old pictures";
    ASSERT_GT(until_layer_drawn(60), 0);

    a->set_backdrop(false);
    b->set_backdrop(false);
    step();
    EXPECT_TRUE(freed(recorder.layers_created.back())) << "no backdrop: its memory let go";
}

TEST(BackdropLayer, NotKeptWhereTheBackendKeepsNoLayers) {
    testing_support::TestEngine env{assets};
    RecordingRenderer recorder;
    recorder.keeps_pixels = recorder.pixel_centres = recorder.cuts_exactly = true;
    BlankDecoder decoder;
    engine::SceneRenderer renderer(*env, recorder, decoder);
    engine::Scene* scene = env.run_scene();
    auto* tile = scene->add(engine::Sprite::create(*env, "image/b.png"));
    tile->set_backdrop(true);
    tile->set_scale(20);
    auto* mover = scene->add(engine::Sprite::create(*env, "image/a.png"));
    for (int n = 0; n < 80; ++n) {
        mover->set_position(float(100 + n % 7), 100);
        renderer.render();
    }
    EXPECT_TRUE(renderer.last_frame().kept_screen);
    EXPECT_TRUE(recorder.layers_created.empty());
    EXPECT_TRUE(recorder.copies.empty());
}

}  // namespace
