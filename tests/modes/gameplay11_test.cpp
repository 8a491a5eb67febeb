/*
 * Runs the fruit mode played against a clock, mostly through the shared clock and fruit stage,
 * which opens a level, paints boards, taps cells and follows flying copies. A tap takes the fruits
 * of its group off the static fruit_left in the same frame, while the pieces and the score bonus
 * follow later, and the level ends when no fruit is left or the clock reaches 100. Tests that need
 * a special count write fruit_left after the level is opened, since opening sets it from the
 * level.
 */
#include "modes/gameplay11.h"

#include <gtest/gtest.h>

#include "engine/core/label.h"
#include "engine/core/progress_bar.h"
#include "modes/clock_fruit_stage.h"

namespace {

using testing_support::BoardStage;
namespace clock_fruit = testing_support::clock_fruit;
using clock_fruit::ModeStage;
using clock_fruit::text_at;

constexpr int level = 11;  // 10 fruits, divisor 10

TEST(Gameplay11, ClockStandsStillUntilACellIsTouchedThenFailsAfter2200Frames) {
    ModeStage<gameplay11> m;
    // The 22 is the number of frames in a clock step: 100 steps of 22 give the 2200 frames.
    clock_fruit::expect_clock_waits_then_runs_out(m, level, 22);
    // The fail panel tells how many fruits are still missing.
    const gameplay11& s = m.scene();
    EXPECT_EQ(s.fail_panel->name(), "Layer2");
    const engine::Label* missing = clock_fruit::label_at(*s.fail_panel, {240, 270});
    ASSERT_NE(missing, nullptr);
    // No fruit was popped before the clock ran out, so the panel still shows the level's full
    // count of 10.
    EXPECT_EQ(missing->string(), "10");
    EXPECT_EQ(missing->color(), (engine::Color3{0, 0, 255}));
    EXPECT_EQ(text_at(*s.fail_panel, {300, 570}), "11");
}

TEST(Gameplay11, LastFruitPaysFortyPointsForEveryClockStepLeft) {
    ModeStage<gameplay11> m;
    // At 37 steps: 63 × 40 points.
    clock_fruit::expect_win_paid_at_step(
        m, level, [] { gameplay11::fruit_left = 1; }, 37);
    // The bonus goes into the scene's score only; the label stays at the 20 points of the popped
    // pair.
    EXPECT_EQ(m.scene().score_label->string(), "20") << "the head-up score keeps the pops";
}

TEST(Gameplay11, ClockEndingTheLevelDuringSettlingWinsOnlyWhenTheTapTookTheLastFruit) {
    // The tap takes one fruit. From 1 the count is already 0 when the clock ends, so the level is
    // won; from 2 one fruit is still missing and it fails.
    for (const int fruit_left : {1, 2}) {
        SCOPED_TRACE(fruit_left);
        ModeStage<gameplay11> m;
        clock_fruit::expect_clock_ends_during_settling(
            m, level, [fruit_left] { gameplay11::fruit_left = fruit_left; }, fruit_left == 1);
    }
}

TEST(Gameplay11, BoardRisesColumnByColumnAndNoMoveIsCounted) {
    ModeStage<gameplay11> m;
    gameplay11& s = m.open(level);
    EXPECT_EQ(s.moves_label, nullptr);
    EXPECT_TRUE(BoardStage::sprites_under(s, "image/moves.png").empty());
    EXPECT_EQ(s.background->texture(), "image/bg1.jpg");
    EXPECT_EQ(s.fruit_target, nullptr);
    m.start();
    // Column 0 is in place at once; the others still rise, the later ones from further below.
    float lag = 0;
    // lag is how far the top piece of the column before sits from its cell, negative while it is
    // below. With a lag of -50, every piece of the next column must be lower than -50. Column 1
    // only supplies a lag and is not compared, as column 0 rests at about 0.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const engine::Vec2 at = m.piece(r, c).sprite->position();
            const engine::Vec2 cell = orbelune::board::cell_centre(r, c);
            EXPECT_NEAR(at.x, cell.x, 0.01) << r << "," << c;
            if (c == 0) {
                EXPECT_NEAR(at.y, cell.y, 0.01) << r;
            } else if (c >= 2) {
                EXPECT_LT(at.y - cell.y, lag) << r << "," << c;
            }
            // Taken after the last row, so that all nine pieces of a column are held against the
            // same value of the column before.
            if (r == 8)
                lag = at.y - cell.y;
        }
    // After 50 more frames the rise must be over, with every piece within 0.01 of its cell.
    m.stage().step(50);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            EXPECT_NEAR(m.piece(r, c).sprite->position().y, orbelune::board::cell_centre(r, c).y,
                        0.01);

