// The hundred levels as one table of data: each row names the level's mode, its star divisor
// and the parameters that its launcher writes into that mode's statics.
#pragma once

#include <array>

#include "progress/navigation.h"

namespace orbelune {

struct LevelRow {
    int level;  // 1..100, as on screen
    Mode mode;
    int divisor;  // HelloWorld::score_divident
    // The mode's parameters, named after its statics; a row sets only its own mode's.
    int target = 0;
    int bomb = 0;
    int bomb_touch = 0;
    int fruit_left = 0;
    int Red = 0;
    int Green = 0;
    int Yellow = 0;
    int moves = 0;
    int ingrdt1 = 0;
    int ingrdt2 = 0;
    int ingrdt3 = 0;
};

// Entry i is level i + 1.
const std::array<LevelRow, 100>& level_catalogue();
// The row of a level 1..100, or null for any other number.
const LevelRow* find_level(int level);

}  // namespace orbelune
