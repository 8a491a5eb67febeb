/*
 * Turns a window's place into "key = value" text and back, and keeps that text in a file. Loading
 * reads and parses, and any failure ends in the default place; saving writes a temporary file and
 * then puts it in place of the old one. Parsing only checks that numbers are plausible, so fitting
 * the result to the screens present is a separate step, left to the caller.
 */
#include "engine/platform/window_place.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>

#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace engine {

namespace {

// Dropping '\r' lets a file with Windows line ends parse, since lines are split at '\n' alone.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> whole_number(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character that does not fit, so "480px" ends early and is
    // refused. Empty text, a leading '+' and a number too large for int give an error code.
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
    // Width and height have defaults, so their values cannot tell whether the text gave them; this
    // set can, and it also catches repeats.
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
        // The last line may lack its '\n'; then the whole rest is taken, as npos + 1 would wrap to
        // 0 and the loop would never end.
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t eq = line.find('=');
        if (eq == line.npos)
            return fail("not key = value");
        const std::string_view key = trim(line.substr(0, eq));
        const std::optional<int> value = whole_number(trim(line.substr(eq + 1)));
        // Tested before the value, so a second "width = abc" is reported as given twice, not as a
        // bad number.
        if (!seen.insert(std::string(key)).second)
            return fail(joined({"'", key, "' given twice"}));
        if (!value)
            return fail(joined({"'", key, "' wants a whole number"}));
        if (key == "width" || key == "height") {
            if (*value < window_min_side || *value > window_max_side)
                return fail(joined({key, " ", std::to_string(*value), " is no window's"}));
            (key == "width" ? place.width : place.height) = *value;
        } else if (key == "x" || key == "y") {
            if (std::abs(*value) > window_max_offset)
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
    // Written as a pair or not at all, because the parser refuses one without the other.
    if (place.x && place.y) {
        out += "x = " + std::to_string(*place.x) + "\n";
        out += "y = " + std::to_string(*place.y) + "\n";
    }
    out += "fullscreen = " + std::string(place.fullscreen ? "1" : "0") + "\n";
    return out;
}

WindowPlace fit_to_screens(WindowPlace place, const std::vector<ScreenArea>& screens) {
    const ScreenArea* on = screens.empty() ? nullptr : &screens.front();
    if (place.x && place.y) {
        // The middle decides, so a window may hang over an edge. On a lone screen 1920 wide
        // starting at 0, a window 480 wide at x = 1600 has its middle at 1840 and stays; at x =
        // 1800 it is at 2040 and loses its place.
        const int mid_x = *place.x + place.width / 2, mid_y = *place.y + place.height / 2;
        on = nullptr;
        // Right and bottom edges are excluded, so screens side by side never both claim a point.
        // Where screens overlap, the last one listed wins.
        for (const ScreenArea& s : screens)
            if (mid_x >= s.x && mid_x < s.x + s.width && mid_y >= s.y && mid_y < s.y + s.height)
                on = &s;
        if (!on) {
            place.x.reset(), place.y.reset();
            on = screens.empty() ? nullptr : &screens.front();
        }
    }
    // A screen reporting no size would shrink the window to nothing. Only the size changes here; a
    // place that was kept stays as it was.
    if (on && on->width > 0 && on->height > 0) {
        place.width = std::min(place.width, on->width);
        place.height = std::min(place.height, on->height);
    }
    return place;
}

WindowPlace load_window_place(const std::filesystem::path& file, Log& log) {
    std::string text, error;
    switch (read_regular_file(file, max_file_bytes, &text, &error)) {
        case FileRead::ok:
            break;
        case FileRead::missing:
            return {};  // the first run
        default:
            log.warning("%s: %s; the window opens at its default size", file.c_str(),
                        error.c_str());
            return {};
    }
    std::string problem;
    if (const auto place = parse_window_place(text, &problem))
        return *place;
    log.warning("%s: %s; the window opens at its default size", file.c_str(), problem.c_str());
    return {};
}

bool save_window_place(const std::filesystem::path& file, const WindowPlace& place,
                       std::string* error) {
    std::error_code ec;
    // A folder that already exists is no error, so `ec` is tested, not the returned bool.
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
    // The old file was not replaced, so the leftover temporary is removed. Passing `ec` keeps this
    // from throwing, and `error` still holds the reason the replacement failed.
    std::filesystem::remove(*temporary, ec);
    return false;
}

}  // namespace engine
