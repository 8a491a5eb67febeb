/*
 * Keeps a WindowPlace that is loaded and fitted to the screens at construction, updated from the
 * live window, and written back by save. Size and position are taken only while windowed, so
 * leaving full screen in a later run still has a place to return to.
 */
#include "engine/platform/sdl_window_place.h"

#include <SDL.h>

#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

std::vector<ScreenArea> usable_screens() {
    std::vector<ScreenArea> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        // Screens that cannot be queried or have no area are skipped; a failed display count gives
        // an empty list.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

bool is_fullscreen(SDL_Window* window) {
    // This mask includes the plain full-screen bit, so either full-screen mode matches.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

}  // namespace

SdlWindowPlace::SdlWindowPlace(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log) {
    place_ = fit_to_screens(load_window_place(file_, log_), usable_screens());
}

int SdlWindowPlace::x() const {
    return place_.x ? *place_.x : int(SDL_WINDOWPOS_CENTERED);
}

int SdlWindowPlace::y() const {
    return place_.y ? *place_.y : int(SDL_WINDOWPOS_CENTERED);
}

void SdlWindowPlace::window_changed(SDL_Window* window) {
    if (!window || is_fullscreen(window))
        return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    // If either side is too small, both old sizes stay, though the position is still updated.
    if (w >= window_min_side && h >= window_min_side)
        place_.width = w, place_.height = h;
    place_.x = x, place_.y = y;
}

void SdlWindowPlace::save(SDL_Window* window) {
    if (!window)
        return;
    window_changed(window);
    place_.fullscreen = is_fullscreen(window);
    std::string error;
    if (!save_window_place(file_, place_, &error))
        log_.warning("cannot keep the window's place in %s: %s", file_.c_str(), error.c_str());
}

}  // namespace engine
