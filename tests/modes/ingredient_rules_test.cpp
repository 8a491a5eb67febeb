#include "modes/ingredient_rules.h"

#include <gtest/gtest.h>

namespace {

using orbelune::ingredients::Asked;
using orbelune::ingredients::icon_point;

TEST(IngredientRules, IconPointsMoveInWhenKindsSixAndSevenAreAskedWithoutEight) {
    struct Case {
        Asked asked;
        engine::Vec2 six, seven, eight;
    };
    const Case cases[] = {
        {{0, 1, 0}, {160, 580}, {210, 590}, {285, 560}},  // 7 alone: 6 would sit by it
        {{1, 1, 0}, {160, 580}, {260, 580}, {285, 560}},
        {{1, 0, 0}, {130, 560}, {260, 580}, {285, 560}},
        {{1, 1, 1}, {130, 560}, {210, 590}, {285, 560}},
        {{2, 2, 4}, {130, 560}, {210, 590}, {285, 560}},
        {{1, 1, -1}, {130, 560}, {210, 590}, {285, 560}},  // "not 8" means exactly 0
        {{0, 0, 0}, {130, 560}, {210, 590}, {285, 560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.asked.ingrdt1 << "," << c.asked.ingrdt2 << "," << c.asked.ingrdt3);
        EXPECT_EQ(icon_point(6, c.asked), c.six);
        EXPECT_EQ(icon_point(7, c.asked), c.seven);
        EXPECT_EQ(icon_point(8, c.asked), c.eight);
    }
}

TEST(IngredientRules, AnyOtherKindFliesToTheOrigin) {
    for (const int kind : {0, 5, 9, 12, 13})
        EXPECT_EQ(icon_point(kind, {1, 1, 0}), (engine::Vec2{0, 0})) << "kind " << kind;
}

TEST(IngredientRules, ARefillOfFiveOrMoreBringsOneIngredientAtCountMinusFive) {
    using orbelune::ingredients::refill_gets_ingredient;
    for (const size_t count : {0u, 1u, 4u})
        for (size_t i = 0; i < count; ++i)
            EXPECT_FALSE(refill_gets_ingredient(i, count)) << i << " of " << count;
    for (const size_t count : {5u, 6u, 12u, 81u}) {
        int given = 0;
        for (size_t i = 0; i < count; ++i)
            given += refill_gets_ingredient(i, count);
        EXPECT_EQ(given, 1) << count;
        EXPECT_TRUE(refill_gets_ingredient(count - 5, count)) << count;
    }
}

TEST(IngredientRules, TheStartFillUsesTheTopRowsEvenColumns) {
    int cells = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (orbelune::ingredients::start_cell(r, c)) {
                ++cells;
                EXPECT_EQ(r, 8);
                EXPECT_EQ(c % 2, 0);
            }
    EXPECT_EQ(cells, 5);
}

TEST(IngredientRules, CountersAtOrBelowZeroAreDone) {
    using orbelune::ingredients::all_collected;
    EXPECT_TRUE(all_collected(0, 0, 0));
    EXPECT_TRUE(all_collected(-1, 0, -3));
    EXPECT_FALSE(all_collected(0, 1, 0));
    EXPECT_FALSE(all_collected(-5, -5, 1));
}

}  // namespace
