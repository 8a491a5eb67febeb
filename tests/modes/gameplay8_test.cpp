/*
 * Checks the colour-collecting level played against a clock, where running out of moves ends
 * nothing. A level starts its clock at the first touch on a cell, lowers the static goals Red,
 * Green and Yellow with each matching pop, and ends when the goals are reached or the clock has
 * made its hundred steps. Checks shared with other modes come from the clock_fruit and colour
 * helpers, while the tests here set the goals, paint a pair and look at what this mode does
 * differently from gameplay3.
 */
#include "modes/gameplay8.h"

#include <gtest/gtest.h>

#include "engine/core/label.h"
#include "engine/core/progress_bar.h"
#include "modes/colour_stage.h"
#include "modes/gameplay3.h"

namespace {

namespace clock_fruit = testing_support::clock_fruit;
namespace colour = testing_support::colour;
using clock_fruit::ModeStage;
using clock_fruit::text_at;
using colour::expect_near;
using colour::with;
using engine::Vec2;

constexpr int green_only = 9;      // Green 30, moves 50, divisor 20
constexpr int red_and_green = 20;  // Red 20, Green 25
constexpr int all_three = 31;      // 25 of each
constexpr int flight_frames = 18;  // the copies fly for 0.3 s

colour::Board pair_of(char kind) {
    return with({{0, 0, kind}, {0, 1, kind}});
}

// Handed to the shared check as a setup step: with the goal cut to 2, a single green pair finishes
// the level.
void green_pair_wins() {
    gameplay8::Green = 2;
}

TEST(Gameplay8, BuildHasTheClockATransparentMovesDisplayTheShiftedYellowIconAndStars) {
    ModeStage<gameplay8> m;
    // The value has to be stored before the level is opened, because the start panel is already
    // built when open returns; it then carries three star pictures.
    m.stage().store().set_int("130", 3);
    gameplay8& s = m.open(all_three);
    EXPECT_EQ(s.background->texture(), "image/bg4.jpg");
    ASSERT_NE(s.timer_bar, nullptr);
    EXPECT_EQ(s.timer_bar->position(), (Vec2{150, 530}));
    EXPECT_FLOAT_EQ(s.timer_bar->percent(), 0);
    EXPECT_EQ(s.frames_per_step, 30);
    // Moves are still counted and written to the label, as the "40" below shows, but label and
    // holder are transparent, so the player does not see them.
    EXPECT_EQ(s.moves_label->opacity(), 0);
    EXPECT_EQ(s.moves_label->parent()->opacity(), 0);

    const auto icons = colour::icons(s);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[2]->texture(), "image/1.png");
    expect_near(icons[2]->position(), {295, 560}, 1);
    EXPECT_TRUE(s.icon_grid->running());
    EXPECT_TRUE(s.all_colours_asked);

    const Vec2 marks[3] = {{135, 440}, {245, 470}, {355, 440}};
    int i = 0;
    for (const char* picture : {"image1/star1.png", "image1/star2.png", "image1/star3.png"}) {
        const auto found = testing_support::BoardStage::sprites_under(*s.start_panel, picture);
        ASSERT_EQ(found.size(), 1u) << picture;
        EXPECT_EQ(found[0]->position(), marks[i++]);
    }
    EXPECT_EQ(text_at(*s.start_panel, {390, 300}), "25");
    m.start();
    EXPECT_EQ(s.moves_label->string(), "40");
    EXPECT_EQ(s.yellow_label->string(), "25");
}

