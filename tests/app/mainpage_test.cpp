#include "app/mainpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/board_stage.h"
#include "engine/core/button.h"
#include "engine/io/layout_loader.h"

namespace {

using engine::RecordingAudio;
using engine::Vec2;
using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;
using MusicState = RecordingAudio::MusicState;

// The music flag as at a fresh start; built before the game so that its menu sees it.
struct FreshMusicFlag {
    FreshMusicFlag() { mainpage::background_music = true; }
    // Resets the flag again on the way out, so a test that switched the music off does not leave
    // it off for later tests.
    ~FreshMusicFlag() { mainpage::background_music = true; }
};

// The game past the loading screen, on the main menu, with every static as at a fresh start.
struct MenuGame {
    // Must stay declared before s: members are built in this order and destroyed in reverse, so
    // the flag is set before the menu reads it and reset after the game is gone.
    FreshMusicFlag flag;
    BoardStage s;  // resets the game statics and launches to the menu

    engine::HeadlessStage& stage() { return *s.stage; }
    // The running scene's first child as a T, or null when there is no scene, no child or another
    // type. The tests use it to tell which screen is up.
    template <class T>
    T* layer() {
        engine::Scene* scene = stage().running_scene();
        return scene && scene->child_count() > 0 ? dynamic_cast<T*>(scene->children()[0].get())
                                                 : nullptr;
    }
    engine::Node& node(const char* name) {
        engine::Node* n = stage().find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    // Taps a node where it is drawn now.
    void tap(const char* name) { s.tap_node(node(name)); }
    void tap(engine::Node& n) { s.tap_node(n); }
    // Counts the recorded calls of one kind, so a test clears the recording first to count from a
    // given moment.
    int music_calls(engine::AudioCall::Kind kind) {
        const auto& calls = stage().audio().calls();
        return int(std::count_if(calls.begin(), calls.end(),
                                 [kind](const engine::AudioCall& c) { return c.kind == kind; }));
    }
    // Waits for a scene change through a transition to finish.
    void settle_transition() {
        // The limit of 120 frames keeps a transition that never ends from hanging the test.
        for (int i = 0; i < 120 && stage().engine().in_transition(); ++i)
            stage().step();
    }
};

// Building the fixture launches the game, so each test starts on its own menu. MenuGame is kept
// apart from the gtest base so that a test can also create further games by itself.
struct Menu : ::testing::Test, MenuGame {};

// The order matters: the positions and offsets in the fan test are matched to these names by
// index.
constexpr const char* fan_buttons[] = {"Button_15", "Button_16", "Button_17", "Button_18"};

TEST_F(Menu, FirstStartPlaysTheMusicAndBindsTheLayout) {
    mainpage* menu = layer<mainpage>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(mainpage::background_music);
    EXPECT_TRUE(menu->settings_folded);
    EXPECT_EQ(HelloWorld::audio, &stage().engine().audio());
    EXPECT_EQ(stage().audio().music_state(), MusicState::playing);
    EXPECT_EQ(stage().audio().music_file(), "gamemusic.ogg");
    ASSERT_FALSE(stage().audio().calls().empty());
    EXPECT_TRUE(stage().audio().calls().front().loop);

    // Compares addresses: each field must point at the very node in the layout, not at a similar
    // one.
    EXPECT_EQ(menu->settings_button, &node("Button_14"));
    EXPECT_EQ(menu->more_games_button, &node("Button_15"));
    EXPECT_EQ(menu->rate_button, &node("Button_16"));
    EXPECT_EQ(menu->music_button, &node("Button_17"));
    EXPECT_EQ(menu->sound_button, &node("Button_18"));
    EXPECT_FLOAT_EQ(node("Button_13").scale(), 1.0f) << "the play button keeps its scale";
    for (const char* name : {"Button_14", "Button_15", "Button_16", "Button_17", "Button_18"})
        EXPECT_FLOAT_EQ(node(name).scale(), 1.5f) << name;

    // The privacy button, built in code above the layout.
    engine::Button* privacy = menu->privacy_button;
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->parent(), menu);
    EXPECT_EQ(privacy->z_order(), 1);
    EXPECT_EQ(privacy->normal_texture(), "res/ppBtn.png");
    EXPECT_EQ(privacy->pressed_texture(), "");
    EXPECT_EQ(privacy->disabled_texture(), "");
    EXPECT_EQ(privacy->anchor(), (Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(privacy->position().x, 422.4f, 1e-3);
    EXPECT_NEAR(privacy->position().y, 680.0f, 1e-3);
    EXPECT_GT(privacy->content_size().width, 0) << "the picture was found";
}

// The menu starts its title where the loading screen showed it, so nothing jumps when it
// takes over; then each piece springs past its resting point and settles there.
TEST_F(Menu, TitleStartsWhereLoadingShowedItOvershootsAndSettlesAndDecorationsDrift) {
    struct Piece {
        const char* name;
        const char* on_loading_screen;
        Vec2 to;
        float furthest_past = 0;  // how far the piece went beyond its end point
    };
    // The end points are written out here, while the start points are read from the layouts below.
    Piece pieces[] = {{"orbe", "logo_orbe", {243, 670}},
                      {"splash", "logo_splash", {204, 573}},
                      {"lune", "logo_lune", {315, 493}}};
    auto loading = engine::load_layout(stage().engine(), "loading.csb");
    auto menu_layout = engine::load_layout(stage().engine(), "Layer11.csb");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(menu_layout, nullptr);
    std::vector<Vec2> from;
    for (const Piece& p : pieces) {
        const engine::Node* shown = loading->get_child_by_name(p.on_loading_screen);
        const engine::Node* start = menu_layout->get_child_by_name(p.name);
        ASSERT_NE(shown, nullptr) << p.on_loading_screen;
        ASSERT_NE(start, nullptr) << p.name;
        EXPECT_EQ(start->position(), shown->position()) << p.name << " starts as shown";
        // Besides proving that there is a move to see, this keeps the length that the projection
        // divides by away from zero.
        EXPECT_GT(std::hypot(shown->position().x - p.to.x, shown->position().y - p.to.y), 20)
            << p.name << " has a way to go";
        from.push_back(start->position());
    }
    // The menu was built on the last loading frame: start again from a fresh one.
    stage().engine().replace_scene(mainpage::createScene(stage().engine()));
    stage().step();
    // 15 s out, 15 s back, for ever.
    struct Drift {
        const char* name;
        float dx;
    };
    const Drift drifts[] = {{"Image_9", 650}, {"Image_4", 650}, {"Image_3", -650}};
    // Taken one frame after the new scene was set, so the frame counts below start from there.
    std::vector<float> start;
    for (const Drift& d : drifts)
        start.push_back(node(d.name).position().x);
    for (int frame = 0; frame < 95; ++frame) {
        stage().step();
        for (size_t i = 0; i < std::size(pieces); ++i) {
            const Vec2 dir = pieces[i].to - from[i];
            const Vec2 now = node(pieces[i].name).position() - pieces[i].to;
            // Projection on the direction of travel: positive once past the end point.
            const float length = std::hypot(dir.x, dir.y);
            // The offset from the end point is projected on the travel direction. For a direction
            // of (3, 4), an offset of (6, 8) gives (18 + 32) / 5 = 10 past the end, and (-6, -8)
            // gives -10, still short of it.
            const float past = (now.x * dir.x + now.y * dir.y) / length;
            // Keeps the peak, because the overshoot is gone again by the last frame.
            pieces[i].furthest_past = std::max(pieces[i].furthest_past, past);
        }
    }
    for (const Piece& p : pieces) {
        EXPECT_GT(p.furthest_past, 2.0f) << p.name << " overshoots (elastic)";
        EXPECT_NEAR(node(p.name).position().x, p.to.x, 1e-2) << p.name;
        EXPECT_NEAR(node(p.name).position().y, p.to.y, 1e-2) << p.name;
    }

    // One frame after the scene change and 95 in the loop have already run, so this brings the
    // total to 900 frames, 15 s at 60 a second. The drift averages 650 / 900, about 0.72 a frame,
    // so the tolerance of 1.5 covers about two frames.
    stage().step(15 * 60 - 96);
    for (size_t i = 0; i < std::size(drifts); ++i)
        EXPECT_NEAR(node(drifts[i].name).position().x, start[i] + drifts[i].dx, 1.5)
            << drifts[i].name << " at 15 s";
    stage().step(15 * 60);
    for (size_t i = 0; i < std::size(drifts); ++i)
        EXPECT_NEAR(node(drifts[i].name).position().x, start[i], 1.5) << drifts[i].name;
    // A third leg shows that the drift repeats instead of stopping after one trip out and back.
    stage().step(15 * 60);
    EXPECT_NEAR(node("Image_3").position().x, start[2] - 650, 1.5) << "again after 45 s";
}

TEST_F(Menu, SettingsFanOpensUpwardAndFoldsBackAlsoMidMove) {
    std::vector<Vec2> folded;
    for (const char* name : fan_buttons)
        folded.push_back(node(name).position());
    // In the order of fan_buttons: the first two go right, the last two left, and the outer ones
    // travel twice as far as the inner ones.
    const Vec2 open_by[] = {{100, 20}, {200, 40}, {-100, 20}, {-200, 40}};

    tap("Button_14");
    mainpage* menu = layer<mainpage>();
    // The flag flips at the tap, before any button has finished moving.
    EXPECT_FALSE(menu->settings_folded);
    stage().step(11);  // 0.2 s with the tap's frame: the inner buttons are out, the outer half way
    EXPECT_NEAR(node("Button_15").position().y, folded[0].y + 20, 1e-3);
    // Half of the outer button's rise of 40, the same height the inner button has at its end.
    EXPECT_NEAR(node("Button_16").position().y, folded[1].y + 20, 1e-3);
    // With the twelve frames before, this makes 24 frames, 0.4 s, when all four buttons are fully
    // out.
    stage().step(12);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(node(fan_buttons[i]).position().x, folded[i].x + open_by[i].x, 1e-3);
        EXPECT_NEAR(node(fan_buttons[i]).position().y, folded[i].y + open_by[i].y, 1e-3);
    }

    tap("Button_14");
    EXPECT_TRUE(menu->settings_folded);
    stage().step(30);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(node(fan_buttons[i]).position().x, folded[i].x, 1e-3) << fan_buttons[i];

    // Open and close again before the first moves are done: they cancel out.
    tap("Button_14");
    // Only a few frames into the opening, so the fold starts while the buttons are still on their
    // way out.
    stage().step(5);
    tap("Button_14");
    stage().step(30);
    EXPECT_TRUE(menu->settings_folded);
    // Both axes are compared: a fold that did not cancel the unfinished opening exactly would
    // leave the buttons off their places.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(node(fan_buttons[i]).position().x, folded[i].x, 1e-3) << fan_buttons[i];
        EXPECT_NEAR(node(fan_buttons[i]).position().y, folded[i].y, 1e-3) << fan_buttons[i];
    }
}

// Either button may switch the music off and the other on again, since both work on the one flag.
// The rounds run in both orders, and each ends with the music on, as the next one needs.
TEST_F(Menu, BothTogglesSwitchTheMusicOffAndOn) {
    tap("Button_14");
    stage().step(30);
    for (const char* first : {"Button_17", "Button_18"}) {
        // Wrapping the literal in a std::string compares the text; two char pointers would compare
        // addresses.
        const char* second = first == std::string("Button_17") ? "Button_18" : "Button_17";
        // Clears the recording so that each round counts exactly one pause and one resume of its
        // own.
        stage().audio().clear();
        tap(first);
        EXPECT_FALSE(mainpage::background_music) << first;
        EXPECT_EQ(stage().audio().music_state(), MusicState::paused) << first;
        tap(second);
        EXPECT_TRUE(mainpage::background_music) << second;
        EXPECT_EQ(stage().audio().music_state(), MusicState::playing) << second;
        EXPECT_EQ(music_calls(engine::AudioCall::Kind::pause_music), 1);
        EXPECT_EQ(music_calls(engine::AudioCall::Kind::resume_music), 1);
        EXPECT_EQ(music_calls(engine::AudioCall::Kind::play_music), 0) << "resumed, not restarted";
    }
    EXPECT_EQ(static_cast<engine::Button&>(node("Button_17")).normal_texture(),
              "image1/btn_music.png")
        << "the pictures stay";
}

TEST_F(Menu, PlayOpensTheLevelSelectWithTheTileFade) {
    tap("Button_13");
    // The level select is already the running scene while the fade is still going on, so both can
    // be checked right after the tap.
    ASSERT_NE(layer<HelloWorld>(), nullptr);
    const engine::TransitionState* t = stage().engine().transition();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, engine::TransitionKind::fade_tiles_down_left);
    EXPECT_FLOAT_EQ(t->duration, 0.5f);
}

