#include "display/game_window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/game_process.h"
#include "support/test_engine.h"

namespace testing_support {

GameWindow::GameWindow() : folder_(make_temp_dir("game-window")) {}

GameWindow::~GameWindow() {
    if (pid_ > 0 && wait_for_exit(pid_, 0) == -1)
        kill_and_reap(pid_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<std::string> GameWindow::cannot_run() {
    if (!std::getenv("DISPLAY"))
        return "needs an X display: run under xvfb-run (scripts/test.sh does)";
    return std::nullopt;
}

bool GameWindow::start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ORBELUNE_GAME, "--data-dir", (folder_ / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = spawn(all, {"ORBELUNE_ASSETS=" ORBELUNE_TEST_ASSETS, "SDL_AUDIODRIVER=dummy",
                       "XDG_CONFIG_HOME=" + config_folder().string()});
    if (pid_ <= 0)
        return false;
    const auto found = x_.wait_for_window("My Game", 15);
    if (found)
        window_ = *found;
    return found.has_value();
}

bool GameWindow::key(const char* name) {
    const bool sent = run({"xdotool", "key", "--delay", "60", name}) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return sent;
}

int GameWindow::end_with_back_key() {
    int code = -1;
    for (int i = 0; i < 20 && code == -1 && pid_ > 0; ++i) {
        run({"xdotool", "key", "Escape"});
        code = wait_for_exit(pid_, 1);
    }
    if (code != -1)
        pid_ = -1;
    return code;
}

std::optional<Picture> GameWindow::settled(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return capture();
}

}  // namespace testing_support
