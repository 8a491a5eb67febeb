// The real game in a real window on a 1366 x 768 screen of its own, with no window manager and
// under openbox: the window says what it is (title, class, icon, shape) as a dock and a window
// manager read it, its first place is wholly on the screen, it keeps the game's shape when
// resized, full screen shows the largest box of that shape, and it opens again exactly where
// it was left, run after run. Odd window files give a window on screen and one warning at most.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display/game_process.h"
#include "display/game_window.h"
#include "display/virtual_screen.h"
#include "engine/platform/window_place.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;

constexpr int screen_w = 1366, screen_h = 768;

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int warnings_in(const std::string& errors) {
    int count = 0;
    for (size_t at = errors.find("warning"); at != errors.npos; at = errors.find("warning", at + 1))
        ++count;
    return count;
}

class WindowKept : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (screen.problem())
            FAIL() << *screen.problem();
        ASSERT_TRUE(game.x().connected()) << "cannot connect to the test's own X display";
    }

    XWindowInfo start(std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"--seed", "3"});
        EXPECT_TRUE(game.start(args)) << "no window of the game was mapped";
        return now();
    }
    XWindowInfo now() { return game.x().geometry(game.window().id).value_or(XWindowInfo{}); }
    void end() { ASSERT_EQ(game.end_with_back_key(), 0) << "the game did not end on the back key"; }
    std::optional<engine::WindowPlace> kept() {
        std::string problem;
        const auto place = engine::parse_window_place(
            read_file(game.config_folder() / "orbelune" / "window.conf"), &problem);
        EXPECT_TRUE(place) << "window.conf: " << problem;
        return place;
    }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        ASSERT_EQ(run(args), 0) << args[1];
    }
    // The window and the frame a window manager put around it lie wholly on the screen.
    void expect_on_screen(const XWindowInfo& w, const std::string& what) {
        const auto f = game.x().frame(w.id);  // left, right, top, bottom
        EXPECT_GE(w.x - f[0], 0) << what;
        EXPECT_GE(w.y - f[2], 0) << what;
        EXPECT_LE(w.x + w.width + f[1], screen_w) << what;
        EXPECT_LE(w.y + w.height + f[3], screen_h) << what;
        EXPECT_GT(w.width, 0) << what;
    }
    // The game announces frames at the size of the box it draws in.
    void expect_box(int width, int height, const std::string& what) {
        EXPECT_TRUE(game.frames().wait_for_size(width, height, 30))
            << what << ": the game never drew in a " << width << "x" << height << " box";
    }

    VirtualScreen screen{screen_w, screen_h, GetParam()};
    GameWindow game;
};

