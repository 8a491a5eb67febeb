/*
 * Drives the loading screen frame by frame on a test stage and checks the settings made at launch,
 * the bar's count and the handover to the main menu. The count goes by frames: frame n shows n -
 * 1, and the menu takes over on frame 100.
 */
#include "app/loading.h"

#include <gtest/gtest.h>

#include "app/mainpage.h"
#include "engine/core/progress_bar.h"
#include "support/game_stage.h"

using testing_support::GameStage;

namespace {

testing_support::GameStageOptions fixture_assets() {
    testing_support::GameStageOptions o;
    o.assets = ORBELUNE_FIXTURES "/app_assets";
    return o;
}

engine::ProgressBar* bar(GameStage& s) {
    return dynamic_cast<engine::ProgressBar*>(s->find("LoadingBar_1"));
}

// True when the running scene's first child is a T, which tells the loading screen from the menu.
template <class T>
bool showing(GameStage& s) {
    auto* scene = s->running_scene();
    return scene && scene->child_count() > 0 && dynamic_cast<T*>(scene->children()[0].get());
}

TEST(LoadingScreen, LaunchSetsTheWindowAndFrameSettings) {
    GameStage s(fixture_assets());
    s.launch();
    auto& e = s->engine();
    ASSERT_NE(e.window_view(), nullptr);
    EXPECT_EQ(e.window_view()->title, "My Game");
    EXPECT_FALSE(e.display_stats());
    EXPECT_EQ(e.design_size(), (engine::Size{480, 800}));
    EXPECT_DOUBLE_EQ(e.animation_interval(), 1.0 / 60);
    EXPECT_TRUE(showing<loading>(s));
}

TEST(LoadingScreen, BarCountsFramesAndMenuFollowsOnTheHundredth) {
    // Half-second frames must give the same count as 1/60 s ones, which proves that elapsed time
    // plays no part.
    for (float frame_time : {1.0f / 60, 0.5f}) {
        GameStage s(fixture_assets());
        s.launch();
        auto& e = s->engine();
        e.step(frame_time);
        ASSERT_NE(bar(s), nullptr);
        EXPECT_EQ(bar(s)->percent(), 0) << "first frame shows 0";
        for (int i = 2; i <= 99; ++i)
            e.step(frame_time);
        EXPECT_EQ(bar(s)->percent(), 98);
        EXPECT_TRUE(showing<loading>(s));
        e.step(frame_time);  // the hundredth frame shows 99, then hands over
        EXPECT_TRUE(showing<mainpage>(s)) << "frame time " << frame_time;
    }
}

TEST(LoadingScreen, BackgroundPausesTheCountAndTheMusicAndForegroundResumesBoth) {
    GameStage s(fixture_assets());
    s.launch();
    s->audio().play_background_music("gamemusic.ogg", true);
    s->step(40);
    s->enter_background();
    EXPECT_EQ(s->audio().music_state(), engine::RecordingAudio::MusicState::paused);
    s->step(500);
    // Forty frames ran before the pause, so the bar stands at 39 and the 500 background steps add
    // nothing.
    EXPECT_EQ(bar(s)->percent(), 39) << "no frame runs in the background";
    s->enter_foreground();
    EXPECT_EQ(s->audio().music_state(), engine::RecordingAudio::MusicState::playing);
    s->step(1);
    EXPECT_EQ(bar(s)->percent(), 40);
    // 40 + 1 + 59 makes the hundred frames.
    s->step(59);
    EXPECT_TRUE(showing<mainpage>(s));
}

}  // namespace