    // A pop spends nothing; its copies fly to the top of the screen.
    m.paint(clock_fruit::pair_board);
    m.tap_cell(0, 0);
    EXPECT_EQ(gameplay11::fruit_left, 9);
    const std::vector<engine::Sprite*> copies = m.flying_copies();
    ASSERT_EQ(copies.size(), 2u);
    const engine::Vec2 end = m.last_position(copies.back());
    EXPECT_NEAR(end.x, 240, 40);
    EXPECT_NEAR(end.y, 700, 40);
}

TEST(Gameplay11, MarksOfATwoStarWinGrowToFullSize) {
    ModeStage<gameplay11> m;
    gameplay11& s = m.open(level);
    gameplay11::fruit_left = 1;
    m.start();
    m.paint(clock_fruit::pair_board);
    m.tap_cell(0, 0);
    m.settle();
    ASSERT_FALSE(HelloWorld::level_cmplt);
    // The divisor is set once the level has ended, when the score includes the clock bonus, and
    // before the win panel is built, because the stars come from score over divisor.
    HelloWorld::score_divident = s.score / 80;  // a quotient of 80: two stars
    m.stage().step(6 * 60);
    ASSERT_NE(s.win_panel, nullptr);
    EXPECT_EQ(HelloWorld::no_of_stars[level - 1], 2);
    int marks = 0;
    for (const char* picture : {"image1/star1.png", "image1/star2.png", "image1/star3.png"})
        for (const engine::Sprite* mark : BoardStage::sprites_under(*s.win_panel, picture)) {
            ++marks;
            EXPECT_FLOAT_EQ(mark->scale(), 1) << picture;
        }
    EXPECT_EQ(marks, 2);
}

TEST(Gameplay11, ReplayRestoresTheFruitCountAndAStoppedClock) {
    ModeStage<gameplay11> m;
    gameplay11& s = m.open(level);
    m.start();
    clock_fruit::start_clock(m);
    m.paint(clock_fruit::pair_board);
    m.tap_cell(0, 0);
    clock_fruit::run_clock_to(m, 100);
    ASSERT_NE(s.fail_panel, nullptr);
    // One fruit of the 10 was popped before the clock ran out, so a count of 10 after the replay
    // shows that it was restored and not carried over.
    EXPECT_EQ(gameplay11::fruit_left, 9);
    gameplay11& again = m.replay();
    EXPECT_EQ(gameplay11::fruit_left, 10);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    m.start();
    m.stage().step(300);
    // The start panel is closed but no cell is touched, so 300 frames must leave the new clock at
    // 0, although the last one ran to 100.
    EXPECT_FALSE(again.timer_running);
    EXPECT_EQ(again.timer_percent, 0);
    EXPECT_EQ(again.collect_label->string(), "10");
}

TEST(Gameplay11, BackKeyLeavesWithoutALogLineThroughAOneSecondFade) {
    clock_fruit::expect_quiet_back_key<gameplay11>(level);
}

TEST(Gameplay11, PlayThroughEndsWithAConsistentPanelAndStore) {
    // The first level of the mode and its hardest.
    for (const int played : {11, 88}) {
        const orbelune::LevelRow& row = *orbelune::find_level(played);
        for (const uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "level " << played << " seed " << seed);
            ModeStage<gameplay11> m(seed);
            gameplay11& s = m.open(played);
            m.start();
            const clock_fruit::PlayThrough p = clock_fruit::play_level(m, true);
            ASSERT_TRUE(p.ended);
            // Fruits count from the frame of the tap, so the pops alone decide the end.
            const bool won = p.fruits >= row.fruit_left;
            // A group may hold more fruits than are still asked for, so the count can go below 0
            // on a win; the plain difference covers that too.
            EXPECT_EQ(gameplay11::fruit_left, row.fruit_left - p.fruits);
            // A win stops the clock while a fail lets it run on, so timer_percent in the bonus
            // below is the step at which the level was won.
            EXPECT_EQ(s.timer_running, !won);
            EXPECT_EQ(s.score, p.pop_points + (won ? 40 * (100 - s.timer_percent) : 0));
            clock_fruit::expect_consistent_end(m, played, won);
            if (!won) {
                EXPECT_EQ(text_at(*s.fail_panel, {240, 270}),
                          std::to_string(gameplay11::fruit_left));
            }
        }
    }
}

}  // namespace
