/*
 * Plays levels of a clock-driven mode frame by frame and checks how taps, clock steps, labels and
 * panels agree. A test opens a level, which shows the start panel, starts it so that the pieces
 * arrive, then paints a known board and taps a cell whose group fixes the score. The target, the
 * moves count and the star divisor are static, not part of the scene, so tests can set them
 * directly and a replay has to write them afresh. The last test drops the painted boards and plays
 * seeded ones to their end.
 */
#include "modes/gameplay9.h"

#include <gtest/gtest.h>

#include "engine/core/label.h"
#include "engine/core/progress_bar.h"
#include "modes/clock_fruit_stage.h"

namespace {

namespace clock_fruit = testing_support::clock_fruit;
using clock_fruit::ModeStage;
using clock_fruit::Rows;
using clock_fruit::text_at;

constexpr int level = 2;  // target 2000, divisor 20

TEST(Gameplay9, ClockStandsStillUntilACellIsTouchedThenFailsAfter2400Frames) {
    ModeStage<gameplay9> m;
    // 24 is the number of frames per clock step; 100 steps of 24 make the 2400 frames.
    clock_fruit::expect_clock_waits_then_runs_out(m, level, 24);
}

TEST(Gameplay9, WinPaysFortyPointsForEveryClockStepLeft) {
    ModeStage<gameplay9> m;
    // Thirty steps left: 1200 points.
    clock_fruit::expect_win_paid_at_step(
        m, level, [] { gameplay9::target = 20; }, 70);
    // A group of n pieces scores 5 * n * n, so the pair gives 20, and 20 + 1200 = 1220.
    EXPECT_EQ(m.scene().score_label->string(), "1220") << "the head-up score takes the bonus";
}

TEST(Gameplay9, ClockEndingTheLevelDuringSettlingWinsOnlyWhenTheTapReachedTheTarget) {
    // The two sides of the limit: a pair scores 20, which meets a target of 20 exactly and misses
    // 21 by one point.
    for (const int target : {20, 21}) {
        SCOPED_TRACE(target);
        ModeStage<gameplay9> m;
        clock_fruit::expect_clock_ends_during_settling(
            m, level, [target] { gameplay9::target = target; }, target <= 20);
    }
}

TEST(Gameplay9, BoardSlidesInFromTheLeftAndTheMovesCountStaysInvisible) {
    ModeStage<gameplay9> m;
    gameplay9& s = m.open(level);
    EXPECT_EQ(text_at(*s.start_panel, {240, 300}), "2000");
    // The head-up target reads 0 until the level is started, although the start panel already
    // shows the real one.
    EXPECT_EQ(s.target_label->string(), "0");
    m.start();
    // All pieces travel together from 480 to the left of their cells.
    const float lag = m.piece(0, 0).sprite->position().x - 40;
    // The slide is already under way here, so the lag is only bounded, not exactly -480. The bound
    // also keeps the loop below from passing on a board that is already home, where the lag would
    // be 0.
    EXPECT_LT(lag, -300);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const engine::Vec2 at = m.piece(r, c).sprite->position();
            const engine::Vec2 cell = orbelune::board::cell_centre(r, c);
            EXPECT_NEAR(at.x - cell.x, lag, 0.01) << r << "," << c;
            EXPECT_NEAR(at.y, cell.y, 0.01) << r << "," << c;
        }
    m.stage().step(30);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const engine::Vec2 at = m.piece(r, c).sprite->position();
            const engine::Vec2 cell = orbelune::board::cell_centre(r, c);
            EXPECT_NEAR(at.x, cell.x, 0.01) << r << "," << c;
            EXPECT_NEAR(at.y, cell.y, 0.01) << r << "," << c;
        }
    EXPECT_EQ(s.target_label->string(), "2000");

    // A pop still lowers the launcher-less moves count, drawn fully transparent.
    m.paint(clock_fruit::pair_board);
    m.tap_cell(0, 0);
    // The count starts at 0 and has no floor, so here a negative value is normal and does not end
    // the level.
    EXPECT_EQ(gameplay9::moves, -1);
    EXPECT_EQ(s.moves_label->string(), "-1");
    EXPECT_EQ(s.moves_label->displayed_opacity(), 0);
    EXPECT_EQ(s.moves_label->parent()->opacity(), 0);
}

