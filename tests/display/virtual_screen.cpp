/*
 * Starts an X server, learns its display number through a pipe, points DISPLAY at it and, if
 * asked, waits for a window manager to take charge. A failed step records a problem and returns
 * instead of throwing, so the destructor still stops whatever was started and restores the
 * environment.
 */
#include "display/virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/game_process.h"
#include "display/x_window.h"

namespace testing_support {

namespace {

// Xvfb writes the display number it took to this descriptor once it is ready for clients.
std::optional<std::string> read_display(int fd, double seconds) {
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // Waking every 100 ms lets the deadline be checked even while the server stays silent.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1)
            break;
        // The number counts only once its newline arrives: "12" cut off by the end of the pipe
        // gives nothing.
        if (c == '\n')
            return number;
        number += c;
    }
    return std::nullopt;
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height, bool window_manager) {
    if (const char* display = std::getenv("DISPLAY"))
        old_display_ = display;
    int ready[2];
    if (::pipe(ready) != 0) {
        problem_ = "no pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                     "-nolisten", "tcp"},
                    {}, "/dev/null");
    ::close(ready[1]);
    // This process's write end is closed by now, so a server that dies early ends the pipe and the
    // read, not the full 20 seconds.
    const auto number = server_ > 0 ? read_display(ready[0], 20) : std::nullopt;
    ::close(ready[0]);
    if (!number) {
        problem_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    ::setenv("DISPLAY", (":" + *number).c_str(), 1);
    if (!window_manager)
        return;
    manager_ = spawn({"openbox"}, {}, "/dev/null");
    XSession x;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager_ > 0 && !x.has_window_manager() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (manager_ <= 0 || !x.has_window_manager())
        problem_ = "openbox did not start (is the openbox package installed?)";
}

VirtualScreen::~VirtualScreen() {
    // The window manager goes first, while its display still exists; -1 means never started.
    if (manager_ > 0)
        kill_and_reap(manager_);
    if (server_ > 0)
        kill_and_reap(server_);
    if (old_display_)
        ::setenv("DISPLAY", old_display_->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace testing_support
