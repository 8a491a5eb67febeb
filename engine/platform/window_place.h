// Where the desktop window was, kept between runs in a small text file ("window.conf"):
// its size, its place on the screen and whether it was full screen. Plain text functions and
// a loader that never fails the game: a missing file is the default window, a damaged one
// is the default window and one warning naming the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

struct WindowPlace {
    int width = 480, height = 800;  // the window's size when not full screen
    std::optional<int> x, y;        // its top-left corner on the desktop; none: centred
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

// The kept place made to fit the screens there are now: a place whose middle lies on none of
// them (a screen since unplugged) is dropped, and the size shrinks to the screen it is on
// (the first one when it has no place).
WindowPlace fit_to_screens(WindowPlace place, const std::vector<ScreenArea>& screens);

// The place kept in `file`, or the default one (see above).
WindowPlace load_window_place(const std::filesystem::path& file, Log& log);
// Replaces `file` atomically, creating its folder; false with the reason in `error`.
bool save_window_place(const std::filesystem::path& file, const WindowPlace& place,
                       std::string* error);

}  // namespace engine
