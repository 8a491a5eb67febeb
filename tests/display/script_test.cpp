/*
 * Covers both halves of a script's life: text becomes a list of steps or an error naming a line,
 * and a runner then plays the steps on the engine. The parsing tests need no engine and look only
 * at the steps' fields or the error text. The running tests loop over before_frame and the
 * engine's step until before_frame returns false, so what a step sends before a frame reaches the
 * listeners during that frame. Listeners and the screenshot callback note the frame count with
 * each event, and the expected values are offsets from the count taken just before the loop.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include "engine/core/event_dispatcher.h"
#include "support/test_engine.h"

namespace {

using orbelune::ScriptStep;

// The text mixes what the parser has to tolerate: a Windows line end after the wait, spaces before
// the key, and a last line with no line end.
TEST(Script, ParsesEveryStepAndSkipsCommentsAndBlankLines) {
    std::string error;
    const auto steps = orbelune::parse_script(
        "# a comment\n\nwait 100\r\ntap 240.5 320\n  key 6\nshot out/menu.png\nshot "
        "/abs/x.png\nquit",
        "/base", &error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 6u);
    EXPECT_EQ((*steps)[0].kind, ScriptStep::Kind::wait);
    EXPECT_EQ((*steps)[0].frames, 100);
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_FLOAT_EQ((*steps)[1].x, 240.5f);
    EXPECT_FLOAT_EQ((*steps)[1].y, 320);
    EXPECT_EQ((*steps)[2].code, 6);
    // A relative shot path is joined to the base folder given to the parser; the absolute one
    // below stays as written.
    EXPECT_EQ((*steps)[3].file, std::filesystem::path("/base/out/menu.png"));
    EXPECT_EQ((*steps)[4].file, std::filesystem::path("/abs/x.png"));
    EXPECT_EQ((*steps)[5].kind, ScriptStep::Kind::quit);
}

TEST(Script, RefusesBadLinesNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait", "line 1: wait wants"},
        {"wait -3", "line 1: wait wants"},
        {"wait 2 3", "line 1: wait wants"},
        {"wait 1\ntap 1", "line 2: tap wants"},
        {"tap x 2", "line 1: tap wants"},
        {"tap 1 nan", "line 1: tap wants"},
        {"key back2", "line 1: key wants"},
        {"press 1", "line 1: press wants"},
        {"drag 1 2 3 4", "line 1: drag wants"},
        {"drag 1 2 3 4 0", "line 1: drag wants"},
        {"wheel 0", "line 1: wheel wants"},
        {"wheel up", "line 1: wheel wants"},
        {"move 1 2", "line 1: move needs a press"},
        {"press 1 2\nrelease 1 2\nrelease 1 2", "line 3: release needs a press"},
        {"press 1 2\nwait 1\ntap 3 4", "line 3: tap while the finger pressed on line 1"},
        {"press 1 2\ndrag 1 2 3 4 5", "line 2: drag while the finger pressed on line 1"},
        {"shot out.jpg", "line 1: shot wants"},
        {"quit now", "line 1: quit takes nothing"},
        {"jump 3", "line 1: unknown step 'jump'"},
    };
    for (auto [text, message] : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(orbelune::parse_script(text, "/", &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
    }
}

TEST(Script, StepsRunFrameByFrameOnTheEngine) {
    testing_support::TestEngine env;
    engine::Scene* scene = env.run_scene();
    std::vector<std::pair<uint64_t, std::string>> seen;  // (frame, what)
    engine::TouchListener touch;
    touch.on_began = [&](const engine::Touch& t) {
        seen.emplace_back(env->frame_count(), "touch " + std::to_string(int(t.location.x)));
        return true;
    };
    touch.on_ended = [&](const engine::Touch&) { seen.emplace_back(env->frame_count(), "up"); };
    env->event_dispatcher().add_touch_listener(scene, touch);
    engine::KeyboardListener keys;
    keys.on_released = [&](int code) {
        seen.emplace_back(env->frame_count(), "key " + std::to_string(code));
    };
    env->event_dispatcher().add_keyboard_listener(scene, keys);

    // The wait of 0 takes no frame, and the wait of 5 behind quit is never reached; it would raise
    // the frame count if it were.
    const auto steps = orbelune::parse_script(
        "wait 3\ntap 100 200\nshot a.png\nshot b.png\nkey 6\nwait 0\nquit\nwait 5", "/s", nullptr);
    ASSERT_TRUE(steps);
    orbelune::ScriptRunner runner(*steps);
    std::vector<std::pair<uint64_t, std::string>> shots;
    const auto screenshot = [&](const std::filesystem::path& file, std::string* why) {
        // Noted before the result is known, so the refused shot is in the list as well.
        shots.emplace_back(env->frame_count(), file.string());
        *why = "disk full";
        // Only b.png fails. The reason is set for both shots, yet one failure is expected below,
        // so the text counts only when the callback returns false.
        return file.filename() == "a.png";
    };
    const uint64_t start = env->frame_count();
    int frames = 0;
    // The limit of 20 keeps a runner that never finishes from hanging the test.
    while (frames < 20 && runner.before_frame(*env, screenshot)) {
        env.step();
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "3 waiting, 1 tap, 1 key; quit ends before its frame";
    EXPECT_TRUE(env->has_ended());
    const std::vector<std::pair<uint64_t, std::string>> expected_input = {
        {start + 4, "touch 100"}, {start + 4, "up"}, {start + 5, "key 6"}};
    EXPECT_EQ(seen, expected_input) << "the tap is delivered in the 4th frame, the key in the 5th";
    // Both shots are taken in the before_frame call that follows the tap's frame, when the count
    // is still start + 4; the same call goes on to the key, which is heard in frame start + 5.
    const std::vector<std::pair<uint64_t, std::string>> expected_shots = {{start + 4, "/s/a.png"},
                                                                          {start + 4, "/s/b.png"}};
    EXPECT_EQ(shots, expected_shots) << "shots take no frame";
    // A failed shot is recorded with its script line and the run goes on: the key after it was
    // still delivered.
    ASSERT_EQ(runner.failures().size(), 1u);
    EXPECT_NE(runner.failures()[0].find("line 4: cannot save /s/b.png: disk full"),
              std::string::npos)
        << runner.failures()[0];
}

TEST(Script, KeysTakeNamesAsWellAsCodes) {
    const auto steps =
        orbelune::parse_script("key Escape\nkey BackSpace\nkey back\nkey 42", "/", nullptr);
    ASSERT_TRUE(steps);
    std::vector<int> codes;
    for (const auto& step : *steps)
        codes.push_back(step.code);
    // Three names share code 6, and a number is taken as the code itself.
    EXPECT_EQ(codes, (std::vector<int>{6, 6, 6, 42}));
}

// What the hand does, frame by frame: one touch (one id) from press to release, a drag's
// moves in even steps with the lift in its last frame, and the wheel where the finger was.
TEST(Script, PressMoveReleaseDragAndWheelReachTheEngineFrameByFrame) {
    testing_support::TestEngine env;
    engine::Scene* scene = env.run_scene();
    std::vector<std::string> seen;
    // Writes an event as "frame what x,y #id", with the coordinates cut to whole numbers. The
    // wheel listener passes 0 for the id.
    auto note = [&](const char* what, engine::Vec2 at, int id) {
        seen.push_back(std::to_string(env->frame_count()) + " " + what + " " +
                       std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " #" +
                       std::to_string(id));
    };
    engine::TouchListener touch;
    touch.on_began = [&](const engine::Touch& t) { return note("down", t.location, t.id), true; };
    touch.on_moved = [&](const engine::Touch& t) { note("move", t.location, t.id); };
    touch.on_ended = [&](const engine::Touch& t) { note("up", t.location, t.id); };
    env->event_dispatcher().add_touch_listener(scene, touch);
    engine::ScrollListener wheel;
    wheel.on_scroll = [&](const engine::ScrollEvent& e) {
        return note(("wheel " + std::to_string(int(e.amount))).c_str(), e.location, 0), true;
    };
    env->event_dispatcher().add_scroll_listener(scene, wheel);

    const auto steps = orbelune::parse_script(
        "wheel 2\npress 10 20\nmove 30 40\nwait 1\nrelease 50 60\ndrag 100 400 100 100 3\n"
        "wheel -1",
        "/", nullptr);
    ASSERT_TRUE(steps);
    orbelune::ScriptRunner runner(*steps);
    const uint64_t s = env->frame_count();
    int frames = 0;
    // The script has no shot step, so no screenshot callback is given.
    while (frames < 30 && runner.before_frame(*env, nullptr)) {
        env.step();
        ++frames;
    }
    // The first five steps take one frame each, the drag four (one to press, three to move) and
    // the last wheel one. The loop ends without a quit, so a runner stops after its last step by
    // default.
    EXPECT_EQ(frames, 10);
    auto at = [&](int frame, std::string rest) { return std::to_string(s + frame) + " " + rest; };
    // Nothing is expected in frame 4, the wait. The ids are the negated place of the step that put
    // the finger down, 2 for the press and 6 for the drag, and stay the same until the lift. The
    // drag covers 300 units in 3 moves, so y goes 400, 300, 200, 100.
    const std::vector<std::string> expected = {
        at(1, "wheel 2 240,400 #0"),  // the middle before any touch
        at(2, "down 10,20 #-2"),       at(3, "move 30,40 #-2"),
        at(5, "up 50,60 #-2"),         at(6, "down 100,400 #-6"),
        at(7, "move 100,300 #-6"),     at(8, "move 100,200 #-6"),
        at(9, "move 100,100 #-6"),     at(9, "up 100,100 #-6"),
        at(10, "wheel -1 100,100 #0"),  // where the drag let go
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(runner.done());
}

TEST(Script, TheLastStepEndsTheRunOnlyWhenAskedTo) {
    testing_support::TestEngine env;
    env.run_scene();
    // No engine frame is stepped here: the runner counts its own before_frame calls. The second
    // call uses up the wait and the runner is done, though it still returns true for that frame.
    // The third call returns false when the run should end, or true so that the game can go on
    // without a script.
    for (bool end_when_done : {true, false}) {
        orbelune::ScriptRunner runner(*orbelune::parse_script("wait 2", "/", nullptr));
        runner.set_end_when_done(end_when_done);
        EXPECT_TRUE(runner.before_frame(*env, nullptr));
        EXPECT_TRUE(runner.before_frame(*env, nullptr));
        EXPECT_TRUE(runner.done());
        EXPECT_EQ(runner.before_frame(*env, nullptr), !end_when_done);
        EXPECT_FALSE(env->has_ended()) << "only quit ends the engine itself";
    }
}

}  // namespace
