/*
 * Finds windows and reads their pixels over one X connection, opened when the session is made and
 * closed with it. Waiting polls the root window's direct children until one has the title and is
 * viewable; capturing first asks for the window's current geometry, which also covers a failed
 * connection. Creating or focusing a window waits for the server to process the requests before
 * returning.
 */
#include "display/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace testing_support {

namespace {

// Counts the zero bits below a channel's mask, the distance a masked pixel must move down:
// 0xff0000 gives 16. A zero mask gives 0 instead of looping forever.
int shift_of(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1))
        mask >>= 1, ++s;
    return s;
}

}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {}

XSession::~XSession() {
    if (display_)
        XCloseDisplay(display_);
}

std::optional<XWindowInfo> XSession::geometry(unsigned long id) {
    XWindowAttributes a;
    if (!display_ || !XGetWindowAttributes(display_, id, &a))
        return std::nullopt;
    return XWindowInfo{id, a.width, a.height, a.x, a.y};
}

std::optional<XWindowInfo> XSession::wait_for_window(const std::string& title, double seconds) {
    if (!display_)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // With zero seconds the loop body never runs, so not even one look is taken.
    while (std::chrono::steady_clock::now() < until) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                char* name = nullptr;
                XWindowAttributes a;
                const bool named = XFetchName(display_, children[i], &name) && name;
                // Compared before the name is freed, since Xlib allocates it for each child.
                const bool match = named && title == name;
                if (name)
                    XFree(name);
                // A window can carry its title before it is mapped; until it is viewable the
                // search goes on.
                if (match && XGetWindowAttributes(display_, children[i], &a) &&
                    a.map_state == IsViewable) {
                    // Copied out because the list holding it is freed next.
                    const unsigned long id = children[i];
                    XFree(children);
                    return XWindowInfo{id, a.width, a.height, a.x, a.y};
                }
            }
            if (children)
                XFree(children);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::optional<Picture> XSession::capture(unsigned long id) {
    const auto g = geometry(id);
    if (!g || g->width <= 0 || g->height <= 0)
        return std::nullopt;
    XImage* image =
        XGetImage(display_, id, 0, 0, unsigned(g->width), unsigned(g->height), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    Picture p{g->width, g->height, std::vector<uint8_t>(size_t(g->width) * size_t(g->height) * 4)};
    const int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask),
              bs = shift_of(image->blue_mask);
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
            const unsigned long px = XGetPixel(image, x, y);
            // Rows are packed without padding: at width 480, pixel (2, 1) starts at byte (480 + 2)
            // * 4 = 1928.
            uint8_t* out = &p.rgba[(size_t(y) * size_t(g->width) + size_t(x)) * 4];
            out[0] = uint8_t((px & image->red_mask) >> rs);
            out[1] = uint8_t((px & image->green_mask) >> gs);
            out[2] = uint8_t((px & image->blue_mask) >> bs);
            out[3] = 255;
        }
    XDestroyImage(image);
    return p;
}

unsigned long XSession::create_window() {
    if (!display_)
        return 0;
    const Window w =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 200, 0, 0, 0);
    XMapWindow(display_, w);
    // Xlib only queues the map request; this sends it and waits for the server.
    XSync(display_, False);
    return w;
}

void XSession::focus(unsigned long id) {
    if (!display_)
        return;
    XSetInputFocus(display_, id, RevertToParent, CurrentTime);
    XSync(display_, False);
}

}  // namespace testing_support
