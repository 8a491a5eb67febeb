// Where the desktop window was, kept between runs in a small text file ("window.conf"):
// its size, its place on the screen and whether it was full screen. Plain text functions and
// a loader that never fails the game: a missing file is the default window, a damaged one
// is the default window and one warning naming the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

struct WindowPlace {
    int width = 480, height = 800;  // the size of what the game draws in, when not full screen
    // The top-left corner of the window's frame (title bar and borders included) on the
    // desktop, as a window manager places a window asked for there; none: centred.
    std::optional<int> x, y;
    bool fullscreen = false;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Sizes and places beyond these are not from a real screen: the file is damaged.
inline constexpr int window_min_side = 100, window_max_side = 16384;
inline constexpr int window_max_offset = 65536;

// "key = value" lines: width and height (required), x and y (both or neither), fullscreen
// (0 or 1). Blank lines and lines starting with '#' are skipped. Nothing, with the first
// problem and its line in `problem`, for anything else.
std::optional<WindowPlace> parse_window_place(std::string_view text, std::string* problem);
std::string format_window_place(const WindowPlace& place);

// A screen's usable area in desktop pixels (without panels and docks).
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// What a window manager adds around the window: title bar and borders, in pixels.
struct FrameBorders {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const FrameBorders&, const FrameBorders&) = default;
};

// Room left for a frame not yet known (the first window, before a window manager has framed
// it): a title bar and thin borders.
inline constexpr FrameBorders assumed_frame{4, 4, 32, 4};

// The place made to fit wholly, frame and all, onto one of the screens there are now: the one
// under the frame's middle, else the one it overlaps most, else the first (centred there, as
// a place on a screen since unplugged is lost). A window too large for its screen shrinks,
// keeping its shape; one partly off it moves on. The result always has a place.
WindowPlace fit_to_screens(WindowPlace place, const std::vector<ScreenArea>& screens,
                           FrameBorders frame = {});

// A rectangle of whole pixels, origin top-left.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Where the design area is drawn in a window of `width` x `height` pixels: all of it when the
// window has the design's shape to within a pixel (the area stretched over it, as on a phone),
// else the largest box of the design's shape, centred, the rest left black.
PixelBox letterbox(int width, int height, int design_width, int design_height);

// The place kept in `file`, or the default one (see above). `warned` is set when the file
// was there but could not be used, so that the run says no more about it.
WindowPlace load_window_place(const std::filesystem::path& file, Log& log, bool* warned = nullptr);
// Replaces `file` atomically, creating its folder; false with the reason in `error`.
bool save_window_place(const std::filesystem::path& file, const WindowPlace& place,
                       std::string* error);

}  // namespace engine