TEST_F(Menu, MusicSwitchedOffStaysOffOnTheLevelSelect) {
    tap("Button_14");
    stage().step(30);
    tap("Button_17");
    // Cleared after the switch-off, so the counts below cover the building of both the level
    // select and the next menu.
    stage().audio().clear();
    tap("Button_13");
    settle_transition();
    ASSERT_NE(layer<HelloWorld>(), nullptr);
    EXPECT_EQ(music_calls(engine::AudioCall::Kind::play_music), 0);
    EXPECT_EQ(stage().audio().music_state(), MusicState::paused);

    // And back on the menu (back key), it does not start there either.
    stage().release_key(engine::key::back);
    settle_transition();
    ASSERT_NE(layer<mainpage>(), nullptr);
    EXPECT_EQ(music_calls(engine::AudioCall::Kind::play_music), 0);
}

// The replay restarts the music whatever the flag; the flag itself stays off until a toggle.
TEST_F(Menu, MusicOffThenAReplayPlaysItAndTheNextToggleTurnsTheFlagOn) {
    tap("Button_14");
    stage().step(30);
    tap("Button_17");
    ASSERT_FALSE(mainpage::background_music);
    tap("Button_13");
    settle_transition();
    // The level buttons are reached through the level select's own array, where index 0 is level
    // 1.
    HelloWorld* levels = layer<HelloWorld>();
    ASSERT_NE(levels, nullptr);
    tap(*levels->level_buttons[0]);
    stage().step();
    ASSERT_NE(s.scene(), nullptr) << "level 1 is open";

    // Lose it: one move left and a pair to pop that cannot reach the target.
    s.start();
    auto rows = no_groups();
    put(rows, 0, 0, '0');
    put(rows, 0, 1, '0');
    s.paint(rows);
    // Set after the level was opened, because the launcher writes the level's own parameters into
    // the mode's statics.
    gameplay4::moves = 1;
    s.tap_cell(0, 0);
    s.wait_for_input();
    stage().step(30);
    ASSERT_NE(s.scene()->fail_panel, nullptr);
    EXPECT_EQ(stage().audio().music_state(), MusicState::paused);

    // Button_1 of the fail panel is the replay.
    tap(*s.scene()->fail_panel->get_child_by_name("Button_1"));
    stage().step();
    EXPECT_EQ(stage().audio().music_state(), MusicState::playing);
    EXPECT_FALSE(mainpage::background_music) << "the flag still says off";

    // Back to the menu: the flag is off, so the next toggle turns it on and resumes.
    stage().release_key(engine::key::back);
    // The first back key leaves the game for the level select, the second leaves that for the
    // menu. Each transition has to finish before the next key.
    settle_transition();
    stage().release_key(engine::key::back);
    settle_transition();
    ASSERT_NE(layer<mainpage>(), nullptr);
    tap("Button_14");
    stage().step(30);
    stage().audio().clear();
    tap("Button_18");
    EXPECT_TRUE(mainpage::background_music);
    // The music is already playing here, yet the toggle resumes it: the flag decides, not the
    // player's state. A toggle that went by the state would pause instead.
    EXPECT_EQ(music_calls(engine::AudioCall::Kind::resume_music), 1);
    EXPECT_EQ(music_calls(engine::AudioCall::Kind::pause_music), 0);
}

