/*
 * Builds a small two-bone figure in code and steps it frame by frame, comparing bone rotation,
 * lift and scale with values worked out from its keyframes. The cases follow playback from looping
 * and holding through blending and stopping to moving and cloning the figure. A last test loads
 * the game's own dog and checks only that its leg swings.
 */
#include "engine/core/armature.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/sprite.h"
#include "engine/io/layout_loader.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// A two-bone figure: "arm" hangs from "body". "swing" turns the arm from 0 to 40 degrees over
// 40 frames and lifts the body 10 units half-way; "raise" holds the arm at 90.
std::unique_ptr<Armature> make_figure(Engine& engine) {
    auto figure = Armature::create(engine);
    figure->set_name("figure");
    figure->set_content_size({100, 50});
    figure->add_bone("body", "", "body.png", {{50, 25}, 0, {1, 1}}, {0.5f, 0.5f}, 1);
    // The rest pose is deliberately not neutral: 15 degrees and scale 2 show whether keys are
    // applied on top of the rest pose or replace it.
    figure->add_bone("arm", "body", "arm.png", {{10, 5}, 15, {2, 2}}, {0, 0.5f}, 2);
    ArmatureAnimation swing;
    swing.frames = 40;
    // An empty value gives no key for that channel. The arm has rotation keys at both ends but its
    // scale key only at frame 40.
    swing.tracks["arm"] = {{0, {}, 0.0f, {}}, {40, {}, 40.0f, Vec2{0.5f, 0.5f}}};
    swing.tracks["body"] = {
        {0, Vec2{0, 0}, {}, {}}, {20, Vec2{0, 10}, {}, {}}, {40, Vec2{0, 0}, {}, {}}};
    figure->add_animation("swing", swing);
    ArmatureAnimation raise;
    raise.frames = 10;
    // A single key holds for the whole animation. The body has no track here, so it belongs at
    // rest.
    raise.tracks["arm"] = {{0, {}, 90.0f, {}}};
    figure->add_animation("raise", raise);
    return figure;
}

struct ArmatureTest : ::testing::Test {
    TestEngine t;
    Scene* scene = t.run_scene();
    // The scene takes ownership of the figure; the bone pointers below are borrowed from it and
    // must be looked up after it is made.
    Armature* figure = scene->add(make_figure(*t));
    Sprite* arm = figure->bone("arm");
    Sprite* body = figure->bone("body");
    // Rotation of the arm relative to its rest (15 degrees).
    float arm_turn() const { return arm->rotation() - 15; }
};

TEST_F(ArmatureTest, PlaysKeyframesAndLoopsOrStopsOnTheLastFrame) {
    struct Case {
        bool loop;
        int frames;  // stepped after play
        float arm;   // degrees turned
        float lift;  // body offset
        bool playing;
    };
    // Frame 50 of a loop is 50 - 40 = 10: the arm turns 10 and the lift is half of 10. Without the
    // loop it stays at frame 40, with the arm at 40 and the lift back at 0.
    const Case cases[] = {
        {true, 10, 10, 5, true},  {true, 20, 20, 10, true},
        {true, 30, 30, 5, true},  {true, 50, 10, 5, true},    // wrapped round to frame 10
        {false, 30, 30, 5, true}, {false, 50, 40, 0, false},  // held on its last frame
    };
    for (const Case& c : cases) {
        // The same figure serves every case. With no blend frames each play starts over at frame
        // 0, whatever pose the previous case left.
        figure->play("swing", 0, c.loop);
        t.step(c.frames);
        EXPECT_NEAR(arm_turn(), c.arm, 1e-3) << c.frames << " frames, loop " << c.loop;
        EXPECT_NEAR(body->position().y, 25 + c.lift, 1e-3) << c.frames << " frames";
        EXPECT_EQ(figure->playing(), c.playing) << c.frames << " frames, loop " << c.loop;
    }
    // The last case holds frame 40, where the scale key is 0.5.
    EXPECT_NEAR(arm->scale_x(), 2 * 0.5f, 1e-5) << "key scales multiply the rest scale";
}

TEST_F(ArmatureTest, BlendFramesEaseFromThePoseLeftBehind) {
    figure->play("swing", 0, true);
    t.step(20);  // arm at 20 degrees
    figure->play("raise", 10, true);
    EXPECT_NEAR(arm_turn(), 20, 1e-3) << "no jump when the new animation starts";
    t.step(5);
    // 20 + (90 - 20) * 5 / 10 = 55.
    EXPECT_NEAR(arm_turn(), 55, 1e-3) << "half-way from 20 to 90";
    // The lift was 10 at frame 20; half-way to rest leaves 5 above the body's 25.
    EXPECT_NEAR(body->position().y, 30, 1e-3) << "the lift eases back to rest too";
    t.step(5);
    EXPECT_NEAR(arm_turn(), 90, 1e-3);
    EXPECT_EQ(figure->current_animation(), "raise");

    figure->play("swing", 1, false);
    t.step(1);
    // The pose is that of frame 1, not frame 0, so the new animation already advances during its
    // blend.
    EXPECT_NEAR(arm_turn(), 1, 1e-3) << "a one-frame blend is done after one frame";
}

