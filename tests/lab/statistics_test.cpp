// The report's statistics against published and hand-computed values.
#include "tools/lab/statistics.h"

#include <gtest/gtest.h>

namespace orbelune::lab {
namespace {

// Compares wilson_interval, quartiles and mean with known results, including the inputs where a
// plain formula would divide by zero or index an empty list. The functions are independent of each
// other, so each test stands alone.
TEST(WilsonInterval, MatchesPublishedValues) {
    // Newcombe (1998), table I, with the continuity-free score interval; plus the ends.
    struct Case {
        int successes, trials;
        double low, high;
    };
    // The ends matter most: no success must give a low of 0 and all successes a high of 1, while 5
    // of 10 must be symmetric, 0.2366 + 0.7634 = 1.
    const Case cases[] = {
        {81, 263, 0.2553, 0.3662}, {15, 148, 0.0624, 0.1605}, {0, 20, 0.0, 0.1611},
        {1, 29, 0.0061, 0.1718},   {5, 10, 0.2366, 0.7634},   {10, 10, 0.7225, 1.0},
    };
    for (const Case& c : cases) {
        const Interval i = wilson_interval(c.successes, c.trials);
        // The expected values have four decimals, so half a unit of the last one is the tolerance.
        EXPECT_NEAR(i.low, c.low, 5e-5) << c.successes << "/" << c.trials;
        EXPECT_NEAR(i.high, c.high, 5e-5) << c.successes << "/" << c.trials;
    }
}

TEST(WilsonInterval, NoTrialsSaysNothing) {
    const Interval i = wilson_interval(0, 0);
    EXPECT_EQ(i.low, 0.0) << "no games, no knowledge: the whole range";
    EXPECT_EQ(i.high, 1.0) << "no games, no knowledge: the whole range";
}

TEST(Quartiles, InterpolateBetweenOrderStatistics) {
    // Values as numerical libraries give them (linear interpolation, h = (n - 1) p).
    struct Case {
        std::vector<double> values;
        Quartiles expected;
    };
    // For the six values h = 5 * 0.25 = 1.25, so the first quartile is 15 + 0.25 * (36 - 15) =
    // 20.25. The descending case fails unless the values are sorted first.
    const Case cases[] = {
        {{7}, {7, 7, 7}},
        {{1, 2}, {1.25, 1.5, 1.75}},
        {{4, 3, 2, 1}, {1.75, 2.5, 3.25}},
        {{7, 15, 36, 39, 40, 41}, {20.25, 37.5, 39.75}},
        {{6, 7, 15, 36, 39, 40, 41, 42, 43, 47, 49}, {25.5, 40, 42.5}},
        {{5, 5, 5, 100}, {5, 5, 28.75}},
    };
    for (const Case& c : cases) {
        const Quartiles q = quartiles(c.values);
        EXPECT_DOUBLE_EQ(q.q1, c.expected.q1) << "first quartile of " << c.values.size();
        EXPECT_DOUBLE_EQ(q.median, c.expected.median) << "median of " << c.values.size();
        EXPECT_DOUBLE_EQ(q.q3, c.expected.q3) << "third quartile of " << c.values.size();
    }
}

TEST(Quartiles, EmptySampleAndMean) {
    const Quartiles q = quartiles({});
    EXPECT_EQ(q.median, 0.0) << "an empty sample has no spread to show";
    EXPECT_DOUBLE_EQ(mean({1, 2, 3, 10}), 4.0) << "arithmetic mean";
    EXPECT_EQ(mean({}), 0.0) << "mean of nothing";
}

}  // namespace
}  // namespace orbelune::lab
