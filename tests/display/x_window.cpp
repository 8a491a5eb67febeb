/*
 * Asks the X server where a window lies, what it says of itself and which pixels it shows, all
 * over one connection that lives as long as the session. Waiting for a window walks the window
 * tree until the title turns up, then answers with the same geometry query that capturing starts
 * from. Without a connection each request gives nothing, zeros or an empty value.
 */
#include "display/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

// Counts the zero bits below a colour mask's lowest set bit: 0xff00 gives 8. A zero mask gives 0
// instead of looping forever.
int shift_of(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1))
        mask >>= 1, ++s;
    return s;
}

}  // namespace

// Windows come and go while a test looks at them (a game ending): a request about one that
// is gone fails and is answered as nothing, instead of Xlib's default of ending the process.
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
    // Xlib keeps one error handler for the whole process, so this one serves every connection and
    // stays after the session ends.
    XSetErrorHandler(&ignore_error);
}

XSession::~XSession() {
    if (display_)
        XCloseDisplay(display_);
}

std::optional<XWindowInfo> XSession::geometry(unsigned long id) {
    XWindowAttributes a;
    if (!display_ || !XGetWindowAttributes(display_, id, &a))
        return std::nullopt;
    // The attributes hold a position relative to the parent, which may be a window manager's
    // frame, so the window's own corner is translated to the root window instead.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, id, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return XWindowInfo{id, a.width, a.height, x, y};
}

namespace {

// The window itself, or the child of a window manager's frame that carries the title.
std::optional<Window> titled(Display* display, Window w, const std::string& title, int depth) {
    char* name = nullptr;
    const bool named = XFetchName(display, w, &name) && name;
    const bool match = named && title == name;
    if (name)
        XFree(name);
    if (match)
        return w;
    // Tested after the title, so windows at depth 0 are still compared. Starting with 3 at the
    // root, top-level windows get 2 and a frame's children 1.
    if (depth == 0)
        return std::nullopt;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = titled(display, children[i], title, depth - 1);
        if (children)
            XFree(children);
    }
    return found;
}

// Reads at most `most` 32-bit items; a longer property is cut there. A missing property or one of
// another format gives an empty list.
std::vector<long> cardinals(Display* display, Window w, const char* property, long most) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(display, w, XInternAtom(display, property, False), 0, most, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 items as C longs, even where a long has 64 bits.
        const long* values = reinterpret_cast<const long*>(data);
        out.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return out;
}

}  // namespace

XWindowNames XSession::names(unsigned long id) {
    XWindowNames out;
    if (!display_)
        return out;
    char* name = nullptr;
    if (XFetchName(display_, id, &name) && name) {
        out.title = name;
        XFree(name);
    }
    XClassHint hint{};
    if (XGetClassHint(display_, id, &hint)) {
        out.instance = hint.res_name ? hint.res_name : "";
        out.klass = hint.res_class ? hint.res_class : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    // The property begins with width and height, so two items suffice and the pixels stay unread.
    const auto icon = cardinals(display_, id, "_NET_WM_ICON", 2);
    if (icon.size() == 2)
        out.icon_width = int(icon[0]), out.icon_height = int(icon[1]);
    XSizeHints hints{};
    long supplied = 0;
    // Without the PAspect flag the window has set no aspect, and the zeros stay.
    if (XGetWMNormalHints(display_, id, &hints, &supplied) && (hints.flags & PAspect))
        out.aspect_x = hints.min_aspect.x, out.aspect_y = hints.min_aspect.y;
    return out;
}

std::array<int, 4> XSession::frame(unsigned long id) {
    const auto extents =
        display_ ? cardinals(display_, id, "_NET_FRAME_EXTENTS", 4) : std::vector<long>{};
    if (extents.size() != 4)
        return {0, 0, 0, 0};
    return {int(extents[0]), int(extents[1]), int(extents[2]), int(extents[3])};
}

bool XSession::has_window_manager() {
    return display_ &&
           !cardinals(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", 1).empty();
}

std::optional<Picture> XSession::capture_screen() {
    return display_ ? capture(DefaultRootWindow(display_)) : std::nullopt;
}

std::optional<XWindowInfo> XSession::wait_for_window(const std::string& title, double seconds) {
    if (!display_)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The time is checked before each look, so zero seconds gives nothing without looking.
    while (std::chrono::steady_clock::now() < until) {
        XWindowAttributes a;
        const auto found = titled(display_, DefaultRootWindow(display_), title, 3);
        // A window can carry its title before it is mapped; until it is viewable the search goes
        // on.
        if (found && XGetWindowAttributes(display_, *found, &a) && a.map_state == IsViewable)
            return geometry(*found);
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
    // The shifts bring each channel down to bit 0: with a green mask of 0xff00, pixel 0x336699
    // gives 0x66. Values span 0 to 255 when a mask is eight bits wide.
    const int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask),
              bs = shift_of(image->blue_mask);
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
            const unsigned long px = XGetPixel(image, x, y);
            uint8_t* out = &p.rgba[(size_t(y) * size_t(g->width) + size_t(x)) * 4];
            out[0] = uint8_t((px & image->red_mask) >> rs);
            out[1] = uint8_t((px & image->green_mask) >> gs);
            out[2] = uint8_t((px & image->blue_mask) >> bs);
            out[3] = 255;
        }
    // Frees the pixel data along with the image.
    XDestroyImage(image);
    return p;
}

unsigned long XSession::create_window() {
    if (!display_)
        return 0;
    const Window w =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 200, 0, 0, 0);
    XMapWindow(display_, w);
    // Waits until the server has handled the requests, so that the id is known to other clients
    // such as xdotool.
    XSync(display_, False);
    return w;
}

void XSession::focus(unsigned long id) {
    if (!display_)
        return;
    // The server refuses a window that is not viewable; the error handler swallows that and the
    // focus stays where it was.
    XSetInputFocus(display_, id, RevertToParent, CurrentTime);
    XSync(display_, False);
}

}  // namespace testing_support
