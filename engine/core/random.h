// The engine's random source: xoshiro256** seeded through splitmix64, with an unbiased
// integer range that gives the same numbers on every compiler and standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x0ddba11u) { reseed(seed); }

    void reseed(uint64_t seed);
    uint64_t next();
    // Uniform integer in [low, high], both ends included. low > high gives low.
    int uniform(int low, int high);
    // Uniform float in [0, 1).
    float uniform01() { return float(next() >> 40) * (1.0f / 16777216.0f); }

  private:
    uint64_t s_[4];
};

}  // namespace engine
