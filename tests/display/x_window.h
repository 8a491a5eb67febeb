// The X side of window tests: find the game's window by title once it is mapped, and read
// back what it shows. Input goes through xdotool (real X events, as a player's).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "display/colours.h"

typedef struct _XDisplay Display;

namespace testing_support {

struct XWindowInfo {
    unsigned long id = 0;
    int width = 0, height = 0;
    int x = 0, y = 0;  // on the screen, whatever frame a window manager put around it
};

// What a window says of itself to window managers and docks.
struct XWindowNames {
    std::string title;                    // WM_NAME
    std::string instance, klass;          // WM_CLASS
    int icon_width = 0, icon_height = 0;  // the first picture of _NET_WM_ICON
    int aspect_x = 0, aspect_y = 0;       // WM_NORMAL_HINTS' smallest aspect, if any
};

class XSession {
  public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    bool connected() const { return display_ != nullptr; }

    // The first viewable top-level window with this title (or, under a window manager, a
    // window so titled in a top-level frame), waiting up to `seconds`.
    std::optional<XWindowInfo> wait_for_window(const std::string& title, double seconds);
    std::optional<XWindowInfo> geometry(unsigned long id);
    std::optional<Picture> capture(unsigned long id);
    // The whole screen, bars and other windows included.
    std::optional<Picture> capture_screen();
    XWindowNames names(unsigned long id);
    // _NET_FRAME_EXTENTS: left, right, top, bottom; zeros without a window manager.
    std::array<int, 4> frame(unsigned long id);
    // True once a window manager has announced itself on the root window.
    bool has_window_manager();
    // A plain window of our own, mapped: somewhere else for the focus to go.
    unsigned long create_window();
    // Gives the keyboard focus to a window, as a window manager does on a click.
    void focus(unsigned long id);

  private:
    Display* display_ = nullptr;
};

}  // namespace testing_support
