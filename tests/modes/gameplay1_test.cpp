/*
 * Checks the fruit mode that is limited by moves: where fruits appear, how pops count them, and
 * how a level is won, failed and replayed. A tap lowers the static fruit_left and moves at once,
 * then copies of the pieces fly to an icon and the label catches up when they land. The level is
 * decided after that, and the panel follows some seconds later, which is why the tests step many
 * frames between a tap and its checks. Tests overwrite the two counters after opening the level
 * and before starting it, so that the opening does not replace their values.
 */
#include "modes/gameplay1.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/label.h"
#include "engine/core/progress_bar.h"
#include "modes/clock_fruit_stage.h"

namespace {

using testing_support::BoardStage;
namespace clock_fruit = testing_support::clock_fruit;
using clock_fruit::ModeStage;
using clock_fruit::Rows;
using clock_fruit::text_at;

constexpr int level = 5;  // 10 fruits in 15 moves, divisor 10
constexpr engine::Color3 blue{0, 0, 255};

// The lone board with row 0 replaced.
Rows with_bottom_row(std::string_view row) {
    Rows rows = clock_fruit::lone_board;
    // Text boards list the top row first, so the last of the nine entries is row 0.
    rows[8] = row;
    return rows;
}

TEST(Gameplay1, StartFillPutsSixteenFruitsOnTheirCellsAndTheCountsFollow) {
    ModeStage<gameplay1> m;
    gameplay1& s = m.open(level);
    const engine::Label* panel_count = clock_fruit::label_at(*s.start_panel, {240, 250});
    ASSERT_NE(panel_count, nullptr);
    EXPECT_EQ(panel_count->string(), "10");
    EXPECT_EQ(panel_count->color(), blue);
    EXPECT_EQ(text_at(*s.start_panel, {300, 570}), "5");
    // The label stays at "0" until the level starts and reads "10" afterwards, while the start
    // panel shows the count from the beginning.
    EXPECT_EQ(s.collect_label->string(), "0");
    EXPECT_EQ(s.target_label, nullptr);

    m.start();
    // These are the cells whose row and column add up to a multiple of 5: one with sum 0, six with
    // sum 5, seven with sum 10 and two with sum 15, which makes 16.
    const std::set<std::pair<int, int>> expected = {{0, 0}, {0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1},
                                                    {5, 0}, {2, 8}, {3, 7}, {4, 6}, {5, 5}, {6, 4},
                                                    {7, 3}, {8, 2}, {7, 8}, {8, 7}};
    std::set<std::pair<int, int>> found;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (clock_fruit::has_fruit(m.piece(r, c))) {
                // A fruit is a marker sprite hung under the sprite of its piece, placed at (24,
                // 24) within it, so it moves with the piece.
                found.insert({r, c});
                auto* marker =
                    dynamic_cast<engine::Sprite*>(m.piece(r, c).sprite->children()[0].get());
                ASSERT_NE(marker, nullptr);
                EXPECT_EQ(marker->texture(), "image/30.png");
                EXPECT_EQ(marker->position(), (engine::Vec2{24, 24}));
            }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(s.collect_label->string(), "10");
    EXPECT_EQ(s.moves_label->string(), "15");
}

TEST(Gameplay1, RefillsOfSixOrMoreHandOutFruitsToTheirFirstPieces) {
    struct Case {
        std::string_view bottom;
        int fruits;  // handed out on (8, 0) onwards
    };
    // In these cases a group hands out its size less five: 5 pieces give none, 6 give one and 9
    // give four.
    const Case cases[] = {{"333330101", 0}, {"333333101", 1}, {"333333333", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        ModeStage<gameplay1> m;
        m.open(level);
        m.start();
        m.paint(with_bottom_row(c.bottom));
        m.tap_cell(0, 0);
        EXPECT_EQ(m.fruits_on_board(), c.fruits);
        // The group lies in row 0, so each popped column gets one new piece at its top, in row 8.
        // The fruits go to the first of them from the left: with 4 fruits, columns 0 to 3 have one
        // and column 4 does not.
        for (int col = 0; col < 9; ++col) {
            const Balloon& top = m.piece(8, col);
            ASSERT_EQ(clock_fruit::has_fruit(top), col < c.fruits) << col;
            if (col < c.fruits) {
                const engine::Node& marker = *top.sprite->children()[0];
                EXPECT_EQ(marker.z_order(), 30);
                EXPECT_EQ(marker.position(), (engine::Vec2{24, 24}));
            }
        }
    }
}

TEST(Gameplay1, EveryFruitOfAGroupCountsAtOnceAndTheLabelFollowsTheMarkers) {
    struct Case {
        int fruit_left;
        std::string_view bottom;  // a group of four with its fruits
        int left;
        bool hidden;
    };
    // Each 'd' is a piece of colour 3 that carries a fruit. Two of them bring 5 down to 3; three
    // bring 3 to 0, and 2 to -1, since the whole group counts even when fewer fruits are asked
    // for.
    const Case cases[] = {
        {5, "dd330101", 3, false}, {3, "ddd30101", 0, true}, {2, "ddd30101", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fruit_left);
        ModeStage<gameplay1> m;
        gameplay1& s = m.open(level);
        // Written before the start, because the label takes its first text from this value and is
        // compared with it below.
        gameplay1::fruit_left = c.fruit_left;
        m.start();
        // The joined string is a temporary that lives until paint returns, and with_bottom_row
        // gets only a view of it, so both calls have to stay in one expression.
        m.paint(with_bottom_row(std::string(c.bottom) + "0"));
        m.tap_cell(0, 0);
        EXPECT_EQ(gameplay1::fruit_left, c.left);
        EXPECT_EQ(gameplay1::moves, 14);
        // The label vanishes in the frame of the tap once nothing is left, although its text
        // changes only when the markers land. That keeps a count of 0 or less from being seen.
        EXPECT_EQ(s.collect_label->opacity(), c.hidden ? 0 : 255);
        EXPECT_EQ(s.collect_label->string(), std::to_string(c.fruit_left)) << "not yet landed";
        EXPECT_FLOAT_EQ(s.progress_bar->percent(), 8) << "80 points at a divisor of 10";
        m.stage().step(3 * 60);
        EXPECT_EQ(s.collect_label->string(), std::to_string(c.left));
        EXPECT_EQ(s.collect_label->opacity(), c.hidden ? 0 : 255);
        EXPECT_EQ(HelloWorld::level_cmplt, !c.hidden) << "won once nothing is left";
    }
}

TEST(Gameplay1, LastMoveWinsWithTheLastFruitAndFailsShowingTheFruitsMissing) {
    for (const int fruit_left : {1, 3}) {
        SCOPED_TRACE(fruit_left);
        const bool won = fruit_left == 1;
        ModeStage<gameplay1> m;
        gameplay1& s = m.open(level);
        gameplay1::fruit_left = fruit_left;
        // The tap uses up this one move, so the level must end after it whether or not fruits are
        // missing.
        gameplay1::moves = 1;
        m.start();
        m.paint(clock_fruit::pair_board);
        m.tap_cell(0, 0);
        m.settle();
        EXPECT_FALSE(HelloWorld::level_cmplt);
        // The bonus is 100 points for each move left, here 100 * 0, so a win and a fail both keep
        // the 20 points of the pair.
        EXPECT_EQ(s.score, 20) << "no move left, no bonus";
        m.stage().step(5 * 60);
        if (won) {
            ASSERT_NE(s.win_panel, nullptr);
            EXPECT_EQ(text_at(*s.win_panel, {300, 327}), "20");
            EXPECT_EQ(s.fail_panel, nullptr);
        } else {
            EXPECT_EQ(s.win_panel, nullptr);
            ASSERT_NE(s.fail_panel, nullptr);
            EXPECT_EQ(s.fail_panel->name(), "Layer2");
            const engine::Label* missing = clock_fruit::label_at(*s.fail_panel, {240, 270});
            ASSERT_NE(missing, nullptr);
            // The pair carries one fruit, so of the 3 asked for 2 are missing.
            EXPECT_EQ(missing->string(), "2");
            EXPECT_EQ(missing->color(), blue);
            EXPECT_EQ(text_at(*s.fail_panel, {300, 600}), "5");
            EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), 1);
        }
        EXPECT_EQ(m.stage().host().count("fullPageAd"), 1);
    }
}

