// The real game in a real window for window tests: started with a data folder and a settings
// folder of its own (so the window it leaves is no other test's), found by its title once
// mapped, driven with real X keys, and ended or killed when the test is done.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "display/colours.h"
#include "display/x_window.h"

namespace testing_support {

class GameWindow {
  public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Empty when the tests cannot open windows here, else why not.
    static std::optional<std::string> cannot_run();

    // Starts the game (with `args` after its own) and waits for its window; false when no
    // window was mapped.
    bool start(const std::vector<std::string>& args = {});
    // A key through XTEST to the focused window, as a keyboard would: xdotool's --window
    // sends synthetic events, which SDL rightly ignores.
    bool key(const char* name);
    // Presses the back key until the game has ended (on the main menu it ends the game;
    // before the menu is up it does nothing); the exit code, or -1.
    int end_with_back_key();

    std::optional<Picture> capture() { return x_.capture(window_.id); }
    // What the window shows once what the last key started has surely settled.
    std::optional<Picture> settled(int milliseconds = 800);

    const XWindowInfo& window() const { return window_; }
    XSession& x() { return x_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path config_folder() const { return folder_ / "config"; }

  private:
    XSession x_;
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    XWindowInfo window_;
};

}  // namespace testing_support
