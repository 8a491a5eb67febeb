#include "engine/platform/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdl_window_manager.h"

namespace engine {

namespace {

std::vector<ScreenArea> usable_screens() {
    std::vector<ScreenArea> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            screens.push_back({r.x, r.y, r.w, r.h});
    }
    return screens;
}

// Smaller than this the game's buttons cannot be hit; the file refuses smaller sides anyway.
constexpr int smallest_side = window_min_side + 20;

}  // namespace

SdlWindow::~SdlWindow() {
    if (window_)
        SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const SdlWindowOptions& options, std::string* error) {
    file_ = options.window_file;
    WindowPlace kept{options.width, options.height, std::nullopt, std::nullopt, false};
    if (!file_.empty()) {
        kept = load_window_place(file_, log_, &warned_);
        if (kept == WindowPlace{})  // nothing kept: the default of this design
            kept.width = options.width, kept.height = options.height;
    }
    const bool full = options.fullscreen || kept.fullscreen;
    // A kept corner is the frame's, which fitted there last time; a first window leaves room
    // for a frame it does not know yet. Either is checked again once the window is framed.
    windowed_ = fit_to_screens(kept, usable_screens(), kept.x ? FrameBorders{} : assumed_frame);
    const int x = windowed_.x.value_or(int(SDL_WINDOWPOS_CENTERED));
    const int y = windowed_.y.value_or(int(SDL_WINDOWPOS_CENTERED));
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, windowed_.width, windowed_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    set_icon(options.icon_png);
    const int shorter = std::max(std::min(options.width, options.height), 1);
    SDL_SetWindowMinimumSize(window_, smallest_side * options.width / shorter,
                             smallest_side * options.height / shorter);
    keep_aspect_ratio(window_, options.width, options.height);
    shape_w_ = options.width, shape_h_ = options.height;
    managed_ = has_window_manager(window_);
    if (full && managed_)
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowWindow(window_);
    if (full && !managed_)
        cover_screen(true);
    return true;
}

void SdlWindow::settle() {
    if (settled_ || !window_)
        return;
    // A window manager tells the frame it put around the window a moment after showing it.
    constexpr int waits_for_frame = 60;
    if (managed_ && frame_borders(window_) == FrameBorders{} && ++waited_ < waits_for_frame)
        return;
    settled_ = true;
    if (!fullscreen())
        fit_onto_screen();
}

void SdlWindow::set_icon(std::string_view png) {
    if (png.empty())
        return;
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!icon) {
        log_.warning("the window's icon cannot be read: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool SdlWindow::fullscreen() const {
    return covering_ || (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP));
}

WindowPlace SdlWindow::windowed_now() const {
    WindowPlace now = windowed_;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    // SDL tells where the window's inside is; a window manager puts the frame's corner where
    // it is asked to, so that is what is kept.
    const FrameBorders frame = frame_borders(window_);
    if (w >= window_min_side && h >= window_min_side)
        now.width = w, now.height = h;
    now.x = x - frame.left, now.y = y - frame.top;
    return now;
}

void SdlWindow::fit_onto_screen() {
    const FrameBorders frame = frame_borders(window_);
    const WindowPlace now = windowed_now();
    WindowPlace shaped = now;
    if (managed_) {
        // It keeps the game's shape (keep_aspect_ratio): a size of another shape (a window
        // file written with no window manager) would be made larger, not smaller, to fit it.
        const PixelBox box = letterbox(now.width, now.height, shape_w_, shape_h_);
        shaped.width = box.width, shaped.height = box.height;
    }
    const WindowPlace fitted = fit_to_screens(shaped, usable_screens(), frame);
    if (fitted.width != now.width || fitted.height != now.height)
        SDL_SetWindowSize(window_, fitted.width, fitted.height);
    if (fitted.x != now.x || fitted.y != now.y)
        SDL_SetWindowPosition(window_, *fitted.x + frame.left, *fitted.y + frame.top);
    windowed_ = fitted;
}

void SdlWindow::changed() {
    if (window_ && !fullscreen())
        windowed_ = windowed_now();
}

// With no window manager nothing honours SDL's full screen (SDL would draw for a screen-sized
// window that X never makes): the window itself is moved and sized over its screen instead.
void SdlWindow::cover_screen(bool on) {
    if (on) {
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0)
            return;
        covering_ = true;
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        return;
    }
    covering_ = false;
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    if (windowed_.x && windowed_.y)
        SDL_SetWindowPosition(window_, *windowed_.x, *windowed_.y);
}

void SdlWindow::toggle_fullscreen() {
    if (!window_)
        return;
    const bool full = fullscreen();
    if (!full)
        windowed_ = windowed_now();
    if (!managed_)
        cover_screen(!full);
    else
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::keep_place() {
    if (!window_ || file_.empty())
        return;
    changed();
    WindowPlace place = windowed_;
    place.fullscreen = fullscreen();
    std::string error;
    if (!save_window_place(file_, place, &error) && !warned_) {
        warned_ = true;
        log_.warning("cannot keep the window's place in %s: %s", file_.c_str(), error.c_str());
    }
}

}  // namespace engine
