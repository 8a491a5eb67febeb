/*
 * Expands a seed into four state words and steps them to produce 64-bit values, which uniform maps
 * onto an integer range. The same seed and calls repeat the same sequence.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
    for (auto& word : s_)
        word = splitmix64(seed);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::uniform(int low, int high) {
    if (high <= low)
        return low;
    // Widening first avoids int overflow: INT_MIN to INT_MAX gives 2^32.
    const uint64_t range = uint64_t(int64_t(high) - int64_t(low)) + 1;
    // Rejection sampling on the top bits: no modulo bias, integer-only, portable.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    uint64_t value;
    // The limit is a multiple of range; for range 6 the top four values are drawn again.
    do {
        value = next();
    } while (value >= limit);
    return int(int64_t(low) + int64_t(value % range));
}

}  // namespace engine
