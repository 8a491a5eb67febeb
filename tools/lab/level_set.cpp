/*
 * Turns text such as 1-3,7 into ascending level numbers without repeats. Items are checked one by
 * one, and the first bad one ends the parse with a message instead of a partial list.
 */
#include "tools/lab/level_set.h"

#include <algorithm>
#include <charconv>

namespace orbelune::lab {

namespace {

// Built by appending: GCC 12 warns wrongly (-Wrestrict) about chains of string operator+.
std::string message(std::string_view before, std::string_view item, std::string_view after) {
    std::string text;
    text.append(before).append(item).append(after);
    return text;
}

bool parse_level(std::string_view text, int& level) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, level);
    // Requiring ptr to reach the end rejects trailing characters, as in 12x; a number too large
    // for int fails through ec.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::optional<std::vector<int>> parse_level_set(std::string_view text, std::string& error) {
    std::vector<int> levels;
    if (text.empty()) {
        error = "no levels given";
        return std::nullopt;
    }
    size_t start = 0;
    // The <= lets a trailing comma yield one last empty item, which is then rejected: for 1, the
    // second pass starts at 2, the text's size.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view item = text.substr(start, comma - start);
        start = comma + 1;

        const size_t dash = item.find('-');
        // Without a dash, substr takes the whole item, so a single level becomes a range of one.
        const std::string_view low_text = item.substr(0, dash);
        const std::string_view high_text =
            dash == std::string_view::npos ? item : item.substr(dash + 1);
        int low = 0;
        int high = 0;
        if (!parse_level(low_text, low) || !parse_level(high_text, high)) {
            error = message("'", item, "' is not a level or a range of levels like 1-10");
            return std::nullopt;
        }
        if (low > high) {
            error = message("the range '", item, "' runs backwards");
            return std::nullopt;
        }
        // As low is at most high here, these two tests bound both ends.
        if (low < first_level || high > last_level) {
            error = message("'", item, "' is outside the levels 1 to 100");
            return std::nullopt;
        }
        for (int level = low; level <= high; ++level)
            levels.push_back(level);
    }
    // unique() drops only neighbouring repeats, so sorting comes first: 3,1-3 gives 3 1 2 3, then
    // 1 2 3.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

}  // namespace orbelune::lab