TEST_F(Menu, BackKeyEndsTheAppAndOtherKeysDoNothing) {
    // The other key comes first, since the back key ends the app and nothing could be tested after
    // it.
    stage().release_key(engine::key::back - 1);
    EXPECT_FALSE(stage().engine().has_ended());
    EXPECT_NE(layer<mainpage>(), nullptr);
    stage().release_key(engine::key::back);
    EXPECT_TRUE(stage().engine().has_ended());
}

// Each of the three buttons is tried with and without its host method, six runs in all. The method
// must be looked up exactly once either way and called only if it exists, and nothing else about
// the menu may change.
TEST_F(Menu, HostPagesAreAskedForAndAMissingMethodChangesNothingElse) {
    struct Case {
        const char* button;  // null: the privacy button
        const char* method;
    };
    for (const Case& c :
         {Case{"Button_15", "str"}, Case{"Button_16", "rateMe"}, Case{nullptr, "privacyPolicy"}}) {
        for (const bool host_has_it : {true, false}) {
            MenuGame fresh;  // each case on a newly started game
            engine::HeadlessStage& st = fresh.stage();
            if (!host_has_it)
                st.host().remove_method(c.method);
            // Two of the buttons belong to the fan and are tapped once it is open; the privacy
            // button needs no such step.
            if (c.button) {
                fresh.tap("Button_14");
                st.step(30);
            }
            mainpage* menu = fresh.layer<mainpage>();
            ASSERT_NE(menu, nullptr);
            st.audio().clear();
            st.host().clear();
            // Taken as a baseline after the fan is open, so only the lookup caused by the tap is
            // counted.
            const int lookups = st.host().lookups();
            if (c.button)
                fresh.tap(c.button);
            else
                fresh.tap(*menu->privacy_button);
            st.step(30);
            const std::string what = std::string(c.method) + (host_has_it ? "" : " (missing)");
            EXPECT_EQ(st.host().lookups(), lookups + 1) << what;
            EXPECT_EQ(st.host().count(c.method), host_has_it ? 1 : 0) << what;
            // The total is checked as well as the count by name, so a call to a different method
            // would fail too.
            EXPECT_EQ(st.host().calls().size(), host_has_it ? 1u : 0u) << what;
            // The same pointer as before the tap shows that the menu was neither replaced nor
            // rebuilt.
            EXPECT_EQ(fresh.layer<mainpage>(), menu) << what << ": still on the menu";
            EXPECT_FALSE(st.engine().in_transition()) << what;
            EXPECT_FALSE(st.engine().has_ended()) << what;
            EXPECT_TRUE(st.audio().calls().empty()) << what;
            EXPECT_TRUE(mainpage::background_music) << what;
            // The fan stays as it was: open in the runs that opened it, folded in the privacy
            // runs.
            EXPECT_EQ(menu->settings_folded, c.button == nullptr) << what;
        }
    }
}

}  // namespace

