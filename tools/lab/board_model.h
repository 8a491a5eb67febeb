// The lab's working copy of a board: the kinds of the 81 cells and which pieces carry a
// marker, with the board core's own flood fill and settling run on plain pieces. Policies use
// it to weigh taps and to play roll-outs; the games themselves are always played by the
// game's scenes.
#pragma once

#include <array>
#include <vector>

#include "board/balloon.h"
#include "board/board_rules.h"
#include "engine/core/random.h"

namespace orbelune::lab {

inline constexpr int kind_count = 14;

template <class T>
using CellArray = std::array<std::array<T, board::size>, board::size>;

struct BoardSnapshot {
    CellArray<int> kinds{};
    CellArray<bool> markers{};  // the piece carries a fruit marker
};

// What the level still wants, as far as the policies weigh it.
struct Goal {
    std::array<int, board::colour_count> colours_needed{};  // pieces of each colour to pop
    int markers_needed = 0;                                 // fruit still to collect
    std::array<bool, kind_count> sinking{};                 // kinds to bring to the bottom row
};

// A group of two or more that a tap on `cell` pops.
struct Group {
    board::Cell cell;
    int colour = 0;
    int size = 0;
};

// What one pop did on the model.
struct PopEffect {
    int colour = 0;
    int size = 0;
    int points = 0;
    int markers = 0;  // markers popped with the group
    int descent = 0;  // rows fallen by pieces of a sinking kind
    int landed = 0;   // pieces of a sinking kind that reached the bottom row
};

class BoardModel {
  public:
    BoardModel();
    BoardModel(const BoardModel& other);
    BoardModel& operator=(const BoardModel& other);

    void load(const BoardSnapshot& snapshot);
    int kind(int row, int col) const { return grid_[size_t(row)][size_t(col)]->kind; }

    // Every group of two or more, each once, named by its first cell in row-major order.
    std::vector<Group> groups() const;
    // Pops the group at `cell` and settles, with the sinking kinds of `goal` measured as they
    // fall. With `refill` the emptied cells then take random colours from it, as new pieces
    // would (they carry no markers). A cell without a group of two changes nothing.
    PopEffect pop(board::Cell cell, const Goal& goal, engine::Random* refill);

  private:
    void link();
    std::array<Balloon, board::size * board::size> pieces_;
    CellArray<bool> markers_{};
    board::Grid grid_{};
};

// The points of the pop plus a thousand for each unit of progress toward the goal: a needed
// piece popped, a marker collected, a row fallen by a sinking piece (three more for reaching
// the bottom). Points alone decide between taps that do nothing for the goal.
double tap_value(const PopEffect& effect, const Goal& goal);
// The goal after the pop.
Goal after_pop(Goal goal, const PopEffect& effect);

}  // namespace orbelune::lab
