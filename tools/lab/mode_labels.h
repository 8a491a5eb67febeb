// How the lab names the ten modes in its tables, legend and files.
#pragma once

#include <string_view>

#include "progress/navigation.h"

namespace orbelune::lab {

// What the player does, e.g. "score in moves".
std::string_view mode_summary(Mode mode);
// Whether the level is played against the clock (its effort is counted in clock steps).
bool mode_has_clock(Mode mode);
// Every mode, in the order the legend lists them (each objective with moves, then clock).
inline constexpr Mode all_modes[] = {
    Mode::gameplay4,  Mode::gameplay9, Mode::gameplay1, Mode::gameplay11, Mode::gameplay2,
    Mode::gameplay10, Mode::gameplay3, Mode::gameplay8, Mode::gameplay6,  Mode::gameplay7};

}  // namespace orbelune::lab
