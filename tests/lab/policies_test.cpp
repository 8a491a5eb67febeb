// The lab's board model and its players: groups as the game's flood fill finds them, what a
// pop does for the goal, and each policy's choice on boards built to tell them apart.
#include "tools/lab/policies.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace orbelune::lab {
namespace {

struct Paint {
    int row, col, kind;
    bool marker = false;
};

// A checkerboard of colours 1 and 2, which holds no group at all, with a few cells painted
// over in other kinds: the painted cells alone make the groups.
BoardSnapshot board_of(std::initializer_list<Paint> paint) {
    BoardSnapshot s;
    for (size_t r = 0; r < 9; ++r)
        for (size_t c = 0; c < 9; ++c)
            s.kinds[r][c] = 1 + int(r + c) % 2;
    for (const Paint& p : paint) {
        s.kinds[size_t(p.row)][size_t(p.col)] = p.kind;
        s.markers[size_t(p.row)][size_t(p.col)] = p.marker;
    }
    return s;
}

TEST(BoardModel, GroupsAreFoundOnceEachAcrossEdgesOnly) {
    BoardModel model;
    model.load(board_of({{0, 0, 3},
                         {1, 0, 3},
                         {1, 1, 3},
                         {0, 2, 3},
                         {0, 1, 0},  // 3s and a 0
                         {4, 4, 4},
                         {5, 5, 4},
                         {5, 4, 6}}));  // 4s touching by a corner only
    const std::vector<Group> groups = model.groups();
    ASSERT_EQ(groups.size(), 1u) << "lone pieces, corner neighbours and mode pieces make none";
    EXPECT_EQ(groups[0].cell, (board::Cell{0, 0})) << "named by its first cell, row 0 first";
    EXPECT_EQ(groups[0].size, 3) << "(0,0), (1,0), (1,1); (0,2) touches none of them";
    EXPECT_EQ(groups[0].colour, 3) << "colour of the group";
    EXPECT_TRUE(BoardModel().groups().empty()) << "an all-empty board has no group";
}

TEST(BoardModel, PopMeasuresPointsMarkersAndSinking) {
    // An ingredient (kind 7) stands on two 4s; two marked 0s lie beside them.
    const BoardSnapshot s =
        board_of({{2, 0, 7}, {1, 0, 4}, {0, 0, 4}, {0, 1, 0, true}, {0, 2, 0, true}});
    Goal goal;
    goal.sinking[7] = true;
    goal.markers_needed = 5;
    BoardModel model;
    model.load(s);
    const PopEffect sink = BoardModel(model).pop({0, 0}, goal, nullptr);
    EXPECT_EQ(sink.size, 2) << "the two 4s";
    EXPECT_EQ(sink.points, 20) << "5 n squared";
    EXPECT_EQ(sink.descent, 2) << "the ingredient falls two rows";
    EXPECT_EQ(sink.landed, 1) << "into the bottom row";
    EXPECT_DOUBLE_EQ(tap_value(sink, goal), 20 + 1000 * (2 + 3)) << "two rows and a landing";

    const PopEffect fruit = BoardModel(model).pop({0, 1}, goal, nullptr);
    EXPECT_EQ(fruit.markers, 2) << "both marked pieces are popped";
    EXPECT_EQ(after_pop(goal, fruit).markers_needed, 3) << "two fewer fruit wanted";

    engine::Random random(5);
    BoardModel refilled(model);
    refilled.pop({0, 0}, goal, &random);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            ASSERT_NE(refilled.kind(r, c), board::empty_kind) << "refill leaves no empty cell";
    EXPECT_EQ(refilled.kind(0, 0), 7) << "the ingredient now stands in the bottom row";

    const PopEffect lone = BoardModel(model).pop({8, 8}, goal, nullptr);
    EXPECT_EQ(lone.size, 0) << "a lone piece pops nothing";
}

TEST(Policies, EachPicksItsOwnKindOfTap) {
    // Four 3s at the bottom left; three 4s (red) at the top right.
    const BoardSnapshot s =
        board_of({{0, 0, 3}, {0, 1, 3}, {1, 0, 3}, {1, 1, 3}, {8, 6, 4}, {8, 7, 4}, {8, 8, 4}});
    engine::Random random(1);
    EXPECT_EQ(choose_tap(PolicyKind::greedy, s, {}, random), (board::Cell{0, 0}))
        << "greedy takes the largest group";
    EXPECT_EQ(choose_tap(PolicyKind::score, s, {}, random), (board::Cell{0, 0}))
        << "with points alone the best tap is the largest group";
    Goal red;
    red.colours_needed[4] = 10;
    EXPECT_EQ(choose_tap(PolicyKind::score, s, red, random), (board::Cell{8, 6}))
        << "a level that wants red pieces makes the red group worth more";
    EXPECT_EQ(choose_tap(PolicyKind::lookahead, s, red, random), (board::Cell{8, 6}))
        << "the look-ahead agrees when nothing later changes the picture";

    std::set<std::pair<int, int>> picked;
    for (int i = 0; i < 50; ++i) {
        const auto cell = choose_tap(PolicyKind::random, s, {}, random);
        ASSERT_TRUE(cell) << "a board with groups always gives a tap";
        picked.insert({cell->row, cell->col});
    }
    EXPECT_EQ(picked, (std::set<std::pair<int, int>>{{0, 0}, {8, 6}}))
        << "random taps only groups, and sooner or later each of them";
}

TEST(Policies, SameSeedSameChoicesAndNoGroupNoTap) {
    BoardSnapshot s;
    engine::Random setup(3);
    for (auto& row : s.kinds)
        for (int& k : row)
            k = setup.uniform(0, 4);
    for (PolicyKind p : {PolicyKind::random, PolicyKind::lookahead}) {
        engine::Random a(77), b(77);
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(choose_tap(p, s, {}, a), choose_tap(p, s, {}, b)) << policy_name(p);
    }
    engine::Random random(1);
    for (PolicyKind p :
         {PolicyKind::random, PolicyKind::greedy, PolicyKind::score, PolicyKind::lookahead})
        EXPECT_FALSE(choose_tap(p, board_of({}), {}, random))
            << policy_name(p) << " tapped a board without a group";
}

}  // namespace
}  // namespace orbelune::lab