// The target picture behind the icons: in gameplay3 it stands at (240, 670) and every icon
// block sets its scale; here only the green and red blocks place and scale it.
TEST(Gameplay8, OnlyTheGreenAndRedIconsPlaceAndScaleTheTargetPicture) {
    // One row holds the goals and then the place and scale expected in gameplay3 and in gameplay8.
    // For 0, 20, 20 the yellow icon raises the scale to 1.5 in gameplay3, while here the green one
    // has left it at 1. With yellow alone nothing places the picture here, so it stays at (0, 0).
    struct Case {
        int red, green, yellow;
        Vec2 colour3_at;
        float colour3_scale;
        Vec2 colour8_at;
        float colour8_scale;
    };
    const Vec2 home{240, 670};
    const Vec2 unplaced{0, 0};
    ModeStage<gameplay8> m;
    for (const Case& c :
         {Case{0, 25, 0, home, 1.0f, home, 1.0f}, Case{20, 20, 0, home, 1.5f, home, 1.5f},
          Case{20, 20, 20, home, 1.5f, home, 1.5f}, Case{0, 20, 20, home, 1.5f, home, 1.0f},
          Case{0, 0, 20, home, 1.5f, unplaced, 1.0f}, Case{0, 0, 0, home, 1.0f, unplaced, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.yellow);
        // Each mode keeps its own static goals, so both sets must be filled before createScene
        // builds the scene from them.
        gameplay3::Red = gameplay8::Red = c.red;
        gameplay3::Green = gameplay8::Green = c.green;
        gameplay3::Yellow = gameplay8::Yellow = c.yellow;
        engine::Engine& e = m.stage().engine();
        for (const bool timed : {false, true}) {
            auto scene = timed ? gameplay8::createScene(e) : gameplay3::createScene(e);
            ASSERT_EQ(scene->child_count(), 1u);
            auto* layer = dynamic_cast<orbelune::ColourScene*>(scene->children()[0].get());
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->target_picture->position(), timed ? c.colour8_at : c.colour3_at);
            EXPECT_FLOAT_EQ(layer->target_picture->scale(),
                            timed ? c.colour8_scale : c.colour3_scale);
            EXPECT_EQ(colour::icons(*layer).size(),
                      size_t((c.red > 0) + (c.green > 0) + (c.yellow > 0)));
        }
    }
}

TEST(Gameplay8, TheBoardFallsIntoPlaceRowByRow) {
    ModeStage<gameplay8> m;
    m.open(green_only);
    m.start();
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(m.piece(0, c).sprite->position(), (orbelune::board::cell_centre(0, c)));
    // Cells are 50 apart from (40, 100), so row 3 ends at y 250 and row 8 at 500. Both must still
    // be more than 400 above that after the start, whereas the bottom row is already in place.
    for (const int r : {3, 8}) {
        const engine::Sprite& left = *m.piece(r, 0).sprite;
        const engine::Sprite& right = *m.piece(r, 8).sprite;
        EXPECT_FLOAT_EQ(left.position().x, 40) << "straight down";
        EXPECT_GT(left.position().y, 100 + 50 * r + 400) << "from 800 above";
        EXPECT_FLOAT_EQ(left.position().y, right.position().y) << "a whole row at once";
    }
    m.stage().step(50);  // 0.8 s for the top row
    EXPECT_EQ(m.piece(8, 4).sprite->position(), (Vec2{240, 500}));
}

TEST(Gameplay8, TheClockWaitsForTheFirstTouchOnACellThenRunsOutInThreeThousandFrames) {
    ModeStage<gameplay8> m;
    // A hundred steps of 30 frames make the 3000, which is 50 s.
    clock_fruit::expect_clock_waits_then_runs_out(m, green_only, 30);
}

TEST(Gameplay8, AWinAtStepTwentyFivePaysForTheSeventyFiveStepsLeft) {
    ModeStage<gameplay8> m;
    // The bonus is 40 points for each step left, so stopping at step 25 pays 40 * 75 = 3000.
    clock_fruit::expect_win_paid_at_step(m, green_only, green_pair_wins, 25);
}

// The last needed pieces count in the frame of their pop: when the clock's hundredth step
// comes before the board has settled, that pop has already won.
TEST(Gameplay8, TheHundredthStepDuringASettleWinsWhenThePopReachedTheGoal) {
    for (const bool reached : {true, false}) {
        SCOPED_TRACE(reached);
        ModeStage<gameplay8> m;
        clock_fruit::expect_clock_ends_during_settling(
            m, green_only, [reached] { gameplay8::Green = reached ? 2 : 3; }, reached);
    }
}

