// The X side of window tests: find the game's window by title once it is mapped, and read
// back what it shows. Input goes through xdotool (real X events, as a player's).
#pragma once

#include <optional>
#include <string>

#include "display/colours.h"

typedef struct _XDisplay Display;

namespace testing_support {

struct XWindowInfo {
    unsigned long id = 0;
    int width = 0, height = 0;
    int x = 0, y = 0;  // from its parent's corner (the screen's, with no window manager)
};

class XSession {
  public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    bool connected() const { return display_ != nullptr; }

    // The first viewable top-level window with this title, waiting up to `seconds`.
    std::optional<XWindowInfo> wait_for_window(const std::string& title, double seconds);
    std::optional<XWindowInfo> geometry(unsigned long id);
    std::optional<Picture> capture(unsigned long id);
    // A plain window of our own, mapped: somewhere else for the focus to go.
    unsigned long create_window();
    // Gives the keyboard focus to a window, as a window manager does on a click.
    void focus(unsigned long id);

  private:
    Display* display_ = nullptr;
};

}  // namespace testing_support
