// One game of one level, played like a player would: the app is launched on a headless
// stage, the level's launcher opens its scene, the start panel's button is tapped, and then
// the policy taps cell centres whenever the board takes input. The game stops as soon as its
// result and final score are decided.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/lab/game_record.h"
#include "tools/lab/policies.h"

namespace orbelune::lab {

struct GameSetup {
    int level = 1;
    int game = 0;  // index within the level: with the run's seed, it fixes both random sources
    PolicyKind policy = PolicyKind::greedy;
    uint64_t run_seed = 1;
    std::filesystem::path assets = ORBELUNE_SOURCE_ASSETS;
    // Frames after which a game that is still going is given up as unfinished (ten minutes
    // of play; the longest real games take a few).
    int frame_limit = 60 * 60 * 10;
    LookaheadSettings lookahead;
};

GameRecord play_game(const GameSetup& setup);

}  // namespace orbelune::lab