TEST(Gameplay8, MovesAreCountedButEndNothingAndCopiesFlyInAThirdOfASecond) {
    ModeStage<gameplay8> m;
    gameplay8& s = m.open(red_and_green);
    m.start();
    gameplay8::moves = 1;
    colour::paint(m, pair_of('4'));
    expect_near(colour::heading_of_pop(m, flight_frames), {185, 580});
    EXPECT_EQ(gameplay8::moves, 0);
    EXPECT_EQ(s.moves_label->string(), "0");
    // The goal falls in the frame of the pop, but its label waits for the copies: it still reads
    // 20 here and turns to 18 when they land, half a flight later.
    EXPECT_EQ(gameplay8::Red, 18);
    EXPECT_EQ(s.red_label->string(), "20");
    m.stage().step(flight_frames / 2);
    EXPECT_TRUE(colour::copies(s).empty());
    EXPECT_EQ(s.red_label->string(), "18");
    m.settle();
    EXPECT_TRUE(HelloWorld::level_cmplt) << "no move limit";
    colour::paint(m, pair_of('3'));
    expect_near(colour::heading_of_pop(m, flight_frames), {285, 580});
    // The counter simply runs on below zero, from 1 over 0 to -1, because nothing in this mode
    // tests it for an end.
    EXPECT_EQ(gameplay8::moves, -1);
}

TEST(Gameplay8, AFailOfARedAndGreenLevelShowsTheirPicturesAndWhatIsMissing) {
    ModeStage<gameplay8> m;
    // Set before the level opens, since the checks below read the fail sound and the music state
    // from this same audio.
    HelloWorld::audio = &m.stage().engine().audio();
    gameplay8& s = m.open(red_and_green);
    EXPECT_TRUE(s.red_green_asked);
    EXPECT_FALSE(s.all_colours_asked);
    m.start();
    colour::paint(m, pair_of('4'));
    m.tap_cell(0, 0);  // starts the clock
    m.settle();
    // The clock has been running since the tap, so a full 3000 frames after the settle are more
    // than enough to end it.
    m.stage().step(100 * 30);
    ASSERT_NE(s.fail_panel, nullptr);
    engine::Node& panel = *s.fail_panel;
    EXPECT_EQ(panel.get_child_by_name("Image_8")->opacity(), 255);
    EXPECT_EQ(panel.get_child_by_name("Image_9")->opacity(), 255);
    EXPECT_EQ(panel.get_child_by_name("Image_10")->opacity(), 0);
    // The popped pair brought Red from 20 to 18 and left Green at 25. Yellow was not asked for, so
    // its picture and its label are both transparent.
    EXPECT_EQ(text_at(panel, {105, 300}), "18");
    EXPECT_EQ(text_at(panel, {240, 300}), "25");
    EXPECT_EQ(clock_fruit::label_at(panel, {385, 300})->opacity(), 0);
    EXPECT_EQ(text_at(panel, {300, 590}), "20");
    EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(m.stage().audio().music_state(), engine::RecordingAudio::MusicState::paused);

    gameplay8& again = m.replay();
    EXPECT_EQ(gameplay8::Red, 20);
    EXPECT_EQ(gameplay8::Green, 25);
    EXPECT_EQ(gameplay8::moves, 50);
    // The replayed level has its goals and moves back, and its clock stands at 0 until a cell is
    // touched again.
    EXPECT_FALSE(again.timer_running);
    EXPECT_EQ(again.timer_percent, 0);
}

TEST(Gameplay8, BackKeyLeavesWithoutALogLineThroughAOneSecondFade) {
    clock_fruit::expect_quiet_back_key<gameplay8>(green_only);
}

// The clock stops at a win, so the time bonus is read off the clock once the level is over.
TEST(Gameplay8, PlayThroughEndsWithAConsistentPanelAndStore) {
    // The first level of the mode, and one that the simple player wins or loses by the seed.
    for (const int played : {green_only, 53})
        colour::expect_play_through<gameplay8>(
            played, {1, 2, 3}, [](const gameplay8& s) { return 40 * (100 - s.timer_percent); },
            [](const gameplay8& s) { return s.timer_percent >= 100; });
}

}  // namespace
