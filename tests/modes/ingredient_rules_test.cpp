/*
 * Pins down the pure rules for ingredient pieces, which are kinds 6, 7 and 8: where their icons
 * stand, which cells and refills bring them, and when a level has collected enough. The functions
 * are called with plain numbers and need no scene, so the tables can cover limits that are hard to
 * reach in play.
 */
#include "modes/ingredient_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "board/board_rules.h"

namespace {

using orbelune::ingredients::Asked;
using orbelune::ingredients::icon_point;

TEST(IngredientRules, IconPointsMoveInWhenKindsSixAndSevenAreAskedWithoutEight) {
    struct Case {
        Asked asked;
        engine::Vec2 six, seven, eight;
    };
    // With 8 at exactly 0, each of the other two icons depends on its neighbour: 6 moves to {160,
    // 580} when 7 is asked, and 7 moves to {260, 580} when 6 is asked. So {1, 0, 0} moves only 7,
    // the kind that is not asked.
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
    // The asked counts are ones that shift the icons of 6 and 7, yet these kinds still get {0, 0}.
    for (const int kind : {0, 5, 9, 12, 13})
        EXPECT_EQ(icon_point(kind, {1, 1, 0}), (engine::Vec2{0, 0})) << "kind " << kind;
}

TEST(IngredientRules, ARefillOfFiveOrMoreBringsOneIngredientAtCountMinusFive) {
    using orbelune::ingredients::refill_gets_ingredient;
    // Refills of fewer than five bring none; of 5, 6, 12 and 81 the first, second, eighth and
    // seventy-seventh piece listed, and that one only.
    const std::pair<size_t, std::optional<size_t>> cases[] = {
        {0, std::nullopt}, {1, std::nullopt}, {4, std::nullopt}, {5, 0}, {6, 1}, {12, 7}, {81, 76}};
    // An empty optional equals no index, so refills below five expect false throughout. A count of
    // 0 runs no check.
    for (const auto& [count, index] : cases)
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(refill_gets_ingredient(i, count), index == i) << i << " of " << count;
}

TEST(IngredientRules, TheStartFillUsesTheTopRowsEvenColumns) {
    std::vector<orbelune::board::Cell> cells;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (orbelune::ingredients::start_cell(r, c))
                cells.push_back({r, c});
    // Row 8 is the top row; the order matches the row-by-row scan above.
    const std::vector<orbelune::board::Cell> expected = {{8, 0}, {8, 2}, {8, 4}, {8, 6}, {8, 8}};
    EXPECT_EQ(cells, expected);
}

TEST(IngredientRules, CountersAtOrBelowZeroAreDone) {
    using orbelune::ingredients::all_collected;
    EXPECT_TRUE(all_collected(0, 0, 0));
    EXPECT_TRUE(all_collected(-1, 0, -3));
    EXPECT_FALSE(all_collected(0, 1, 0));
    // Surplus in one counter does not make up for another: the sum is -9, but one piece is still
    // missing.
    EXPECT_FALSE(all_collected(-5, -5, 1));
}

}  // namespace
