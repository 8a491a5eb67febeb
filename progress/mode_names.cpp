/*
 * Turns a mode into its name by a plain switch; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "progress/navigation.h"

namespace orbelune {

std::string_view mode_class_name(Mode mode) {
    switch (mode) {
        case Mode::gameplay4:
            return "gameplay4";
        case Mode::gameplay9:
            return "gameplay9";
        case Mode::gameplay6:
            return "gameplay6";
        case Mode::gameplay7:
            return "gameplay7";
        case Mode::gameplay1:
            return "gameplay1";
        case Mode::gameplay11:
            return "gameplay11";
        case Mode::gameplay2:
            return "gameplay2";
        case Mode::gameplay10:
            return "gameplay10";
        case Mode::gameplay3:
            return "gameplay3";
        case Mode::gameplay8:
            return "gameplay8";
    }
    // Reached only by a value that matches none of the cases, such as one cast from an integer.
    return "?";
}

}  // namespace orbelune
