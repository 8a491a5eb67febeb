// Seeds of one game, derived from the run's seed, the level and the game's index alone, so a
// game plays the same whichever thread runs it and whatever ran before it.
#pragma once

#include <cstdint>

namespace orbelune::lab {

enum class SeedStream : uint64_t {
    engine = 1,  // the game's own random source (colours of the refills, bombs, blasters)
    policy = 2,  // the lab's choices (random taps, roll-outs)
};

// splitmix64's finaliser: a fast bijective scramble with good avalanche.
constexpr uint64_t mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

constexpr uint64_t game_seed(uint64_t run_seed, int level, int game, SeedStream stream) {
    uint64_t h = mix64(run_seed);
    h = mix64(h ^ uint64_t(uint32_t(level)));
    h = mix64(h ^ uint64_t(uint32_t(game)));
    return mix64(h ^ uint64_t(stream));
}

}  // namespace orbelune::lab