// What the platform has for the player: a lasting notice is offered on every main menu until
// tapped, one that does not last on one menu only (and first); neither shows elsewhere.
TEST_F(Menu, PlatformNoticesShowOnTheMenuOnlyAndATapAnswersThem) {
    engine::PlayerNotices& notices = stage().engine().notices();
    std::vector<int> tapped;
    notices.on_tapped([&](int id) { tapped.push_back(id); });
    const auto line = [&]() -> std::string {
        engine::Node* n = stage().find("notice");
        auto* b =
            n && n->child_count() ? dynamic_cast<engine::Button*>(n->children()[0].get()) : nullptr;
        return b && b->title_label() ? b->title_label()->string() : "";
    };
    notices.post(1, "Progress cannot be kept in this browser", false);
    stage().step();  // posted while the menu is up
    EXPECT_EQ(line(), "Progress cannot be kept in this browser");
    notices.post(2, "A new version is ready: tap to restart", true);
    stage().step();
    EXPECT_EQ(line(), "A new version is ready: tap to restart");

    // The level select and a level show no line; the next menu shows only the lasting one,
    // and one posted while the menu fades out (the level select's first save failing).
    tap("Button_13");
    notices.post(4, "Posted while the menu leaves", false);
    settle_transition();
    EXPECT_EQ(stage().find("notice"), nullptr) << "a notice on the level select";
    stage().engine().replace_scene(mainpage::createScene(stage().engine()));
    stage().step();
    EXPECT_EQ(line(), "Posted while the menu leaves");
    stage().engine().replace_scene(mainpage::createScene(stage().engine()));
    stage().step();
    EXPECT_EQ(line(), "A new version is ready: tap to restart");
    stage().step(30);  // the title settles; the line takes taps at once anyway
    engine::Node* n = stage().find("notice");
    ASSERT_NE(n, nullptr);
    ASSERT_GT(n->child_count(), 0u);
    tap(*n->children()[0]);
    EXPECT_EQ(tapped, std::vector<int>{2});
    EXPECT_EQ(line(), "") << "the tapped line stayed";
    EXPECT_EQ(layer<mainpage>() != nullptr, true) << "a tap on the line pressed something else";
}
