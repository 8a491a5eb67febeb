// The real game in a real window under X, driven by real X input (xdotool): the window
// appears, the mouse on the play button reaches the level select, also after a resize, and
// the back key leads out again. Screens are recognised by their colour mix, compared with
// the same screens drawn by an offscreen run of the same game. The tests wait for the frames
// the game announces, never for a fixed time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "display/colours.h"
#include "display/game_process.h"
#include "display/game_window.h"
#include "display/x_window.h"
#include "engine/core/node.h"
#include "engine/io/layout_loader.h"
#include "engine/platform/window_place.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

const std::string game_path = ORBELUNE_GAME;
const std::string assets = ORBELUNE_TEST_ASSETS;
const std::vector<std::string> quiet_env = {"ORBELUNE_ASSETS=" + assets, "SDL_AUDIODRIVER=dummy"};

// The play button's centre in the design area, from the main menu's layout.
engine::Vec2 play_button() {
    TestEngine env(assets);
    auto root = engine::load_layout(*env, "Layer11.csb");
    if (!root)
        return {};
    engine::Node* button = root->find_descendant("Button_13");
    if (!button)
        return {};
    const engine::Size s = button->content_size();
    return button->convert_to_world_space({s.width / 2, s.height / 2});
}

struct References {
    Histogram menu{}, level_select{};
    bool ok = false;
};

const References& references() {
    static References refs = [] {
        References r;
        const auto dir = make_temp_dir("window-refs");
        const engine::Vec2 play = play_button();
        const auto script = dir / "refs.txt";
        std::ofstream(script) << "wait 130\nshot " << (dir / "menu.png").string() << "\ntap "
                              << play.x << " " << play.y << "\nwait 60\nshot "
                              << (dir / "select.png").string() << "\nquit\n";
        const int code = run({game_path, "--offscreen", "--script", script.string(), "--seed", "7",
                              "--data-dir", (dir / "data").string()},
                             quiet_env);
        const auto menu = read_png(dir / "menu.png");
        const auto select = read_png(dir / "select.png");
        if (code == 0 && menu && select) {
            r.menu = histogram(*menu);
            r.level_select = histogram(*select);
            r.ok = true;
        }
        std::filesystem::remove_all(dir);
        return r;
    }();
    return refs;
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto why = GameWindow::cannot_run())
            GTEST_SKIP() << *why;
        ASSERT_TRUE(game.x().connected()) << "cannot connect to the X display";
        ASSERT_TRUE(references().ok) << "the offscreen reference run failed";
        ASSERT_TRUE(game.start({"--seed", "7"})) << "no window of the game was mapped";
        window = game.window();
    }

    // Waits until the game's box shows a screen whose colour mix is close to `expected`.
    std::optional<Picture> wait_for_screen(const Histogram& expected, double seconds) {
        const engine::PixelBox box = game_box();
        const auto close = [&](const Picture& p) {
            return overlap(histogram(cropped(p, box.x, box.y, box.width, box.height)), expected) >
                   0.8f;
        };
        const auto last = game.wait_until_shown(close, seconds);
        if (last && close(*last))
            return last;
        if (last)
            ADD_FAILURE() << "the screen's colours never matched; overlap "
                          << overlap(histogram(cropped(*last, box.x, box.y, box.width, box.height)),
                                     expected);
        return std::nullopt;
    }

    // Where the game is drawn in the window now: all of it, or a box of the game's shape.
    engine::PixelBox game_box() {
        const auto g = game.x().geometry(window.id);
        return g ? engine::letterbox(g->width, g->height, 480, 800) : engine::PixelBox{};
    }

    // A left click with real X input at a design point, mapped through the game's box.
    void click_design_point(engine::Vec2 p) {
        const engine::PixelBox box = game_box();
        ASSERT_GT(box.width, 0);
        const long px = box.x + std::lround(p.x * float(box.width) / 480);
        const long py = box.y + std::lround((800 - p.y) * float(box.height) / 800);
        ASSERT_EQ(run({"xdotool", "mousemove", "--window", std::to_string(window.id),
                       std::to_string(px), std::to_string(py), "click", "1"}),
                  0)
            << "xdotool failed";
    }

    // Through XTEST to the window under the pointer, as a keyboard would (xdotool's
    // --window sends synthetic events, which SDL rightly ignores).
    void press_key(const char* key) { ASSERT_EQ(run({"xdotool", "key", key}), 0); }

    GameWindow game;
    XWindowInfo window;
};