TEST_P(WindowKept, NamedShapedOnScreenAndGivenBackExactlyWhereItWasLeft) {
    const XWindowInfo first = start();
    const XWindowNames names = game.x().names(first.id);
    EXPECT_EQ(names.title, "Orbelune") << "named after the game, not its view";
    EXPECT_EQ(names.klass, "org.orbelune.Orbelune");
    EXPECT_EQ(names.instance, "org.orbelune.Orbelune");
    EXPECT_NE(read_file(std::filesystem::path(ORBELUNE_PACKAGING) / "org.orbelune.Orbelune.desktop")
                  .find("\nStartupWMClass=" + names.klass + "\n"),
              std::string::npos)
        << "a dock ties the window to its menu entry by this class";
    EXPECT_EQ(names.icon_width, 128);
    EXPECT_EQ(names.icon_height, 128);
    EXPECT_EQ(names.aspect_x * 800, names.aspect_y * 480) << "the window manager keeps 3 : 5";
    EXPECT_GT(names.aspect_x, 0);

    // 800 high does not fit a 768-pixel screen: the first window is scaled down into it.
    expect_on_screen(first, "the first window");
    EXPECT_LT(first.height, 768 - 20);
    EXPECT_NEAR(first.width * 5, first.height * 3, 5) << "scaled down keeping its shape";

    // Another shape asked for: a window manager keeps the window 3 : 5, and with none the
    // game draws in a 3 : 5 box inside it.
    xdotool({"windowsize", "--sync", std::to_string(first.id), "900", "500"});
    const XWindowInfo wide = now();
    const engine::PixelBox box = engine::letterbox(wide.width, wide.height, 480, 800);
    expect_box(box.width, box.height, "900 x 500 asked for");
    EXPECT_NEAR(box.width * 5, box.height * 3, 5) << box.width << "x" << box.height;
    if (GetParam()) {
        EXPECT_NEAR(wide.width * 5, wide.height * 3, 5) << wide.width << "x" << wide.height;
    } else {
        EXPECT_EQ(box, (engine::PixelBox{300, 0, 300, 500}));
    }

    xdotool({"windowsize", "--sync", std::to_string(first.id), "360", "600"});
    xdotool({"windowmove", "--sync", std::to_string(first.id), "100", "40"});
    expect_box(360, 600, "360 x 600");
    ASSERT_TRUE(game.after_frames(10));
    const XWindowInfo left = now();
    const auto left_frame = game.x().frame(left.id);
    end();

    for (int run = 1; run <= 5; ++run) {
        const XWindowInfo again = start();
        EXPECT_EQ(again.x, left.x) << "start " << run;
        EXPECT_EQ(again.y, left.y) << "start " << run;
        EXPECT_EQ(again.width, 360) << "start " << run;
        EXPECT_EQ(again.height, 600) << "start " << run;
        end();
    }

    // Full screen on a screen wider than 3 : 5: the largest 480 : 800 box, on black.
    start();
    ASSERT_TRUE(game.key("F11"));
    expect_box(461, 768, "full screen");
    ASSERT_TRUE(game.after_frames(5));
    const auto shot = game.x().capture_screen();
    ASSERT_TRUE(shot);
    EXPECT_LT(brightness_spread(cropped(*shot, 0, 0, 452, 768)), 1) << "black left of the box";
    EXPECT_LT(brightness_spread(cropped(*shot, 913, 0, 453, 768)), 1) << "and right of it";
    EXPECT_GT(brightness_spread(cropped(*shot, 452, 0, 461, 768)), 20) << "the game in it";
    end();
    EXPECT_EQ(kept(),
              (engine::WindowPlace{360, 600, left.x - left_frame[0], left.y - left_frame[2], true}))
        << "full screen, with the windowed place (the frame's corner) to come back to";

    // It opens full screen, and leaves it for the place it had.
    start();
    expect_box(461, 768, "opened full screen");
    ASSERT_TRUE(game.key("F11"));
    expect_box(360, 600, "back from full screen");
    ASSERT_TRUE(game.after_frames(10));
    const XWindowInfo back = now();
    EXPECT_EQ(back.x, left.x);
    EXPECT_EQ(back.y, left.y);
    end();
}

TEST_P(WindowKept, AnOddWindowFileGivesAWindowOnScreenAndOneWarningAtMost) {
    const auto file = game.config_folder() / "orbelune" / "window.conf";
    const struct {
        const char* what;
        const char* text;  // null: a folder in the file's place
        int warnings;
    } cases[] = {
        {"a folder", nullptr, 1},
        {"damaged", "width = 1e9\nheight\n", 1},
        {"the smallest int", "width = 480\nheight = 800\nx = -2147483648\ny = 0\n", 1},
        {"far too large and off the screen", "width = 8000\nheight = 1000\nx = -2000\ny = 0\n", 0},
        {"below the screen", "width = 480\nheight = 800\nx = 300\ny = 700\n", 0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        if (c.text)
            std::ofstream(file) << c.text;
        else
            std::filesystem::create_directory(file);
        expect_on_screen(start(), c.what);
        end();
        EXPECT_EQ(warnings_in(game.errors()), c.warnings) << c.what << ":\n" << game.errors();
        if (c.text) {
            EXPECT_TRUE(kept()) << c.what << ": written whole again when the game ended";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, WindowKept, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "UnderOpenbox" : "WithoutAWindowManager";
});

}  // namespace
