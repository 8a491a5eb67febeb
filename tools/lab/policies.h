// The lab's players: given the board as the game shows it and what the level still wants,
// each picks the cell to tap next, or nothing when no group of two or more is left. Their
// randomness comes only from the generator they are handed.
#pragma once

#include <optional>

#include "tools/lab/board_model.h"
#include "tools/lab/policy_kind.h"

namespace orbelune::lab {

// How hard the look-ahead thinks: the best few candidates by their own value, each played on
// by a few roll-outs of random refills and best-value taps.
struct LookaheadSettings {
    int candidates = 8;
    int rollouts = 4;
    int depth = 3;          // taps after the candidate in each roll-out
    double discount = 0.8;  // weight of each later tap relative to the one before
};

std::optional<board::Cell> choose_tap(PolicyKind policy, const BoardSnapshot& board,
                                      const Goal& goal, engine::Random& random,
                                      const LookaheadSettings& lookahead = {});

}  // namespace orbelune::lab
