/*
 * Plays level 10 without a screen and checks a mode where a clock, not the moves, ends the level.
 * The stage opens the scene, closes the start panel and paints a board with an ingredient; taps
 * then start the clock and pop pieces, and frames are stepped to see what the clock, counters and
 * panels do. The counters are static members of gameplay10, so a test may change them only after
 * the level is opened. HelloWorld::level_cmplt is true while the level is in play and turns false
 * when it ends.
 */
#include "modes/gameplay10.h"

#include <gtest/gtest.h>

#include "engine/core/progress_bar.h"
#include "engine/io/key_value_store.h"
#include "modes/ingredient_stage.h"

namespace {

using testing_support::IngredientStage;
using testing_support::quiet_board;
using testing_support::with;

using Stage = IngredientStage<gameplay10>;

// Level 10 asks for one of kind 7.
constexpr int only_seven = 10;

// Steps until the clock has just taken step `step`.
void run_clock_to(Stage& s, int step) {
    gameplay10& scene = s.scene();
    ASSERT_TRUE(scene.timer_running);
    // A clock step lasts 22 frames, so 22 * 101 frames is room for a full run of 100 steps. The
    // bound makes a stopped clock fail the assertion below instead of looping forever.
    for (int i = 0; i < 22 * 101 && scene.timer_percent < step; ++i)
        s.stage().step();
    ASSERT_EQ(scene.timer_percent, step);
    // Zero frames into the step means that a whole step of 22 frames lies ahead, which the frame
    // counts of the callers rely on.
    ASSERT_EQ(scene.timer_frames, 0);
}

TEST(Gameplay10, BuildHasTheClockATransparentMovesDisplayAndItsOwnStars) {
    Stage s;
    s.stage().store().set_int("109", 3);
    gameplay10& scene = s.open(only_seven);
    EXPECT_EQ(scene.background->texture(), "image/bg3.jpg");
    ASSERT_NE(scene.timer_bar, nullptr);
    EXPECT_EQ(scene.timer_bar->position(), (engine::Vec2{150, 530}));
    EXPECT_EQ(scene.timer_bar->percent(), 0);
    // The display is only made transparent, not left out: its text still follows the counter, as
    // the "40" after the start shows.
    EXPECT_EQ(scene.moves_label->opacity(), 0);
    EXPECT_EQ(scene.moves_label->parent()->opacity(), 0);
    const engine::Vec2 marks[3] = {{135, 440}, {245, 470}, {355, 440}};
    int i = 0;
    for (const char* picture : {"image1/star1.png", "image1/star2.png", "image1/star3.png"}) {
        const auto found = testing_support::sprites_of(*scene.start_panel, picture);
        ASSERT_EQ(found.size(), 1u) << picture;
        EXPECT_EQ(found[0]->position(), marks[i++]);
    }
    s.start();
    EXPECT_EQ(scene.moves_label->string(), "40");
}

TEST(Gameplay10, TheClockWaitsForTheFirstTouchOnACellEvenOnAnIngredient) {
    Stage s;
    gameplay10& scene = s.open(only_seven);
    s.stage().step(120);
    s.start();
    s.paint(with(quiet_board, {{5, 5, '8'}}));
    s.stage().step(300);
    s.stage().tap(240, 600);  // above the board
    s.stage().step(30);
    EXPECT_FALSE(scene.timer_running);
    EXPECT_EQ(scene.timer_percent, 0);

    s.tap_cell(5, 5);
    EXPECT_TRUE(scene.timer_running);
    EXPECT_EQ(gameplay10::moves, 40) << "nothing popped";
    // With the frame of the tap this makes 66 frames, which is exactly three steps of 22.
    s.stage().step(22 * 3 - 1);
    EXPECT_EQ(scene.timer_percent, 3);
    EXPECT_FLOAT_EQ(scene.timer_bar->percent(), 2) << "the bar shows the count before the step";
}

TEST(Gameplay10, MovesAreCountedButEndNothing) {
    Stage s;
    s.open(only_seven);
    s.start();
    s.paint(with(quiet_board, {{4, 4, '3'}, {4, 5, '3'}}));
    // One move left, so the pop below brings the counter to 0 and the level must still be in play
    // after settling.
    gameplay10::moves = 1;
    s.tap_cell(4, 4);
    EXPECT_EQ(gameplay10::moves, 0);
    EXPECT_EQ(s.scene().moves_label->string(), "0");
    s.settle();
    EXPECT_TRUE(HelloWorld::level_cmplt);
}

// A win at clock step 40 pays for the 60 steps left, and the clock stops there.
TEST(Gameplay10, AWinPaysFortyPointsForEveryClockStepLeft) {
    Stage s;
    gameplay10& scene = s.open(only_seven);
    s.start();
    // The pair of 3s carries the 7 above it; popping the pair lets the 7 drop to row 0, where it
    // is collected.
    s.paint(with(quiet_board, {{0, 4, '3'}, {0, 5, '3'}, {1, 4, '7'}}));
    s.tap_cell(5, 5);  // a lone tap starts the clock
    run_clock_to(s, 38);
    s.tap_cell(0, 4);
    s.settle();
    ASSERT_FALSE(HelloWorld::level_cmplt);
    EXPECT_EQ(scene.fail_panel, nullptr);
    EXPECT_EQ(scene.timer_percent, 40);
    EXPECT_FALSE(scene.timer_running);
    // 20 points for the pair and 40 for each of the 100 - 40 = 60 steps left: 20 + 2400 = 2420.
    EXPECT_EQ(scene.score, 20 + 60 * 40);
    s.stage().step(60 * 5);
    EXPECT_EQ(scene.timer_percent, 40);
    ASSERT_NE(scene.win_panel, nullptr);
    EXPECT_EQ(s.stage().store().get_int("9", -1), 2420);
    EXPECT_EQ(HelloWorld::no_of_stars[9], 3) << "2420 / 20 = 121";
}

// The hundredth step fails the level while a pop is settling; the ingredient it brought down
// is collected afterwards and changes nothing.
TEST(Gameplay10, AnIngredientAfterTheHundredthStepDoesNotCount) {
    Stage s;
    HelloWorld::audio = &s.stage().engine().audio();
    gameplay10& scene = s.open(only_seven);
    s.start();
    s.paint(with(quiet_board, {{0, 4, '3'}, {0, 5, '3'}, {1, 4, '7'}}));
    s.tap_cell(5, 5);
    run_clock_to(s, 99);
    s.tap_cell(0, 4);
    // The clock stood at the start of step 99, so the tap's frame and these 21 complete the 22
    // frames of the hundredth step before the 7 is collected.
    s.stage().step(21);
    ASSERT_EQ(scene.timer_percent, 100);
    ASSERT_FALSE(HelloWorld::level_cmplt);
    ASSERT_NE(scene.fail_panel, nullptr);
    EXPECT_EQ(gameplay10::ingrdt2, 1);
    EXPECT_EQ(s.stage().audio().effect_count("levelfail.ogg"), 1);
    ASSERT_NE(testing_support::label_at(*scene.fail_panel, {240, 300}), nullptr);
    EXPECT_EQ(testing_support::label_at(*scene.fail_panel, {240, 300})->string(), "1");
    EXPECT_EQ(testing_support::label_at(*scene.fail_panel, {300, 590})->string(), "10");

    s.stage().step(60 * 6);
    EXPECT_EQ(gameplay10::ingrdt2, 0) << "collected, too late";
    EXPECT_EQ(scene.win_panel, nullptr);
    EXPECT_EQ(s.stage().store().get_int("HighScore", -1), -1);
    // The count passes 100 while the bar stays at its full 100.
    EXPECT_GT(scene.timer_percent, 100) << "the clock runs on after a fail";
    EXPECT_FLOAT_EQ(scene.timer_bar->percent(), 100);
    EXPECT_EQ(s.stage().host().count("fullPageAd"), 1);

    auto* replay = dynamic_cast<engine::Button*>(scene.fail_panel->get_child_by_name("Button_1"));
    ASSERT_NE(replay, nullptr);
    replay->click();
    s.stage().step();
    EXPECT_EQ(gameplay10::moves, 40);
    EXPECT_EQ(gameplay10::ingrdt1, 0);
    EXPECT_EQ(gameplay10::ingrdt2, 1);
    EXPECT_EQ(gameplay10::ingrdt3, 0);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    // Only the address of the old scene is used here, because the replay has put another scene in
    // its place.
    EXPECT_NE(&s.scene(), &scene);
}

}  // namespace
