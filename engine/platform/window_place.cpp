/*
 * Keeps a window's size, position and full-screen flag as short "key = value" text, and does the
 * arithmetic that fits a window to screens and a picture to a window. Loading reads the file and
 * parses it whole or not at all, so one bad line gives the default place. Saving formats the place
 * in the form the parser takes and goes through a temporary file. Parsing checks only fixed
 * ranges; whether the place suits the present screens is settled separately, by fit_to_screens.
 */
#include "engine/platform/window_place.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace engine {

namespace {

// Carriage return counts as blank, so a file with CRLF line ends parses the same. The result
// points into the caller's text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole of `s` must be the number: "12px" stops early, and empty text, a leading '+' or a
// value too big for int fail too. A leading '-' is accepted.
std::optional<int> whole_number(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Joined by appending: GCC 12 warns falsely (-Wrestrict) on "..." + std::string + "...".
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

// A file this small holds five lines; anything much larger is not ours.
constexpr size_t max_file_bytes = 4096;

}  // namespace

std::optional<WindowPlace> parse_window_place(std::string_view text, std::string* problem) {
    WindowPlace place;
    // Keys met so far, used both to refuse repeats and to check at the end that the needed ones
    // came.
    std::set<std::string, std::less<>> seen;
    int line_number = 0;
    auto fail = [&](const std::string& why) -> std::optional<WindowPlace> {
        if (problem)
            *problem = joined({"line ", std::to_string(line_number), ": ", why});
        return std::nullopt;
    };
    while (!text.empty()) {
        ++line_number;
        const size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // The last line may lack its newline; then everything left is consumed, which ends the
        // loop.
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t eq = line.find('=');
        if (eq == line.npos)
            return fail("not key = value");
        const std::string_view key = trim(line.substr(0, eq));
        const std::optional<int> value = whole_number(trim(line.substr(eq + 1)));
        // Recorded before the value is looked at, so a repeated key is reported as such even when
        // its second value is malformed.
        if (!seen.insert(std::string(key)).second)
            return fail(joined({"'", key, "' given twice"}));
        if (!value)
            return fail(joined({"'", key, "' wants a whole number"}));
        if (key == "width" || key == "height") {
            if (*value < window_min_side || *value > window_max_side)
                return fail(joined({key, " ", std::to_string(*value), " is no window's"}));
            (key == "width" ? place.width : place.height) = *value;
        } else if (key == "x" || key == "y") {
            // Both ends compared apart: the negative of the smallest int does not exist.
            if (*value < -window_max_offset || *value > window_max_offset)
                return fail(joined({key, " ", std::to_string(*value), " is off every screen"}));
            (key == "x" ? place.x : place.y) = *value;
        } else if (key == "fullscreen") {
            if (*value != 0 && *value != 1)
                return fail("fullscreen is 0 or 1");
            place.fullscreen = *value == 1;
        } else {
            return fail(joined({"unknown key '", key, "'"}));
        }
    }
    ++line_number;
    if (!seen.contains("width") || !seen.contains("height"))
        return fail("width and height are both needed");
    if (place.x.has_value() != place.y.has_value())
        return fail("x and y come together");
    return place;
}

std::string format_window_place(const WindowPlace& place) {
    std::string out = "# The Orbelune window as it was last; delete this file for the default.\n";
    out += "width = " + std::to_string(place.width) + "\n";
    out += "height = " + std::to_string(place.height) + "\n";
    // Both or neither, since the parser refuses one without the other.
    if (place.x && place.y) {
        out += "x = " + std::to_string(*place.x) + "\n";
        out += "y = " + std::to_string(*place.y) + "\n";
    }
    out += "fullscreen = " + std::string(place.fullscreen ? "1" : "0") + "\n";
    return out;
}

// With at least one screen, the result always has x and y; with none, the place comes back
// untouched, perhaps without them.
WindowPlace fit_to_screens(WindowPlace place, const std::vector<ScreenArea>& screens,
                           FrameBorders frame) {
    if (screens.empty())
        return place;
    // In 64 bits: a kept corner far out plus a large size must not overflow.
    const int64_t outer_w = int64_t(place.width) + frame.left + frame.right;
    const int64_t outer_h = int64_t(place.height) + frame.top + frame.bottom;
    const ScreenArea* on = nullptr;
    if (place.x && place.y) {
        // The screen holding the frame's centre wins outright. With two 1920-wide screens side by
        // side, a 400-wide frame at x = 1800 has its centre at 2000, so it belongs to the second.
        const int64_t mid_x = *place.x + outer_w / 2, mid_y = *place.y + outer_h / 2;
        int64_t most = 0;
        for (const ScreenArea& s : screens) {
            if (mid_x >= s.x && mid_x < s.x + int64_t(s.width) && mid_y >= s.y &&
                mid_y < s.y + int64_t(s.height)) {
                on = &s;
                break;
            }
            const int64_t w = std::min<int64_t>(*place.x + outer_w, s.x + int64_t(s.width)) -
                              std::max<int64_t>(*place.x, s.x);
            const int64_t h = std::min<int64_t>(*place.y + outer_h, s.y + int64_t(s.height)) -
                              std::max<int64_t>(*place.y, s.y);
            // Both sides must be positive before multiplying: a screen missed in both directions
            // would give two negatives and a positive area. On a tie the earlier screen stays.
            if (w > 0 && h > 0 && w * h > most)
                most = w * h, on = &s;
        }
    }
    const bool placed = on != nullptr;
    if (!on)
        on = &screens.front();
    // The largest size of the same shape whose frame fits the screen.
    const double room_w = std::max(on->width - frame.left - frame.right, 1);
    const double room_h = std::max(on->height - frame.top - frame.bottom, 1);
    // Capped at 1, so a window is never enlarged. Without a frame, 1000x500 on an 800x600 screen
    // gives 0.8, hence 800x400.
    const double scale = std::min({1.0, room_w / place.width, room_h / place.height});
    if (scale < 1) {
        place.width = std::max(int(std::floor(place.width * scale)), 1);
        place.height = std::max(int(std::floor(place.height * scale)), 1);
    }
    const int frame_w = place.width + frame.left + frame.right;
    const int frame_h = place.height + frame.top + frame.bottom;
    // A kept position that touches no screen is replaced here too, by the centre of the first
    // screen.
    if (!placed) {
        place.x = on->x + (on->width - frame_w) / 2;
        place.y = on->y + (on->height - frame_h) / 2;
    }
    // The inner max keeps the upper bound from falling below the lower, which std::clamp forbids;
    // a frame wider than the screen then starts at its left edge.
    place.x = std::clamp(*place.x, on->x, std::max(on->x, on->x + on->width - frame_w));
    place.y = std::clamp(*place.y, on->y, std::max(on->y, on->y + on->height - frame_h));
    return place;
}

PixelBox letterbox(int width, int height, int design_width, int design_height) {
    if (width <= 0 || height <= 0 || design_width <= 0 || design_height <= 0)
        return {0, 0, std::max(width, 0), std::max(height, 0)};
    // In 64 bits: a 16384-pixel side times the design's is past 32.
    const int64_t wide = int64_t(width) * design_height, tall = int64_t(height) * design_width;
    int w = width, h = height;
    if (wide > tall)  // wider than the design: bars left and right
        w = int((2 * int64_t(height) * design_width + design_height) / (2 * design_height));
    else
        h = int((2 * int64_t(width) * design_height + design_width) / (2 * design_width));
    // Within a pixel of the whole window is the whole window: no one-pixel black line.
    if (width - w <= 1 && height - h <= 1)
        return {0, 0, width, height};
    return {(width - w) / 2, (height - h) / 2, w, h};
}

// `warned` is only ever set to true, so the caller must start it at false. A missing file leaves
// it alone.
WindowPlace load_window_place(const std::filesystem::path& file, Log& log, bool* warned) {
    std::string text, error;
    switch (read_regular_file(file, max_file_bytes, &text, &error)) {
        case FileRead::ok:
            break;
        case FileRead::missing:
            return {};  // the first run
        default:
            log.warning("%s: %s; the window opens at its default size", file.c_str(),
                        error.c_str());
            if (warned)
                *warned = true;
            return {};
    }
    std::string problem;
    if (const auto place = parse_window_place(text, &problem))
        return *place;
    if (warned)
        *warned = true;
    log.warning("%s: %s; the window opens at its default size", file.c_str(), problem.c_str());
    return {};
}

bool save_window_place(const std::filesystem::path& file, const WindowPlace& place,
                       std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error)
            *error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // No disk sync: losing the window's place to a power cut costs nothing.
    const auto temporary =
        write_temporary(file.string() + ".tmp", format_window_place(place), false, error);
    if (!temporary)
        return false;
    if (replace_file(*temporary, file, error))
        return true;
    // Reusing `ec` keeps a failed removal from throwing, and `error` still tells why the
    // replacement failed.
    std::filesystem::remove(*temporary, ec);
    return false;
}

}  // namespace engine
