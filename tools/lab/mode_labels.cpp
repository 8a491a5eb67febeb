/*
 * Maps a mode to a phrase for the player's task and to whether it runs against the clock, both by
 * fixed lists of enumerators.
 */
#include "tools/lab/mode_labels.h"

namespace orbelune::lab {

std::string_view mode_summary(Mode mode) {
    switch (mode) {
        case Mode::gameplay4:
            return "score in moves";
        case Mode::gameplay9:
            return "score against the clock";
        case Mode::gameplay6:
            return "house and dog";
        case Mode::gameplay7:
            return "bombs";
        case Mode::gameplay1:
            return "fruit in moves";
        case Mode::gameplay11:
            return "fruit against the clock";
        case Mode::gameplay2:
            return "ingredients in moves";
        case Mode::gameplay10:
            return "ingredients against the clock";
        case Mode::gameplay3:
            return "colours in moves";
        case Mode::gameplay8:
            return "colours against the clock";
    }
    // Reached only by a value that no case names. The switch has no default, so a compiler can
    // warn when a new mode is left out.
    return "?";
}

bool mode_has_clock(Mode mode) {
    return mode == Mode::gameplay9 || mode == Mode::gameplay11 || mode == Mode::gameplay10 ||
           mode == Mode::gameplay8;
}

}  // namespace orbelune::lab
