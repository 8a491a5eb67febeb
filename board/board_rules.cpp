/*
 * Works out taps, groups and empty cells from piece kinds alone. A tap becomes a cell through
 * hit_cell, flood_fill empties the group around it, and empty_pieces later lists what is still to
 * be refilled.
 */
#include "board/board_rules.h"

namespace orbelune::board {

std::optional<Cell> hit_cell(engine::Vec2 p) {
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            const float left = float(col) * cell_size + area.origin.x;
            const float bottom = float(row) * cell_size + area.origin.y;
            // Strict on both sides: x = 65 is the border of columns 0 and 1 and hits neither.
            if (left < p.x && p.x < left + cell_size && bottom < p.y && p.y < bottom + cell_size)
                return Cell{row, col};
        }
    return std::nullopt;
}

void flood_fill(Grid& grid, int row, int col, int colour, std::vector<Balloon*>& marked) {
    Balloon* piece = grid[row][col];
    if (!piece || piece->kind >= empty_kind || piece->kind != colour)
        return;
    // Emptied before the recursion, so neighbours that look back stop here and no piece is marked
    // twice.
    piece->kind = empty_kind;
    marked.push_back(piece);
    if (row > 0)
        flood_fill(grid, row - 1, col, colour, marked);
    if (col > 0)
        flood_fill(grid, row, col - 1, colour, marked);
    if (col < size - 1)
        flood_fill(grid, row, col + 1, colour, marked);
    if (row < size - 1)
        flood_fill(grid, row + 1, col, colour, marked);
}

int bar_percent(int score, int points_per_percent) {
    // Integer division drops the remainder: 2450 points at 40 per percent give 61.
    return points_per_percent > 0 ? score / points_per_percent : 0;
}

std::vector<Balloon*> empty_pieces(const Grid& grid) {
    std::vector<Balloon*> list;
    for (const auto& row : grid)
        for (Balloon* piece : row)
            if (piece && piece->kind == empty_kind)
                list.push_back(piece);
    return list;
}

}  // namespace orbelune::board
