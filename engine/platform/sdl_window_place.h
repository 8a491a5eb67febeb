// The desktop window's size, place and full screen kept in a file between runs
// (window_place.h), for SDL: what to open the window with, following its moves and resizes
// while it is not full screen, and writing the file when the game ends.
#pragma once

#include <filesystem>

#include "engine/platform/window_place.h"

struct SDL_Window;

namespace engine {

class Log;

class SdlWindowPlace {
  public:
    // Reads `file` and fits what it kept to the screens there are now (needs SDL's video).
    SdlWindowPlace(std::filesystem::path file, Log& log);

    // For SDL_CreateWindow: a position (SDL_WINDOWPOS_CENTERED when none is kept) and size.
    int x() const;
    int y() const;
    int width() const { return place_.width; }
    int height() const { return place_.height; }
    bool fullscreen() const { return place_.fullscreen; }

    // After a move or a resize; a full-screen window keeps the windowed place it had.
    void window_changed(SDL_Window* window);
    // Writes the file with the window as it is now; a failure is a warning, nothing more.
    void save(SDL_Window* window);

  private:
    std::filesystem::path file_;
    Log& log_;
    WindowPlace place_;
};

}  // namespace engine
