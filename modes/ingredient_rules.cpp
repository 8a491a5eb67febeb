/*
 * Picks a fixed screen point for a kind, using the counts asked at the start so that the point
 * stays put while pieces are collected.
 */
#include "modes/ingredient_rules.h"

namespace orbelune::ingredients {

engine::Vec2 icon_point(int kind, Asked asked) {
    // Counts of 3, 2 and 0 put kind 6 at 160, 580; counts of 3, 0 and 0 leave it at 130, 560.
    const bool pair_only = asked.ingrdt3 == 0;
    switch (kind) {
        case 6:
            return asked.ingrdt2 > 0 && pair_only ? engine::Vec2{160, 580} : engine::Vec2{130, 560};
        case 7:
            return asked.ingrdt1 > 0 && pair_only ? engine::Vec2{260, 580} : engine::Vec2{210, 590};
        case 8:
            return {285, 560};
        default:
            return {0, 0};
    }
}

}  // namespace orbelune::ingredients
