// The levels a run plays, written as ranges and lists ("1-10,23,45-50"), ascending and each
// level once however often it is named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbelune::lab {

inline constexpr int first_level = 1;
inline constexpr int last_level = 100;

// The levels of `text`, or nothing with `error` saying what is wrong with it.
std::optional<std::vector<int>> parse_level_set(std::string_view text, std::string& error);

}  // namespace orbelune::lab
