// What the desktop window tells its window manager, and what it learns of it, beyond SDL's
// own calls: whether one runs at all, the shape the window keeps when it is resized, and the
// frame it puts around the window. X11 only; elsewhere (Wayland, where the compositor always
// manages the window and takes no shape hints) these say so and do nothing.
#pragma once

#include "engine/platform/window_place.h"

struct SDL_Window;

namespace engine {

// False only where nothing will frame, place or fill the screen with the window (a bare X
// server): full screen is then for the game to do.
bool has_window_manager(SDL_Window* window);

// Asks the window manager to keep width : height when the player resizes the window.
void keep_aspect_ratio(SDL_Window* window, int width, int height);

// The frame around the window as it is now; zeros with no window manager (or none yet).
FrameBorders frame_borders(SDL_Window* window);

}  // namespace engine
