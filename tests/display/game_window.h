// The real game in a real window for window tests: started with a data folder and a settings
// folder of its own (so the window it leaves is no other test's), found by its title once
// mapped, driven with real X input, and ended or killed when the test is done. It runs an
// empty script, so that each frame is 1/60 s of game time however busy the machine, and it
// announces every frame it shows: the tests wait for frames, never for a fixed time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/colours.h"
#include "display/frame_signal.h"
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
    // A key through XTEST to the focused window, as a keyboard would (xdotool's --window
    // sends synthetic events, which SDL rightly ignores); true once the game has shown a few
    // frames since, so the key has reached it.
    bool key(const char* name);
    // Presses the back key until the game has ended (on the main menu it ends the game;
    // before the menu is up it does nothing); the exit code, or -1.
    int end_with_back_key();
    // What the game of the last start wrote to standard error.
    std::string errors() const;
    // The game's exit code once it has ended by itself, or -1 while it runs after `seconds`.
    int wait_for_exit(double seconds);

    std::optional<Picture> capture() { return x_.capture(window_.id); }
    // The window's picture once `count` more frames are shown; nothing (with a test failure)
    // when the game shows none for `seconds`.
    std::optional<Picture> after_frames(int count, double seconds = 30);
    // What the window shows once what the last input started has surely settled: a second of
    // game time outlasts every transition and panel.
    std::optional<Picture> settled() { return after_frames(60); }
    // Captures the window every few frames until `seen` holds of it, for at most `seconds`;
    // the last capture either way.
    template <class Seen>
    std::optional<Picture> wait_until_shown(Seen seen, double seconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::optional<Picture> last;
        for (;;) {
            last = capture();
            if (last && seen(*last))
                return last;
            const double left =
                std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0 || !frames_ || !frames_->wait_for_frame(frames_->latest() + 3, left))
                return last;
        }
    }

    // What the game has announced of its frames; valid after a successful start.
    FrameSignal& frames() { return *frames_; }
    const XWindowInfo& window() const { return window_; }
    XSession& x() { return x_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path config_folder() const { return folder_ / "config"; }

  private:
    XSession x_;
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::unique_ptr<FrameSignal> frames_;
    XWindowInfo window_;
};

}  // namespace testing_support
