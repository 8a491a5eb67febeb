/*
 * Answers what the window code needs to know about the desktop around it, and fixes the window's
 * shape. The window manager check and the aspect ratio go straight to X11 through the handles
 * x11_of gets from SDL; on another video driver they fall back to "managed" and to doing nothing.
 * The frame's size comes from SDL itself.
 */
#include "engine/platform/sdl_window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
    ::Display* display = nullptr;
    ::Window window = 0;
};

std::optional<X11Window> x11_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the layout of the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    // Both handles still belong to SDL and must not be closed or destroyed here.
    return X11Window{info.info.x11.display, info.info.x11.window};
}
#endif

}  // namespace

bool has_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const auto x = x11_of(window);
    if (!x)
        return true;
    // An EWMH window manager names a window of its own on the root window (and on itself).
    const Atom check = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The call also succeeds when the property is absent, with no type and a count of 0, so the
    // type and count decide.
    const bool found =
        XGetWindowProperty(x->display, DefaultRootWindow(x->display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

void keep_aspect_ratio(SDL_Window* window, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const auto x = x11_of(window);
    if (!x || width <= 0 || height <= 0)
        return;
    // Added to the hints SDL has set (position, minimum size), not in their place.
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    // Without existing hints the struct holds nothing usable; clearing the flags leaves the aspect
    // as the only hint set.
    if (!XGetWMNormalHints(x->display, x->window, hints, &supplied))
        hints->flags = 0;
    hints->flags |= PAspect;
    // Equal lowest and highest ratios, such as 480:800 for both, leave one shape.
    hints->min_aspect.x = hints->max_aspect.x = width;
    hints->min_aspect.y = hints->max_aspect.y = height;
    XSetWMNormalHints(x->display, x->window, hints);
    XFree(hints);
    XFlush(x->display);
#else
    (void)window, (void)width, (void)height;
#endif
}

FrameBorders frame_borders(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return {};
    // SDL's order is top, left, bottom, right; FrameBorders takes left, right, top, bottom. A
    // failure gives zeros, just like a window with no frame, which is why SdlWindow::settle limits
    // its wait.
    return {left, right, top, bottom};
}

}  // namespace engine
