/*
 * Holds the fixed table of the hundred levels and gives read access to it, either whole or one
 * level at a time. A row names the level's mode and score divisor and sets the goals and limits
 * that mode uses; set_mode_parameters later copies just those into the mode's statics. The rows
 * are built at compile time and never change, so the references and pointers handed out stay good
 * for the whole run. Lookup goes straight to a position instead of searching, which works only
 * while the rows stand in level order, and a compile-time check enforces that.
 */
#include "progress/level_catalogue.h"

namespace orbelune {

namespace {

// clang-format off
constexpr std::array<LevelRow, 100> rows{{
    {.level = 1, .mode = Mode::gameplay4, .divisor = 20, .target = 3000, .moves = 40},
    {.level = 2, .mode = Mode::gameplay9, .divisor = 20, .target = 2000},
    {.level = 3, .mode = Mode::gameplay2, .divisor = 20, .moves = 20, .ingrdt1 = 0, .ingrdt2 = 1, .ingrdt3 = 0},
    {.level = 4, .mode = Mode::gameplay3, .divisor = 20, .Red = 0, .Green = 25, .Yellow = 0, .moves = 20},
    {.level = 5, .mode = Mode::gameplay1, .divisor = 10, .fruit_left = 10, .moves = 15},
    {.level = 6, .mode = Mode::gameplay6, .divisor = 20, .moves = 30},
    {.level = 7, .mode = Mode::gameplay7, .divisor = 20, .bomb = 2, .bomb_touch = 30, .moves = 30},
    {.level = 8, .mode = Mode::gameplay9, .divisor = 20, .target = 2500},
    {.level = 9, .mode = Mode::gameplay8, .divisor = 20, .Red = 0, .Green = 30, .Yellow = 0, .moves = 50},
    {.level = 10, .mode = Mode::gameplay10, .divisor = 20, .moves = 40, .ingrdt1 = 0, .ingrdt2 = 1, .ingrdt3 = 0},
    {.level = 11, .mode = Mode::gameplay11, .divisor = 10, .fruit_left = 10},
    {.level = 12, .mode = Mode::gameplay4, .divisor = 20, .target = 4000, .moves = 40},
    {.level = 13, .mode = Mode::gameplay9, .divisor = 20, .target = 3000},
    {.level = 14, .mode = Mode::gameplay2, .divisor = 20, .moves = 20, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 0},
    {.level = 15, .mode = Mode::gameplay3, .divisor = 20, .Red = 20, .Green = 20, .Yellow = 0, .moves = 20},
    {.level = 16, .mode = Mode::gameplay1, .divisor = 10, .fruit_left = 14, .moves = 15},
    {.level = 17, .mode = Mode::gameplay6, .divisor = 20, .moves = 25},
    {.level = 18, .mode = Mode::gameplay7, .divisor = 20, .bomb = 3, .bomb_touch = 35, .moves = 35},
    {.level = 19, .mode = Mode::gameplay3, .divisor = 20, .Red = 25, .Green = 25, .Yellow = 0, .moves = 20},
    {.level = 20, .mode = Mode::gameplay8, .divisor = 20, .Red = 20, .Green = 25, .Yellow = 0, .moves = 50},
    {.level = 21, .mode = Mode::gameplay10, .divisor = 20, .moves = 40, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 0},
    {.level = 22, .mode = Mode::gameplay11, .divisor = 20, .fruit_left = 15},
    {.level = 23, .mode = Mode::gameplay4, .divisor = 25, .target = 4500, .moves = 40},
    {.level = 24, .mode = Mode::gameplay9, .divisor = 20, .target = 3250},
    {.level = 25, .mode = Mode::gameplay2, .divisor = 20, .moves = 20, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 1},
    {.level = 26, .mode = Mode::gameplay3, .divisor = 20, .Red = 20, .Green = 20, .Yellow = 20, .moves = 20},
    {.level = 27, .mode = Mode::gameplay1, .divisor = 20, .fruit_left = 17, .moves = 15},
    {.level = 28, .mode = Mode::gameplay6, .divisor = 20, .moves = 20},
    {.level = 29, .mode = Mode::gameplay7, .divisor = 20, .bomb = 4, .bomb_touch = 35, .moves = 35},
    {.level = 30, .mode = Mode::gameplay2, .divisor = 20, .moves = 25, .ingrdt1 = 2, .ingrdt2 = 1, .ingrdt3 = 1},
    {.level = 31, .mode = Mode::gameplay8, .divisor = 20, .Red = 25, .Green = 25, .Yellow = 25, .moves = 40},
    {.level = 32, .mode = Mode::gameplay10, .divisor = 20, .moves = 40, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 1},
    {.level = 33, .mode = Mode::gameplay11, .divisor = 20, .fruit_left = 15},
    {.level = 34, .mode = Mode::gameplay4, .divisor = 25, .target = 5000, .moves = 40},
    {.level = 35, .mode = Mode::gameplay9, .divisor = 20, .target = 3500},
    {.level = 36, .mode = Mode::gameplay2, .divisor = 20, .moves = 25, .ingrdt1 = 1, .ingrdt2 = 2, .ingrdt3 = 1},
    {.level = 37, .mode = Mode::gameplay3, .divisor = 20, .Red = 30, .Green = 30, .Yellow = 25, .moves = 40},
    {.level = 38, .mode = Mode::gameplay1, .divisor = 20, .fruit_left = 20, .moves = 20},
    {.level = 39, .mode = Mode::gameplay6, .divisor = 25, .moves = 15},
    {.level = 40, .mode = Mode::gameplay7, .divisor = 20, .bomb = 5, .bomb_touch = 40, .moves = 40},
    {.level = 41, .mode = Mode::gameplay9, .divisor = 30, .target = 3800},
    {.level = 42, .mode = Mode::gameplay8, .divisor = 30, .Red = 30, .Green = 30, .Yellow = 30, .moves = 40},
    {.level = 43, .mode = Mode::gameplay10, .divisor = 30, .moves = 40, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 2},
    {.level = 44, .mode = Mode::gameplay11, .divisor = 30, .fruit_left = 20},
    {.level = 45, .mode = Mode::gameplay4, .divisor = 35, .target = 5500, .moves = 40},
    {.level = 46, .mode = Mode::gameplay9, .divisor = 30, .target = 4000},
    {.level = 47, .mode = Mode::gameplay2, .divisor = 25, .moves = 30, .ingrdt1 = 1, .ingrdt2 = 2, .ingrdt3 = 2},
    {.level = 48, .mode = Mode::gameplay3, .divisor = 30, .Red = 30, .Green = 30, .Yellow = 35, .moves = 40},
    {.level = 49, .mode = Mode::gameplay1, .divisor = 30, .fruit_left = 23, .moves = 20},
    {.level = 50, .mode = Mode::gameplay6, .divisor = 25, .moves = 15},
    {.level = 51, .mode = Mode::gameplay7, .divisor = 30, .bomb = 5, .bomb_touch = 35, .moves = 35},
    {.level = 52, .mode = Mode::gameplay4, .divisor = 25, .target = 5500, .moves = 35},
    {.level = 53, .mode = Mode::gameplay8, .divisor = 30, .Red = 40, .Green = 40, .Yellow = 30, .moves = 40},
    {.level = 54, .mode = Mode::gameplay10, .divisor = 30, .moves = 40, .ingrdt1 = 2, .ingrdt2 = 1, .ingrdt3 = 2},
    {.level = 55, .mode = Mode::gameplay11, .divisor = 25, .fruit_left = 23},
    {.level = 56, .mode = Mode::gameplay4, .divisor = 25, .target = 6000, .moves = 40},
    {.level = 57, .mode = Mode::gameplay9, .divisor = 30, .target = 4000},
    {.level = 58, .mode = Mode::gameplay2, .divisor = 30, .moves = 20, .ingrdt1 = 2, .ingrdt2 = 2, .ingrdt3 = 2},
    {.level = 59, .mode = Mode::gameplay3, .divisor = 35, .Red = 30, .Green = 25, .Yellow = 40, .moves = 30},
    {.level = 60, .mode = Mode::gameplay1, .divisor = 35, .fruit_left = 25, .moves = 20},
    {.level = 61, .mode = Mode::gameplay6, .divisor = 35, .moves = 15},
    {.level = 62, .mode = Mode::gameplay7, .divisor = 35, .bomb = 5, .bomb_touch = 35, .moves = 35},
    {.level = 63, .mode = Mode::gameplay1, .divisor = 35, .fruit_left = 30, .moves = 22},
    {.level = 64, .mode = Mode::gameplay8, .divisor = 35, .Red = 40, .Green = 30, .Yellow = 40, .moves = 40},
    {.level = 65, .mode = Mode::gameplay10, .divisor = 25, .moves = 40, .ingrdt1 = 2, .ingrdt2 = 3, .ingrdt3 = 2},
    {.level = 66, .mode = Mode::gameplay11, .divisor = 25, .fruit_left = 25},
    {.level = 67, .mode = Mode::gameplay4, .divisor = 25, .target = 6500, .moves = 40},
    {.level = 68, .mode = Mode::gameplay9, .divisor = 20, .target = 4500},
    {.level = 69, .mode = Mode::gameplay2, .divisor = 20, .moves = 20, .ingrdt1 = 2, .ingrdt2 = 2, .ingrdt3 = 4},
    {.level = 70, .mode = Mode::gameplay3, .divisor = 20, .Red = 40, .Green = 20, .Yellow = 50, .moves = 40},
    {.level = 71, .mode = Mode::gameplay1, .divisor = 10, .fruit_left = 15, .moves = 10},
    {.level = 72, .mode = Mode::gameplay6, .divisor = 20, .moves = 15},
    {.level = 73, .mode = Mode::gameplay7, .divisor = 30, .bomb = 3, .bomb_touch = 25, .moves = 25},
    {.level = 74, .mode = Mode::gameplay3, .divisor = 30, .Red = 40, .Green = 25, .Yellow = 50, .moves = 40},
    {.level = 75, .mode = Mode::gameplay8, .divisor = 20, .Red = 20, .Green = 25, .Yellow = 60, .moves = 50},
    {.level = 76, .mode = Mode::gameplay10, .divisor = 30, .moves = 20, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 1},
    {.level = 77, .mode = Mode::gameplay11, .divisor = 20, .fruit_left = 25},
    {.level = 78, .mode = Mode::gameplay4, .divisor = 35, .target = 7000, .moves = 40},
    {.level = 79, .mode = Mode::gameplay9, .divisor = 20, .target = 4250},
    {.level = 80, .mode = Mode::gameplay2, .divisor = 20, .moves = 18, .ingrdt1 = 1, .ingrdt2 = 1, .ingrdt3 = 1},
    {.level = 81, .mode = Mode::gameplay3, .divisor = 30, .Red = 20, .Green = 20, .Yellow = 20, .moves = 15},
    {.level = 82, .mode = Mode::gameplay1, .divisor = 20, .fruit_left = 18, .moves = 12},
    {.level = 83, .mode = Mode::gameplay6, .divisor = 20, .moves = 12},
    {.level = 84, .mode = Mode::gameplay7, .divisor = 20, .bomb = 5, .bomb_touch = 35, .moves = 35},
    {.level = 85, .mode = Mode::gameplay3, .divisor = 30, .Red = 50, .Green = 30, .Yellow = 40, .moves = 45},
    {.level = 86, .mode = Mode::gameplay8, .divisor = 25, .Red = 25, .Green = 25, .Yellow = 25, .moves = 25},
    {.level = 87, .mode = Mode::gameplay10, .divisor = 20, .moves = 25, .ingrdt1 = 3, .ingrdt2 = 3, .ingrdt3 = 3},
    {.level = 88, .mode = Mode::gameplay11, .divisor = 20, .fruit_left = 28},
    {.level = 89, .mode = Mode::gameplay4, .divisor = 25, .target = 7500, .moves = 40},
    {.level = 90, .mode = Mode::gameplay9, .divisor = 20, .target = 5000},
    {.level = 91, .mode = Mode::gameplay2, .divisor = 35, .moves = 25, .ingrdt1 = 2, .ingrdt2 = 2, .ingrdt3 = 1},
    {.level = 92, .mode = Mode::gameplay3, .divisor = 20, .Red = 30, .Green = 30, .Yellow = 75, .moves = 40},
    {.level = 93, .mode = Mode::gameplay1, .divisor = 20, .fruit_left = 20, .moves = 15},
    {.level = 94, .mode = Mode::gameplay6, .divisor = 25, .moves = 15},
    {.level = 95, .mode = Mode::gameplay7, .divisor = 25, .bomb = 5, .bomb_touch = 35, .moves = 35},
    {.level = 96, .mode = Mode::gameplay3, .divisor = 20, .Red = 50, .Green = 40, .Yellow = 50, .moves = 50},
    {.level = 97, .mode = Mode::gameplay8, .divisor = 20, .Red = 70, .Green = 30, .Yellow = 30, .moves = 40},
    {.level = 98, .mode = Mode::gameplay10, .divisor = 35, .moves = 40, .ingrdt1 = 3, .ingrdt2 = 3, .ingrdt3 = 3},
    {.level = 99, .mode = Mode::gameplay11, .divisor = 20, .fruit_left = 22},
    {.level = 100, .mode = Mode::gameplay3, .divisor = 35, .Red = 50, .Green = 50, .Yellow = 50, .moves = 40},
}};
// clang-format on

constexpr bool rows_in_order() {
    // Compares each row's written level number with its position, so index 6 must say level 7. Any
    // slip in the order shows up: with the rows of levels 41 and 42 swapped, index 40 holds 42
    // instead of 41 and the check fails there. With the row of level 50 deleted, index 49 holds 51
    // and fails too. Extra rows never get this far, since the array's fixed size of 100 already
    // refuses them. The cast keeps the comparison between signed numbers.
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[i].level != i + 1)
            return false;
    // Reached only when all the rows match. This vouches for the numbering and nothing else: the
    // mode, the divisor and the goals are not looked at. Whoever edits a row must fill in the
    // fields that set_mode_parameters reads for its mode, for example target and moves for
    // gameplay4 but target alone for gameplay9. Fields left out take the defaults of LevelRow, and
    // those given must follow the order in which LevelRow declares them, as designated
    // initialisers require.
    return true;
}
// Evaluated by the compiler, so a misplaced row stops the build and costs nothing at run time. It
// is what lets find_level use level - 1 as the index; without it, a row in the wrong place would
// quietly start one level with another level's mode and goals.
static_assert(rows_in_order(), "row i must describe level i + 1");

}  // namespace

// Returns the table itself by reference, not a copy, and it is const, so callers can read it but
// not alter a level. Positions count from zero here: entry 0 is level 1 and entry 99 is level 100.
// Since the data is constant, several threads may read it at once without locking, which suits
// games running side by side on their own threads.
const std::array<LevelRow, 100>& level_catalogue() {
    return rows;
}

// Takes the level number as players count it, from 1, unlike the zero-based index that the level
// select screen uses for its buttons and stars; the button at index 9 belongs to find_level(10).
// The result points into the table, so the caller must not free it. Null means that there is no
// such level, and callers have to test for it before reading the row.
const LevelRow* find_level(int level) {
    // Accepts 1 to 100 and turns away everything else, including zero and negative numbers. The
    // test has to come before the subtraction below: level 0 would otherwise become index -1, and
    // level 101 would become index 100, one past the last row. The upper bound comes from the
    // table's size, and the cast keeps both sides of the comparison signed.
    if (level < 1 || level > int(rows.size()))
        return nullptr;
    // Level 7 gives rows[6], the gameplay7 row with bomb 2, bomb_touch 30 and 30 moves. The cost
    // is the same for every level, as nothing is searched.
    return &rows[level - 1];
}

}  // namespace orbelune