TEST_F(ArmatureTest, StopFreezesThePoseAndUnknownNamesChangeNothing) {
    figure->play("swing", 0, true);
    t.step(10);
    figure->play("no such walk", 0, true);
    EXPECT_EQ(figure->current_animation(), "swing");
    EXPECT_TRUE(figure->playing());
    figure->stop();
    // Were it still playing, these 15 frames would bring the arm to 25 degrees.
    t.step(15);
    EXPECT_FALSE(figure->playing());
    EXPECT_NEAR(arm_turn(), 10, 1e-3);
    EXPECT_NEAR(body->position().y, 30, 1e-3);
}

TEST_F(ArmatureTest, MovingTheFigureCarriesItsBonesWhileTheyAnimate) {
    figure->set_position(30, 540);
    figure->play("swing", 0, true);
    // Taken at frame 0, where the lift is zero, so the later difference in y is the lift alone.
    const Vec2 body_before = body->convert_to_world_space({0, 0});
    figure->run_action(move_by(0.5f, {350, 0}));
    t.step(35);
    // The move is over; the body has risen to 10 at frame 20 and sunk back to 2.5 by frame 35.
    const Vec2 body_after = body->convert_to_world_space({0, 0});
    EXPECT_NEAR(body_after.x - body_before.x, 350, 1e-2);
    EXPECT_NEAR(body_after.y - body_before.y, 2.5f, 1e-2);
    EXPECT_NEAR(arm_turn(), 35, 1e-3);
}

TEST_F(ArmatureTest, CloneCopiesBonesAnimationsAndPlacementAtRest) {
    figure->set_position(200, 300);
    figure->set_anchor({1, 1});
    figure->set_scale(0.2f);
    figure->play("swing", 0, true);
    // Moves the original off its rest pose, so that a clone copying the current pose would be
    // noticed.
    t.step(10);
    std::unique_ptr<Armature> copy = figure->clone();
    EXPECT_EQ(copy->name(), "figure");
    EXPECT_EQ(copy->position(), (Vec2{200, 300}));
    EXPECT_EQ(copy->anchor(), (Vec2{1, 1}));
    EXPECT_EQ(copy->scale(), 0.2f);
    EXPECT_EQ(copy->content_size(), (Size{100, 50}));
    EXPECT_FALSE(copy->playing());
    ASSERT_NE(copy->bone("arm"), nullptr);
    // The parent must be the clone's own body; one pointing into the original would follow the
    // wrong figure.
    EXPECT_EQ(copy->bone("arm")->parent(), copy->bone("body"));
    EXPECT_EQ(copy->bone("arm")->texture(), "arm.png");
    EXPECT_EQ(copy->bone("arm")->rotation(), 15) << "at rest, not in the original's pose";
    EXPECT_EQ(copy->bone("arm")->z_order(), 2);
    EXPECT_EQ(copy->bone("arm")->anchor(), (Vec2{0, 0.5f}));

    // The move empties `copy`, so from here on the clone is reached through the scene's pointer.
    Armature* placed = scene->add(std::move(copy));
    placed->play("raise", 0, false);
    t.step(1);
    // The rest rotation of 15 plus the key's 90.
    EXPECT_NEAR(placed->bone("arm")->rotation(), 105, 1e-3);
    EXPECT_NEAR(arm_turn(), 11, 1e-3) << "the original plays on by itself";
}

TEST(ArmatureDog, TheDogOfTheGameWalksInALoop) {
    TestEngine t(ORBELUNE_SOURCE_ASSETS);
    Scene* scene = t.run_scene();
    auto layout = load_layout(*t, "doglayer.csb");
    ASSERT_NE(layout, nullptr);
    auto* loaded = dynamic_cast<Armature*>(layout->get_child_by_name("ArmatureNode_1"));
    ASSERT_NE(loaded, nullptr);
    Armature* dog = scene->add(loaded->clone());
    // Destroys the loaded armature with its layout. The clone must not depend on it, which the
    // walk below puts to the test.
    layout.reset();
    ASSERT_TRUE(dog->has_animation("walking"));
    Sprite* leg = dog->bone("leg_front_near");
    ASSERT_NE(leg, nullptr);
    dog->play("walking", 1, true);
    // Start beyond any real angle so the first frame sets both.
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        t.step();
        lowest = std::min(lowest, leg->rotation());
        highest = std::max(highest, leg->rotation());
    }
    EXPECT_TRUE(dog->playing()) << "a looping walk never ends by itself";
    EXPECT_GT(highest - lowest, 20) << "the leg swings back and forth";
}

}  // namespace
