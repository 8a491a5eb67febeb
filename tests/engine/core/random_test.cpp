#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(Random, SameSeedSameNumbersAndKnownFirstValues) {
    engine::Random a(42), b(42), c(43);
    std::array<int, 8> first{};
    for (int& v : first)
        v = a.uniform(0, 4);
    for (int v : first)
        EXPECT_EQ(v, b.uniform(0, 4));
    // Pinned so that a change of generator (which would change every seeded game) is noticed.
    engine::Random pinned(1);
    EXPECT_EQ(pinned.next(), 0xb3f2af6d0fc710c5ull);
    bool differs = false;
    for (int i = 0; i < 8; ++i)
        differs |= c.uniform(0, 4) != first[size_t(i)];
    EXPECT_TRUE(differs);
}

TEST(Random, UniformStaysInRangeAndCoversIt) {
    engine::Random r(7);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i) {
        const int v = r.uniform(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        ++counts[size_t(v)];
    }
    for (int n : counts)
        EXPECT_NEAR(n, 10000, 400);
    EXPECT_EQ(r.uniform(3, 3), 3);
    EXPECT_EQ(r.uniform(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = r.uniform(INT32_MIN, INT32_MAX);
        (void)v;  // the full range must not overflow (UBSan watches)
    }
}

}  // namespace
