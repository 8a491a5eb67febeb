// The groups of a board as a player sees them, read from the pieces' kinds alone: what the
// test players and the soak choose their taps from.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "board/board_rules.h"

namespace testing_support {

// Every group of two or more pieces of one colour, in the order their first cell is met
// row by row from the bottom; each lists that first cell first.
inline std::vector<std::vector<orbelune::board::Cell>> colour_groups(
    const orbelune::board::Grid& grid) {
    using orbelune::board::Cell;
    auto kind = [&grid](int r, int c) { return grid[size_t(r)][size_t(c)]->kind; };
    std::array<std::array<bool, 9>, 9> seen{};
    std::vector<std::vector<Cell>> found;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const int colour = kind(r, c);
            if (seen[size_t(r)][size_t(c)] || !orbelune::board::is_colour(colour))
                continue;
            std::vector<Cell> group;
            std::vector<Cell> todo{{r, c}};
            seen[size_t(r)][size_t(c)] = true;
            while (!todo.empty()) {
                const Cell at = todo.back();
                todo.pop_back();
                group.push_back(at);
                for (const auto& [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nr = at.row + dr, nc = at.col + dc;
                    if (nr < 0 || nr > 8 || nc < 0 || nc > 8 || seen[size_t(nr)][size_t(nc)] ||
                        kind(nr, nc) != colour)
                        continue;
                    seen[size_t(nr)][size_t(nc)] = true;
                    todo.push_back({nr, nc});
                }
            }
            if (group.size() > 1)
                found.push_back(std::move(group));
        }
    return found;
}

}  // namespace testing_support
