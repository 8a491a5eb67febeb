// The colour rules on numbers alone: which board colours count, where the copies of a pop fly
// by the counters as they stand, where each colour's icon stands by what the level asks, and
// when every asked colour is done. No pictures and no timing, so both colour modes and their
// tests share them as plain functions.
#pragma once

#include "engine/core/geometry.h"

namespace orbelune::colours {

// The counted colours as board colours: yellow is colour 0, green 3 and red 4.
inline constexpr int yellow = 0;
inline constexpr int green = 3;
inline constexpr int red = 4;

// Pieces still to pop, as the mode's statics hold them: plain signed counts, never clamped.
struct Counters {
    int red = 0;
    int green = 0;
    int yellow = 0;
};

// Where the copies of a pop of `colour` fly, read from the counters after the pop's pieces
// were taken off. A colour not asked for, or already done, sends them off the bottom.
engine::Vec2 fly_target(int colour, const Counters& now);

// Where the icon of an asked colour stands. When red and green are asked without yellow, the
// two icons move closer together.
engine::Vec2 icon_point(int colour, const Counters& asked, engine::Vec2 yellow_at);

// Won once nothing asked is left; a counter below zero is done as well.
constexpr bool all_popped(const Counters& c) {
    return c.red <= 0 && c.green <= 0 && c.yellow <= 0;
}

}  // namespace orbelune::colours
