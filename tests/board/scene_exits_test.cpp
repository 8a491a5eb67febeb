/*
 * Leaves a level by each of its ways out and checks which scene comes next and what state it
 * finds. end_level brings a scene to its win or fail panel, whose buttons lead to a replay or to
 * the level select without a transition. The back key goes to the level select through a fade, but
 * only if the host hides the ad. Input matters throughout: keys are ignored while a pop settles,
 * and it has to be on again once the next scene shows.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board_stage.h"
#include "engine/io/key_value_store.h"

namespace {

using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;

// The key code is appended to this text and the result is looked up as a whole log line, so the
// scene's wording must match it exactly.
constexpr const char* back_key_line = "&&&&&&&&&&&&&&&&&&----------------";

template <class T>
bool showing(BoardStage& s) {
    // The game scene is expected as the first child of the running engine scene. With no scene or
    // no children the answer is false.
    engine::Scene* scene = s.stage->running_scene();
    return scene && scene->child_count() > 0 && dynamic_cast<T*>(scene->children()[0].get());
}

// Level 1 with a pair at the bottom left; ends the level by popping it with the given score
// and moves, and waits for the level's panel to slide in.
void end_level(BoardStage& s, int score_before, int moves_before) {
    HelloWorld::audio = &s.stage->engine().audio();
    s.open_level(1);
    s.start();
    auto rows = no_groups();
    put(rows, 0, 0, '0');
    put(rows, 0, 1, '0');
    s.paint(rows);
    // Set after painting and right before the tap, so this one pop ends the level.
    s.scene()->score = score_before;
    gameplay4::moves = moves_before;
    s.tap_cell(0, 0);
    s.wait_for_input();
    // The pop adds 20, so 2980 or more means a win against level 1's target of 3000. A win needs
    // 300 frames for the 4 s before its panel and the slide; a fail panel is in place after 30.
    s.stage->step(score_before + 20 >= 3000 ? 60 * 5 : 30);
}

engine::Node& button(engine::Node* panel, const char* name) {
    // The panel and its child must exist, because the caller gets a reference to it.
    engine::Node* b = panel ? panel->get_child_by_name(name) : nullptr;
    EXPECT_NE(b, nullptr) << name;
    return *b;
}

TEST(SceneExits, ReplayAfterAFailStartsAgainWithTheLaunchValues) {
    BoardStage s;
    end_level(s, 100, 1);
    ASSERT_EQ(gameplay4::moves, 0);
    // Kept to show that a new scene object takes over; nothing is read through it after the
    // replay.
    gameplay4* old = s.scene();
    s.tap_node(button(old->fail_panel, "Button_1"));
    s.stage->step();
    gameplay4* fresh = s.scene();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // The pop had brought the moves down to 0, so 40 shows that the replay loads the level's
    // values afresh instead of going on with the used-up ones.
    EXPECT_EQ(gameplay4::moves, 40);
    EXPECT_EQ(gameplay4::target, 3000);
    EXPECT_EQ(fresh->score, 0);
    EXPECT_EQ(fresh->level_moves, 40);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    // The end of a level pauses the music, so the replay has to bring it back to playing.
    EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::playing);
    EXPECT_EQ(s.stage->audio().music_file(), "gamemusic.ogg");
    EXPECT_FALSE(s.stage->engine().in_transition()) << "no transition";
}

TEST(SceneExits, ReplayAfterAWinKeepsWhatTheWinRecorded) {
    BoardStage s;
    end_level(s, 2980, 13);
    ASSERT_NE(s.scene()->win_panel, nullptr);
    s.tap_node(button(s.scene()->win_panel, "Button_1"));
    s.stage->step();
    EXPECT_EQ(gameplay4::moves, 40);
    EXPECT_EQ(s.scene()->score, 0);
    EXPECT_EQ(HelloWorld::unlock_level, 1);
    // 3000 points plus 12 moves left at 100 each. The replay starts at a score of 0 but leaves the
    // stored best alone.
    EXPECT_EQ(s.stage->store().get_int("0", -1), 4200);
    EXPECT_EQ(s.stage->store().get_int("100", -1), 3) << "the new scene's merge stored the stars";
    EXPECT_EQ(BoardStage::sprites_under(*s.scene()->start_panel, "image1/star3.png").size(), 1u);
}

TEST(SceneExits, LevelListGoesStraightToTheLevelSelect) {
    BoardStage s;
    end_level(s, 2980, 13);
    ASSERT_NE(s.scene()->win_panel, nullptr);
    s.tap_node(button(s.scene()->win_panel, "Button_2"));
    s.stage->step();
    EXPECT_TRUE(showing<HelloWorld>(s));
    EXPECT_FALSE(s.stage->engine().in_transition());
}

TEST(SceneExits, BackKeyLogsEveryKeyAndLeavesOnlyWhenTheHostHidesTheAd) {
    struct Case {
        int code;
        bool host_has_hide_ad;
        bool leaves;
    };
    // Code 6 leaves when the host offers hideAd. Without that method the scene stays, and code 5
    // is logged but does nothing more.
    for (const Case& c : {Case{6, true, true}, Case{6, false, false}, Case{5, true, false}}) {
        BoardStage s;
        if (!c.host_has_hide_ad)
            s.stage->host().remove_method("hideAd");
        s.open_level(1);
        // Drops what was logged while opening, so a matching line can only come from the key.
        s.stage->clear_log();
        s.stage->release_key(c.code);
        const auto& lines = s.stage->log_lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), back_key_line + std::to_string(c.code)),
                  lines.end())
            << c.code;
        EXPECT_EQ(s.stage->host().count("hideAd"), c.code == 6 && c.host_has_hide_ad ? 1 : 0);
        EXPECT_EQ(s.stage->engine().in_transition(), c.leaves) << c.code;
        if (c.leaves) {
            ASSERT_NE(s.stage->engine().transition(), nullptr);
            EXPECT_EQ(s.stage->engine().transition()->kind, engine::TransitionKind::fade);
            EXPECT_FLOAT_EQ(s.stage->engine().transition()->duration, 0.5f);
            // The fade lasts 0.5 s, which is 30 frames; one more puts the level select on show.
            s.stage->step(31);
            EXPECT_TRUE(showing<HelloWorld>(s));
        } else {
            // Longer than the fade would take, so a late change of scene would be noticed.
            s.stage->step(40);
            EXPECT_TRUE(showing<gameplay4>(s)) << c.code;
        }
    }
}

TEST(SceneExits, BackKeyWaitsWhileAPopSettles) {
    BoardStage s;
    s.open_level(1);
    s.start();
    auto rows = no_groups();
    put(rows, 0, 0, '0');
    put(rows, 0, 1, '0');
    s.paint(rows);
    s.tap_cell(0, 0);
    // Cleared after the tap, so the empty log below shows that the key did not even reach the
    // scene's handler.
    s.stage->clear_log();
    s.stage->release_key(6);
    EXPECT_TRUE(s.stage->log_lines().empty()) << "input is off while the pop settles";
    EXPECT_FALSE(s.stage->engine().in_transition());
    s.wait_for_input();
    // The same key works once input is back, so the earlier press was dropped and not kept for
    // later.
    s.stage->release_key(6);
    EXPECT_TRUE(s.stage->engine().in_transition());
}

TEST(SceneExits, LeavingDuringTheCelebrationLeavesInputOn) {
    BoardStage s;
    end_level(s, 2980, 13);
    // Back out of a second win just before the blasters fire, while the fade still runs.
    s.tap_node(button(s.scene()->win_panel, "Button_1"));
    s.stage->step();
    s.start();
    auto rows = no_groups();
    put(rows, 0, 0, '0');
    put(rows, 0, 1, '0');
    s.paint(rows);
    // The replay begins with 40 moves, so it is the score of 2980 + 20 that wins here, not running
    // out of moves.
    s.scene()->score = 2980;
    s.tap_cell(0, 0);
    s.wait_for_input();
    s.stage->step(60 * 2 + 10);  // the blasters fire at 2.5 s, inside the 0.5 s fade
    s.stage->release_key(6);
    ASSERT_TRUE(s.stage->engine().in_transition());
    // 20 of the fade's 30 frames: the old scene is still running, and its blast has turned input
    // off until the pieces settle.
    s.stage->step(20);
    EXPECT_FALSE(s.stage->engine().event_dispatcher().enabled()) << "the blast settles";
    s.stage->step(20);
    EXPECT_TRUE(showing<HelloWorld>(s));
    // The old scene is gone before its blast has settled, so it can no longer turn input on
    // itself. If input stayed off, the level select would not react to touches.
    EXPECT_TRUE(s.stage->engine().event_dispatcher().enabled());
}

}  // namespace
