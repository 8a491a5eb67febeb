// The board's rules on kinds alone: cells and the hit test, the flood fill of a tap, the
// scores of a pop, the fall of settling and the refill list. No pictures and no timing: the
// game scene applies those around these rules, so every rule here is tested on plain pieces.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/balloon.h"
#include "engine/core/geometry.h"

namespace orbelune::board {

inline constexpr int size = 9;
inline constexpr int colour_count = 5;  // kinds 0..4
inline constexpr int empty_kind = 5;
inline constexpr int row_blaster = 12;
inline constexpr int column_blaster = 13;
inline constexpr float cell_size = 50;

// [row][col], row 0 at the bottom. Entries are null until the start fill places the pieces.
using Grid = std::array<std::array<Balloon*, size>, size>;

struct Cell {
    int row;
    int col;
    friend bool operator==(Cell, Cell) = default;
};

constexpr bool is_colour(int kind) {
    return kind >= 0 && kind < colour_count;
}

// (col * 50 + 40, row * 50 + 100), in scene units.
constexpr engine::Vec2 cell_centre(int row, int col) {
    return {float(col) * cell_size + 40, float(row) * cell_size + 100};
}

// The cells side by side, cell (0, 0) at the bottom-left: (15, 75) to (465, 525).
inline constexpr engine::Rect area{{15, 75}, {size * cell_size, size* cell_size}};

// The cell under a scene point; borders between cells (and around the board) hit nothing.
std::optional<Cell> hit_cell(engine::Vec2 point);

// Marks the group of `colour` connected to (row, col) across cell edges: each piece becomes
// the empty kind and is appended to `marked`, depth first (below, left, right, above), the
// starting piece first. Anything that is not that colour, or an empty cell, stops the fill.
void flood_fill(Grid& grid, int row, int col, int colour, std::vector<Balloon*>& marked);

// The k-th piece of a group (k from 1) scores 10k - 5, so a group of n scores 5 n².
constexpr int piece_score(int k) {
    return 10 * k - 5;
}
constexpr int group_score(int n) {
    return 5 * n * n;
}

// Whole percent of the progress bar at `points_per_percent`; 0 when that is not positive.
int bar_percent(int score, int points_per_percent);

// Settling: column by column, eight passes from the top down, each empty piece under a
// non-empty one takes over its kind. `on_fall(lower, upper)` runs for every such step while
// both pieces hold the falling kind; right after it the upper piece becomes empty.
template <class OnFall>
void settle(Grid& grid, OnFall&& on_fall) {
    for (int c = 0; c < size; ++c)
        for (int j = 0; j < size - 1; ++j)
            for (int k = size - 2; k >= j; --k) {
                Balloon* lower = grid[k][c];
                Balloon* upper = grid[k + 1][c];
                if (!lower || !upper || lower->kind != empty_kind || upper->kind == empty_kind)
                    continue;
                lower->kind = upper->kind;
                on_fall(*lower, *upper);
                upper->kind = empty_kind;
            }
}

// Every empty piece, rows from the bottom, columns from the left: the refill's order.
std::vector<Balloon*> empty_pieces(const Grid& grid);

}  // namespace orbelune::board
