// The game in a real window under X, heard through SDL's disk audio driver (every sample
// the game plays is written to a file as it would go to the speakers): another window taking
// the focus leaves the music as the player set it, and only hiding the window sends the game
// to the background, where its music pauses until the window is shown again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/game_process.h"
#include "display/x_window.h"
#include "engine/core/node.h"
#include "engine/io/layout_loader.h"
#include "support/test_engine.h"

namespace {

using namespace testing_support;
using Clock = std::chrono::steady_clock;

const std::string game = ORBELUNE_GAME;
const std::string assets = ORBELUNE_TEST_ASSETS;

// 44100 frames a second of two 16-bit channels, as the game opens its sound device.
constexpr std::uintmax_t bytes_per_second = 44100 * 2 * 2;

// Centre of a node of the main menu's layout, in the design area, moved by `by`.
engine::Vec2 menu_point(const char* name, engine::Vec2 by = {}) {
    TestEngine env(assets);
    auto root = engine::load_layout(*env, "Layer11.csb");
    engine::Node* node = root ? root->find_descendant(name) : nullptr;
    if (!node)
        return {-1, -1};
    const engine::Size s = node->content_size();
    return node->convert_to_world_space({s.width / 2, s.height / 2}) + by;
}

bool wait_until(const std::function<bool()>& done, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

class WindowFocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display: run under xvfb-run (scripts/test.sh does)";
        ASSERT_TRUE(x.connected()) << "cannot connect to the X display";
        dir = make_temp_dir("window-focus");
        sound = dir / "sound.raw";
    }
    void TearDown() override {
        if (pid > 0 && wait_for_exit(pid, 0) == -1)
            kill_and_reap(pid);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void start(const std::vector<std::string>& extra_args = {}) {
        std::vector<std::string> args = {game, "--seed", "7", "--data-dir",
                                         (dir / "data").string()};
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        // A settings folder of its own: the window it leaves is no other test's.
        pid = spawn(args, {"ORBELUNE_ASSETS=" + assets, "SDL_AUDIODRIVER=disk",
                           "SDL_DISKAUDIOFILE=" + sound.string(),
                           "XDG_CONFIG_HOME=" + (dir / "config").string()});
        ASSERT_GT(pid, 0) << "cannot start " << game;
        const auto found = x.wait_for_window("Orbelune", 15);
        ASSERT_TRUE(found) << "no window titled \"Orbelune\" was mapped";
        window = found->id;
    }

    std::uintmax_t written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(sound, ec);
        return ec ? 0 : size;
    }
    // Whether any sample from byte `from` on (to the end written so far) is not silence.
    bool heard_since(std::uintmax_t from) const {
        std::ifstream in(sound, std::ios::binary);
        in.seekg(std::streamoff(from));
        char buffer[4096];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            for (std::streamsize i = 0; i < in.gcount(); ++i)
                if (buffer[i] != 0)
                    return true;
        return false;
    }
    // Lets `seconds` of sound be written from now, then tells whether any of it was heard.
    bool heard_in_next(double seconds) {
        const std::uintmax_t from = written();
        const auto want = from + std::uintmax_t(seconds * double(bytes_per_second));
        EXPECT_TRUE(wait_until([&] { return written() >= want; }, seconds + 10))
            << "the sound device stopped writing";
        return heard_since(from);
    }
    // Waits until the last half second written is all silence (or none of it is).
    bool becomes(bool audible, double seconds) {
        return wait_until([&] { return heard_in_next(0.5) == audible; }, seconds);
    }

    void xdotool(const std::string& verb) {
        ASSERT_EQ(run({"xdotool", verb, std::to_string(window)}), 0) << "xdotool " << verb;
    }

    XSession x;
    std::filesystem::path dir, sound;
    pid_t pid = -1;
    unsigned long window = 0;
};

TEST_F(WindowFocusTest, MusicTurnedOffStaysOffWhenTheFocusGoesAwayAndComesBack) {
    // The player opens the settings and turns the music off; the script's last step says
    // when that is done.
    const engine::Vec2 settings = menu_point("Button_14");
    const engine::Vec2 music = menu_point("Button_17", {-100, 20});  // where the fan puts it
    ASSERT_GT(settings.x, 0);
    const auto done = dir / "done.png";
    std::ofstream(dir / "off.txt")
        << "wait 130\ntap " << settings.x << " " << settings.y << "\nwait 30\ntap " << music.x
        << " " << music.y << "\nwait 2\nshot " << done.string() << "\n";
    start({"--script", (dir / "off.txt").string()});
    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(done); }, 30))
        << "the script never finished";
    ASSERT_TRUE(becomes(false, 10)) << "the music did not go off";

    x.focus(window);
    const unsigned long other = x.create_window();
    x.focus(other);
    EXPECT_FALSE(heard_in_next(1.0)) << "music while another window has the focus";
    x.focus(window);
    EXPECT_FALSE(heard_in_next(1.5)) << "the focus coming back turned the music on again";
}

TEST_F(WindowFocusTest, MusicPlaysOnWithoutTheFocusAndPausesOnlyWhileTheWindowIsHidden) {
    start();
    ASSERT_TRUE(becomes(true, 30)) << "the main menu's music never started";

    x.focus(window);
    const unsigned long other = x.create_window();
    x.focus(other);
    EXPECT_TRUE(heard_in_next(1.0)) << "the music stopped when the focus went away";
    x.focus(window);

    xdotool("windowunmap");
    EXPECT_TRUE(becomes(false, 10)) << "a hidden window still plays its music";
    xdotool("windowmap");
    EXPECT_TRUE(becomes(true, 10)) << "the music did not come back with the window";
}

}  // namespace
