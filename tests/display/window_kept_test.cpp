// The real game in a real window under X keeps its window between runs: moved and resized,
// then full screen, it opens again as it was left; a damaged file gives the default window.
// The kept file is read back as the game wrote it when it ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display/game_process.h"
#include "display/game_window.h"
#include "engine/platform/window_place.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

class WindowKept : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto why = GameWindow::cannot_run())
            GTEST_SKIP() << *why;
        ASSERT_TRUE(game.x().connected()) << "cannot connect to the X display";
    }

    XWindowInfo start() {
        EXPECT_TRUE(game.start({"--seed", "3"})) << "no window of the game was mapped";
        return game.window();
    }
    void end() { ASSERT_EQ(game.end_with_back_key(), 0) << "the game did not end on the back key"; }
    std::optional<engine::WindowPlace> kept() {
        std::ifstream in(game.config_folder() / "orbelune" / "window.conf");
        std::stringstream text;
        text << in.rdbuf();
        std::string problem;
        const auto place = engine::parse_window_place(text.str(), &problem);
        EXPECT_TRUE(place) << "window.conf: " << problem;
        return place;
    }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(run(args), 0) << args[1];
    }

    GameWindow game;
};

TEST_F(WindowKept, MovedResizedAndFullScreenItOpensAgainAsItWasLeft) {
    const XWindowInfo first = start();
    ASSERT_NE(first.id, 0u);
    EXPECT_EQ(first.width, 480) << "no file yet: the default window";
    const std::string id = std::to_string(first.id);
    xdotool({"windowsize", "--sync", id, "360", "600"});
    xdotool({"windowmove", "--sync", id, "40", "30"});
    // The game announces a frame at the new size once it has taken the resize; --sync has
    // waited for X to move the window, so a few frames later the game has the move too.
    ASSERT_TRUE(game.frames().wait_for_size(360, 600, 30)) << "the game never took the new size";
    ASSERT_TRUE(game.after_frames(10));
    end();
    const auto place = kept();
    ASSERT_TRUE(place);
    EXPECT_EQ(*place, (engine::WindowPlace{360, 600, 40, 30, false}));

    const XWindowInfo second = start();
    EXPECT_EQ(second.width, 360);
    EXPECT_EQ(second.height, 600);
    EXPECT_EQ(second.x, 40);
    EXPECT_EQ(second.y, 30);
    ASSERT_TRUE(game.key("F11"));  // full screen
    end();
    const auto full = kept();
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (engine::WindowPlace{360, 600, 40, 30, true}))
        << "full screen, with the windowed size and place to come back to";

    // With no window manager (Xvfb) full screen changes no size that X could show: the
    // third run opens full screen as SDL sees it, and so it is kept again.
    const XWindowInfo third = start();
    EXPECT_EQ(third.width, 360);
    end();
    EXPECT_EQ(kept(), full) << "opened full screen and left so";
}

TEST_F(WindowKept, ADamagedFileGivesTheDefaultWindow) {
    std::filesystem::create_directories(game.config_folder() / "orbelune");
    std::ofstream(game.config_folder() / "orbelune" / "window.conf") << "width = 1e9\nheight\n";
    const XWindowInfo w = start();
    EXPECT_EQ(w.width, 480);
    EXPECT_EQ(w.height, 800);
    end();
    const auto place = kept();
    ASSERT_TRUE(place) << "rewritten whole when the game ends";
    EXPECT_EQ(place->width, 480);
}

}  // namespace