TEST(Gameplay9, ProgressBarFillsByTheStarDivisor) {
    struct Case {
        int divisor;
        Rows rows;
        int percent;
    };
    const Case cases[] = {
        // Nine pieces: 405 points.
        {20,
         {"010101010", "101010101", "010101010", "101010101", "010101010", "101010101", "010101010",
          "101010101", "333333333"},
         20},
        {30,
         {"010101010", "101010101", "010101010", "101010101", "010101010", "101010101", "010101010",
          "101010101", "333333333"},
         13},
        // Twenty pieces: 2000 points fill the bar at a divisor of 20.
        {20,
         {"010101010", "101010101", "010101010", "101010101", "010101010", "101010101", "330101010",
          "333333333", "333333333"},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ModeStage<gameplay9> m;
        gameplay9& s = m.open(level);
        // Set after the level is opened, so that the case's divisor and not the level's own is in
        // force at the tap.
        HelloWorld::score_divident = c.divisor;
        m.start();
        m.paint(c.rows);
        m.tap_cell(0, 0);
        // The division drops the remainder before the bar is set: 405 / 20 = 20.25 gives 20, and
        // 405 / 30 = 13.5 gives 13, not 14.
        EXPECT_FLOAT_EQ(s.progress_bar->percent(), float(c.percent));
    }
}

TEST(Gameplay9, FailPanelShowsTargetAndScoreAndReplayRestoresTheLaunchValues) {
    ModeStage<gameplay9> m;
    gameplay9& s = m.open(level);
    m.start();
    clock_fruit::start_clock(m);
    m.paint(clock_fruit::pair_board);
    m.tap_cell(0, 0);
    // The pair's 20 points are far below 2000, so the clock reaching 100 fails the level.
    clock_fruit::run_clock_to(m, 100);
    ASSERT_NE(s.fail_panel, nullptr);
    EXPECT_EQ(text_at(*s.fail_panel, {300, 600}), "2");
    EXPECT_EQ(text_at(*s.fail_panel, {240, 320}), "2000");
    EXPECT_EQ(text_at(*s.fail_panel, {240, 220}), "20");
    EXPECT_EQ(gameplay9::moves, -1);

    // A value no launch would give, so that reading 2000 afterwards proves the replay wrote the
    // target again.
    gameplay9::target = 7;
    gameplay9& again = m.replay();
    EXPECT_EQ(gameplay9::target, 2000);
    EXPECT_EQ(gameplay9::moves, 0);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_EQ(m.stage().audio().music_state(), engine::RecordingAudio::MusicState::playing);
    EXPECT_EQ(again.score, 0);
    EXPECT_FALSE(again.timer_running);
    EXPECT_EQ(again.timer_percent, 0);
    m.stage().step(20);
    EXPECT_EQ(text_at(*again.start_panel, {240, 300}), "2000");
}

TEST(Gameplay9, BackKeyLeavesWithoutALogLineThroughAOneSecondFade) {
    clock_fruit::expect_quiet_back_key<gameplay9>(level);
}

TEST(Gameplay9, PlayThroughEndsWithAConsistentPanelAndStore) {
    // The easiest and the hardest level of the mode.
    for (const int played : {2, 90}) {
        const int target = orbelune::find_level(played)->target;
        // Fixed seeds make the boards repeatable, so a failing run can be played again from the
        // trace.
        for (const uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "level " << played << " seed " << seed);
            ModeStage<gameplay9> m(seed);
            gameplay9& s = m.open(played);
            m.start();
            const clock_fruit::PlayThrough p = clock_fruit::play_level(m, false);
            ASSERT_TRUE(p.ended);
            // Points count from the frame of the tap, so the pops alone decide the end.
            const bool won = p.pop_points >= target;
            if (won) {
                EXPECT_FALSE(s.timer_running);
                // The bonus uses the step at which the clock stopped: at step 70 it adds 40 * 30 =
                // 1200 to the points of the pops.
                EXPECT_EQ(s.score, p.pop_points + 40 * (100 - s.timer_percent));
            } else {
                EXPECT_EQ(s.score, p.pop_points);
                EXPECT_EQ(s.timer_percent, 100);
            }
            // Each pop takes one from a count that began at 0, won or lost.
            EXPECT_EQ(gameplay9::moves, -p.pops);
            clock_fruit::expect_consistent_end(m, played, won);
        }
    }
}

}  // namespace