TEST_F(WindowTest, APlayerClicksPlayAndReachesTheLevelSelectThenBacksOut) {
    EXPECT_EQ(window.width, 480) << "the default size fits this screen";
    EXPECT_EQ(window.height, 800);
    // The frame of the reference picture, then the same screen in the window.
    ASSERT_TRUE(game.frames().wait_for_frame(130, 30)) << "the game never showed frame 130";
    ASSERT_TRUE(wait_for_screen(references().menu, 20)) << "the main menu never showed";

    click_design_point(play_button());
    ASSERT_TRUE(wait_for_screen(references().level_select, 20))
        << "the click did not reach the level select";
    const auto shot = game.settled();
    ASSERT_TRUE(shot);
    const Histogram seen = histogram(*shot);
    EXPECT_GT(brightness_spread(*shot), 20) << "the screenshot is blank";
    for (int bin : main_colours(references().level_select, 0.6f))
        EXPECT_GT(seen[size_t(bin)], references().level_select[size_t(bin)] / 2)
            << "main colour bin " << bin << " of the level select is missing";
    EXPECT_GT(overlap(seen, references().level_select), overlap(seen, references().menu) + 0.2f)
        << "the screen looks more like the main menu than the level select";

    // The wheel turned away from the player scrolls the pages: the next page comes down.
    ASSERT_EQ(run({"xdotool", "click", "--repeat", "6", "--delay", "30", "4"}), 0);
    const auto moved = [&](const Picture& p) { return overlap(histogram(p), seen) < 0.97f; };
    const auto scrolled = game.wait_until_shown(moved, 20);
    ASSERT_TRUE(scrolled);
    EXPECT_TRUE(moved(*scrolled)) << "the wheel did not scroll; overlap "
                                  << overlap(histogram(*scrolled), seen);

    press_key("Escape");  // the back key: the level select fades back to the main menu
    ASSERT_TRUE(wait_for_screen(references().menu, 20)) << "Escape did not lead back";
    ASSERT_TRUE(game.after_frames(70)) << "the one-second fade";  // no key reaches a transition
    press_key("BackSpace");  // on the main menu the back key ends the game
    EXPECT_EQ(game.wait_for_exit(30), 0) << "the game did not end cleanly on the back key";
}

TEST_F(WindowTest, ResizedToAnotherShapeTheGameIsBoxedAndTheClickStillLandsOnTheSameDesignPoint) {
    ASSERT_TRUE(game.frames().wait_for_frame(130, 30)) << "the game never showed frame 130";
    ASSERT_TRUE(wait_for_screen(references().menu, 20));
    // No window manager keeps the shape here: the game keeps it in a box of its own. (Moved
    // to the corner first, so that all of the wider window is on the screen to be read.)
    ASSERT_EQ(run({"xdotool", "windowmove", "--sync", std::to_string(window.id), "0", "0"}), 0);
    ASSERT_EQ(run({"xdotool", "windowsize", "--sync", std::to_string(window.id), "900", "500"}), 0);
    const auto g = game.x().geometry(window.id);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->width, 900);
    ASSERT_EQ(g->height, 500);
    // The game has the new size once it announces a frame at it: its box, 3 : 5.
    const auto resized = game.frames().wait_for_size(300, 500, 30);
    ASSERT_TRUE(resized) << "the game never took its box in the window's new size";
    ASSERT_TRUE(game.frames().wait_for_frame(*resized + 1, 30));
    const auto menu = wait_for_screen(references().menu, 20);
    ASSERT_TRUE(menu) << "the menu fills the box";
    const auto bars = cropped(*menu, 0, 0, 300, 500);
    EXPECT_LT(brightness_spread(bars), 1) << "black beside the box";
    EXPECT_LT(histogram(bars)[0], 1.01f);
    EXPECT_GT(histogram(bars)[0], 0.99f) << "the left bar is black";
    click_design_point(play_button());
    const auto shot = wait_for_screen(references().level_select, 20);
    ASSERT_TRUE(shot) << "the click on the resized window missed the play button";
    EXPECT_EQ(shot->width, 900);
    EXPECT_EQ(shot->height, 500);
}

}  // namespace
