// A display of our own for window tests that need a given screen (a 1366 x 768 laptop's) and,
// when asked, a window manager on it (Debian's openbox, as a player's desktop would have one):
// Xvfb started on a free display number, made this process's DISPLAY (so the games the test
// starts use it), and stopped, with the window manager, when the test is done.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace testing_support {

class VirtualScreen {
  public:
    VirtualScreen(int width, int height, bool window_manager);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // Empty once the screen (and its window manager) is up, else why not.
    const std::optional<std::string>& problem() const { return problem_; }

  private:
    pid_t server_ = -1, manager_ = -1;
    std::optional<std::string> problem_;
    std::optional<std::string> old_display_;
};

}  // namespace testing_support
