// The ingredient rules on numbers alone: where ingredients enter the board, where each kind's
// icon stands (the end of its pieces' flight too), and when every asked kind is in. No pictures
// and no timing, so the two ingredient modes and their tests share them as plain functions.
#pragma once

#include <cstddef>

#include "engine/core/geometry.h"

namespace orbelune::ingredients {

inline constexpr int first_kind = 6;  // kinds 6, 7 and 8 count for ingrdt1, ingrdt2, ingrdt3
inline constexpr int last_kind = 8;
inline constexpr int kind_count = last_kind - first_kind + 1;

// The counts a level asks for, as the scene copied them when it was built.
struct Asked {
    int ingrdt1 = 0;
    int ingrdt2 = 0;
    int ingrdt3 = 0;
};

constexpr bool is_ingredient(int kind) {
    return kind >= first_kind && kind <= last_kind;
}

// The start fill puts an ingredient in every even column of the top row: five of them.
constexpr bool start_cell(int row, int col) {
    return row == 8 && col % 2 == 0;
}

// A refill of five pieces or more gives exactly one ingredient, to the piece at count - 5.
constexpr bool refill_gets_ingredient(size_t index, size_t count) {
    return count >= 5 && index == count - 5;
}

// Where the icon of `kind` stands; collected pieces of that kind fly there. When a level asks
// for kinds 6 and 7 but not 8, their two icons move closer to the middle. Any other kind (a
// line blaster swept up in the celebration) flies to the origin.
engine::Vec2 icon_point(int kind, Asked asked);

// The level is won once no asked kind is missing; counters below 0 count as done.
constexpr bool all_collected(int ingrdt1, int ingrdt2, int ingrdt3) {
    return ingrdt1 <= 0 && ingrdt2 <= 0 && ingrdt3 <= 0;
}

}  // namespace orbelune::ingredients
