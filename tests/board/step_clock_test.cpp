/*
 * Runs StepClock by hand, one tick per frame, with three step lengths. The clock stands still
 * until timer_running is set, then adds one to timer_percent every frames_per_step frames and
 * reports the end from tick a single time, at step 100.
 */
#include "board/step_clock.h"

#include <gtest/gtest.h>

#include "engine/core/progress_bar.h"
#include "support/test_engine.h"

namespace {

TEST(StepClock, StandsStillUntilStartedThenStepsEveryNFramesAndEndsOnce) {
    testing_support::TestEngine e(ORBELUNE_SOURCE_ASSETS);
    engine::Scene* scene = e.run_scene();
    for (const int frames_per_step : {22, 24, 30}) {
        orbelune::StepClock clock(frames_per_step);
        clock.timer_bar = orbelune::build_timer_bar(*scene);
        for (int i = 0; i < 1000; ++i)
            EXPECT_FALSE(clock.tick());
        EXPECT_EQ(clock.timer_percent, 0) << "not before the first touch";

        clock.timer_running = true;
        int ended_at = 0, ends = 0;
        // Three steps more than the 100 needed, to catch a second end signal.
        for (int frame = 1; frame <= frames_per_step * 103; ++frame) {
            if (clock.tick()) {
                ++ends;
                ended_at = frame;
            }
            // With 22 frames per step this is frame 814: 37 steps counted and 100 - 37 = 63 left.
            if (frame == frames_per_step * 37) {
                EXPECT_EQ(clock.timer_percent, 37);
                EXPECT_EQ(clock.timer_bar->percent(), 36) << "the bar shows the count before";
                EXPECT_EQ(clock.steps_left(), 63);
            }
        }
        EXPECT_EQ(ends, 1) << frames_per_step;
        EXPECT_EQ(ended_at, frames_per_step * 100) << frames_per_step;
        EXPECT_EQ(clock.timer_percent, 103) << "it counts on past the end";
        // The bar stays full although the count behind it has gone on to 103.
        EXPECT_EQ(clock.timer_bar->percent(), 100);
    }
}

}  // namespace
