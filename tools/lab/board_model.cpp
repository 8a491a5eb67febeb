/*
 * Plays pops on a private copy of a board and puts a value on them. A snapshot fills the pieces
 * and markers, groups() lists what can be tapped, and pop() carries out one tap and measures it.
 * tap_value() and after_pop() then turn that effect into a number and a reduced goal. The grid
 * points into the object's own pieces, so construction and copying must relink it.
 */
#include "tools/lab/board_model.h"

#include <algorithm>

namespace orbelune::lab {

namespace {

constexpr double progress_weight = 1000;
constexpr int landing_bonus = 3;

// Each piece is built with its place: with a size of 9, index 13 becomes row 1, column 4.
std::array<Balloon, board::size * board::size> make_pieces() {
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return std::array<Balloon, sizeof...(I)>{
            Balloon(board::empty_kind, int(I) / board::size, int(I) % board::size)...};
    }
    (std::make_index_sequence<board::size * board::size>());
}

}  // namespace

BoardModel::BoardModel() : pieces_(make_pieces()) {
    link();
}

// Copying grid_ would leave this board pointing at the other one's pieces, so it is linked afresh.
BoardModel::BoardModel(const BoardModel& other) : pieces_(other.pieces_), markers_(other.markers_) {
    link();
}

BoardModel& BoardModel::operator=(const BoardModel& other) {
    pieces_ = other.pieces_;
    markers_ = other.markers_;
    link();
    return *this;
}

void BoardModel::link() {
    for (Balloon& piece : pieces_)
        grid_[size_t(piece.row)][size_t(piece.col)] = &piece;
}

void BoardModel::load(const BoardSnapshot& snapshot) {
    for (Balloon& piece : pieces_)
        piece.kind = snapshot.kinds[size_t(piece.row)][size_t(piece.col)];
    markers_ = snapshot.markers;
}

std::vector<Group> BoardModel::groups() const {
    // The flood fill changes the kinds of the pieces it marks, so it runs on a copy. Marked pieces
    // no longer match their colour, which is why a group is found only once.
    BoardModel scratch(*this);
    std::vector<Group> found;
    std::vector<Balloon*> marked;
    for (int row = 0; row < board::size; ++row)
        for (int col = 0; col < board::size; ++col) {
            const int colour = scratch.kind(row, col);
            if (!board::is_colour(colour))
                continue;
            marked.clear();
            board::flood_fill(scratch.grid_, row, col, colour, marked);
            if (marked.size() > 1)
                found.push_back({{row, col}, colour, int(marked.size())});
        }
    return found;
}

PopEffect BoardModel::pop(board::Cell cell, const Goal& goal, engine::Random* refill) {
    PopEffect effect;
    const int colour = kind(cell.row, cell.col);
    std::vector<Balloon*> marked;
    board::flood_fill(grid_, cell.row, cell.col, colour, marked);
    if (marked.size() < 2) {
        // The fill has already changed a lone piece, so its kind is put back from the value read
        // before the fill.
        for (Balloon* piece : marked)
            piece->kind = colour;
        return effect;
    }
    effect.colour = colour;
    effect.size = int(marked.size());
    effect.points = board::group_score(effect.size);
    // The popped markers are counted and cleared before settling, as the swaps there would carry
    // them to other cells.
    for (Balloon* piece : marked) {
        bool& marker = markers_[size_t(piece->row)][size_t(piece->col)];
        effect.markers += marker ? 1 : 0;
        marker = false;
    }
    board::settle(grid_, [&](Balloon& lower, Balloon& upper) {
        // A marker rides on its piece's picture, which falls with the kind.
        std::swap(markers_[size_t(lower.row)][size_t(lower.col)],
                  markers_[size_t(upper.row)][size_t(upper.col)]);
        // Kinds outside the table are skipped before they can index it. Row 0 is the bottom row.
        if (lower.kind >= 0 && lower.kind < kind_count && goal.sinking[size_t(lower.kind)]) {
            ++effect.descent;
            effect.landed += lower.row == 0 ? 1 : 0;
        }
    });
    if (refill)
        for (Balloon* piece : board::empty_pieces(grid_))
            piece->kind = refill->uniform(0, board::colour_count - 1);
    return effect;
}

double tap_value(const PopEffect& effect, const Goal& goal) {
    if (effect.size < 2)
        return 0;
    int progress = effect.descent + landing_bonus * effect.landed;
    // Pieces beyond the need earn no progress: popping 5 when 3 are needed counts 3, worth 3000 on
    // top of the points.
    if (effect.colour >= 0 && effect.colour < board::colour_count)
        progress += std::min(effect.size, std::max(0, goal.colours_needed[size_t(effect.colour)]));
    progress += std::min(effect.markers, std::max(0, goal.markers_needed));
    return effect.points + progress_weight * progress;
}

Goal after_pop(Goal goal, const PopEffect& effect) {
    // The count may drop below zero, which tap_value() reads as nothing needed.
    if (effect.size >= 2 && effect.colour >= 0 && effect.colour < board::colour_count)
        goal.colours_needed[size_t(effect.colour)] -= effect.size;
    goal.markers_needed -= effect.markers;
    return goal;
}

}  // namespace orbelune::lab