TEST(Gameplay1, MarksOfAOneOrTwoStarWinGrowToHalfSize) {
    struct Case {
        int divisor;  // of the 320 points of a group of eight
        int stars;
        float size;
    };
    // The stars follow from 320 over the divisor: 320 / 3 = 106 gives three, 320 / 4 = 80 two, 320
    // / 5 = 64 one and 320 / 8 = 40 none. The size of the last case is never compared, as there is
    // no mark to measure.
    const Case cases[] = {{3, 3, 1.0f}, {4, 2, 0.5f}, {5, 1, 0.5f}, {8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        ModeStage<gameplay1> m;
        gameplay1& s = m.open(level);
        gameplay1::fruit_left = 1;
        // With no move left after the tap there is no bonus, so the score is exactly the 320
        // points of the group.
        gameplay1::moves = 1;
        HelloWorld::score_divident = c.divisor;
        m.start();
        // Eight pieces of colour 3 with one fruit among them, the last one asked for, so the tap
        // wins the level.
        m.paint(with_bottom_row("d33333330"));
        m.tap_cell(0, 0);
        m.stage().step(6 * 60);
        ASSERT_NE(s.win_panel, nullptr);
        EXPECT_EQ(s.score, 320);
        EXPECT_EQ(HelloWorld::no_of_stars[level - 1], c.stars);
        int marks = 0;
        for (const char* picture : {"image1/star1.png", "image1/star2.png", "image1/star3.png"})
            for (const engine::Sprite* mark : BoardStage::sprites_under(*s.win_panel, picture)) {
                ++marks;
                EXPECT_FLOAT_EQ(mark->scale(), c.size) << picture;
            }
        EXPECT_EQ(marks, c.stars);
    }
}

TEST(Gameplay1, PoppedPiecesSendCopiesToTheIconThatTakeTheirBurstsAway) {
    ModeStage<gameplay1> m;
    gameplay1& s = m.open(level);
    m.start();
    m.paint(with_bottom_row("333010101"));
    m.tap_cell(0, 0);
    const std::vector<engine::Sprite*> copies = m.flying_copies();
    ASSERT_EQ(copies.size(), 3u);
    // One burst for each of the three popped pieces; they have to be counted again during the
    // flight and after it, so the order of these checks matters.
    EXPECT_EQ(m.bursts(), 3);
    m.stage().step(60);
    EXPECT_EQ(m.bursts(), 3) << "a burst lives as long as its copy flies";
    ASSERT_NE(s.fruit_target, nullptr);
    EXPECT_EQ(s.fruit_target->position(), (engine::Vec2{50, 200}));
    // The icon's end point is read as a point of the scene.
    const engine::Vec2 end = m.last_position(copies.back());
    EXPECT_NEAR(end.x, 50, 40);
    EXPECT_NEAR(end.y, 200, 40);
    m.stage().step();
    EXPECT_TRUE(m.flying_copies().empty());
    EXPECT_EQ(m.bursts(), 0);
}

TEST(Gameplay1, ReplayAfterAFailureStartsWithTheLaunchValuesOfBothCounters) {
    ModeStage<gameplay1> m;
    m.open(level);
    // Changed after the level was opened, so a replay that kept the running values would not come
    // back with 15 moves.
    gameplay1::moves = 1;
    m.start();
    m.paint(clock_fruit::pair_board);
    m.tap_cell(0, 0);
    m.settle();
    EXPECT_EQ(gameplay1::fruit_left, 9);
    EXPECT_EQ(gameplay1::moves, 0);
    gameplay1& again = m.replay();
    EXPECT_EQ(gameplay1::fruit_left, 10);
    EXPECT_EQ(gameplay1::moves, 15);
    // The new scene also keeps the launch values in its own fields, apart from the static counters
    // that go down during play.
    EXPECT_EQ(again.level_fruit_left, 10);
    EXPECT_EQ(again.level_moves, 15);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_EQ(again.score, 0);
}

TEST(Gameplay1, BackKeyLeavesWithoutALogLineThroughAOneSecondFade) {
    clock_fruit::expect_quiet_back_key<gameplay1>(level);
}

TEST(Gameplay1, PlayThroughEndsWithAConsistentPanelAndStore) {
    // The first level of the mode and one of its hardest.
    for (const int played : {5, 63}) {
        const orbelune::LevelRow& row = *orbelune::find_level(played);
        for (const uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "level " << played << " seed " << seed);
            ModeStage<gameplay1> m(seed);
            gameplay1& s = m.open(played);
            m.start();
            const clock_fruit::PlayThrough p = clock_fruit::play_level(m, true);
            ASSERT_TRUE(p.ended);
            // Several fruits can fall in the last pop, so a win may take more than were asked for
            // and leave fruit_left below 0.
            const bool won = p.fruits >= row.fruit_left;
            EXPECT_EQ(gameplay1::fruit_left, row.fruit_left - p.fruits);
            EXPECT_EQ(gameplay1::moves, row.moves - p.pops);
            // A win pays 100 points for each move left over: 3 moves left add 300 to the points of
            // the pops. A fail adds nothing.
            EXPECT_EQ(s.score, p.pop_points + (won ? 100 * gameplay1::moves : 0));
            clock_fruit::expect_consistent_end(m, played, won);
            if (!won) {
                EXPECT_EQ(text_at(*s.fail_panel, {240, 270}),
                          std::to_string(gameplay1::fruit_left));
            }
        }
    }
}

}  // namespace
