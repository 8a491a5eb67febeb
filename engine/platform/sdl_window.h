// The desktop game's SDL window: opened hidden so that its name, class, icon and shape are
// all there when a window manager first sees it; placed where it was left (window.conf,
// window_place.h), frame and all, and always wholly on one screen; full screen through the
// window manager, or with none (a bare X server) by covering the screen itself. Its moves,
// resizes and full screen are kept for the next run when the game ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/window_place.h"

struct SDL_Window;

namespace engine {

class Log;

struct SdlWindowOptions {
    std::string title;
    std::string_view icon_png;      // PNG file bytes; empty: no icon
    int width = 480, height = 800;  // the design area: the window's default size and shape
    bool fullscreen = false;
    // Where the place is kept between runs; empty: the default window, nothing written.
    std::filesystem::path window_file;
};

class SdlWindow {
  public:
    explicit SdlWindow(Log& log) : log_(log) {}
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False, with SDL's reason in `error`, when no window could be made.
    bool open(const SdlWindowOptions& options, std::string* error);
    SDL_Window* get() const { return window_; }

    // Once a frame until it is done: fits the window onto its screen once its frame is known.
    void settle();
    // After SDL's window moved or resized event.
    void changed();
    void toggle_fullscreen();
    bool fullscreen() const;
    // Writes the window file with the window as it is now; a failure is one warning.
    void keep_place();

  private:
    void set_icon(std::string_view png);
    void cover_screen(bool on);
    // Moves and shrinks the window, frame and all, wholly onto one screen.
    void fit_onto_screen();
    WindowPlace windowed_now() const;

    Log& log_;
    SDL_Window* window_ = nullptr;
    std::filesystem::path file_;
    WindowPlace windowed_;   // where the window goes back to from full screen
    bool managed_ = true;    // a window manager frames and places it
    bool covering_ = false;  // full screen by hand, with no window manager
    bool warned_ = false;    // one warning about the window file a run
    bool settled_ = false;
    int waited_ = 0;
    int shape_w_ = 480, shape_h_ = 800;
};

}  // namespace engine
