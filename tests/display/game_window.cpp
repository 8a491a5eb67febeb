/*
 * Runs the game as a child process and drives it with xdotool. start launches it with its output
 * on a pipe, which a FrameSignal reads; the input and capture helpers then wait on those frame
 * numbers. pid_ holds the one running game and goes back to -1 once its exit code has been
 * collected, so a finished process is not waited for twice.
 */
#include "display/game_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "display/game_process.h"
#include "support/test_engine.h"

namespace testing_support {

GameWindow::GameWindow() : folder_(make_temp_dir("game-window")) {
    std::ofstream(folder_ / "no-steps.txt") << "# no steps: the test drives the window\n";
}

GameWindow::~GameWindow() {
    // A wait of 0 seconds collects a game that has already ended; only one still running is
    // killed. This comes before its folder is removed.
    if (pid_ > 0 && testing_support::wait_for_exit(pid_, 0) == -1)
        kill_and_reap(pid_);
    frames_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<std::string> GameWindow::cannot_run() {
    if (!std::getenv("DISPLAY"))
        return "needs an X display: run under xvfb-run (scripts/test.sh does)";
    return std::nullopt;
}

bool GameWindow::start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ORBELUNE_GAME, "--data-dir", (folder_ / "data").string(),
                                    "--script", (folder_ / "no-steps.txt").string()};
    all.insert(all.end(), args.begin(), args.end());
    int output = -1;
    frames_.reset();
    pid_ = spawn(all,
                 {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS, "SDL_AUDIODRIVER=dummy",
                  "XDG_CONFIG_HOME=" + config_folder().string()},
                 (folder_ / "errors.txt").string(), &output);
    frames_ = std::make_unique<FrameSignal>(output);
    // The first frame announced is on screen, so the window is mapped by then.
    if (pid_ <= 0 || !frames_->wait_for_frame(1, 30))
        return false;
    const auto found = x_.wait_for_window("Orbelune", 30);
    if (found)
        window_ = *found;
    return found.has_value();
}

bool GameWindow::key(const char* name) {
    if (run({"xdotool", "key", "--delay", "60", name}) != 0)
        return false;
    return after_frames(10).has_value();
}

int GameWindow::end_with_back_key() {
    int code = -1;
    for (int i = 0; i < 20 && code == -1 && pid_ > 0; ++i) {
        // Not through key(), which waits for ten more frames and would record a test failure once
        // the game has ended. Up to 20 presses, each given a second to take effect.
        run({"xdotool", "key", "Escape"});
        code = testing_support::wait_for_exit(pid_, 1);
    }
    if (code != -1)
        pid_ = -1;
    return code;
}

std::string GameWindow::errors() const {
    std::ifstream in(folder_ / "errors.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int GameWindow::wait_for_exit(double seconds) {
    if (pid_ <= 0)
        return -1;
    // The member function hides the free one of the same name, hence the namespace.
    const int code = testing_support::wait_for_exit(pid_, seconds);
    if (code != -1)
        pid_ = -1;
    return code;
}

std::optional<Picture> GameWindow::after_frames(int count, double seconds) {
    // Counts from the last frame announced so far: at frame 120, a count of 10 waits for frame
    // 130.
    if (!frames_ || !frames_->wait_for_frame(frames_->latest() + uint64_t(count), seconds)) {
        ADD_FAILURE() << "the game showed no " << count << " new frames in " << seconds << " s";
        return std::nullopt;
    }
    return capture();
}

}  // namespace testing_support
