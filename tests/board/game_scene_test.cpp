/*
 * Builds a level scene through BoardStage, presses its start button and watches the board appear.
 * Building leaves the head-up labels at zero and puts the level's values on a start panel that
 * slides in. The press fills the labels, drops the panel and schedules one fill of the 9 by 9
 * grid, whose pieces then fly to their cells. Steps are frames at 60 a second, so the step counts
 * below are delays written in frames and their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/board_stage.h"
#include "engine/core/progress_bar.h"
#include "engine/io/key_value_store.h"
#include "progress/progress_record.h"

namespace {

using testing_support::BoardStage;

TEST(GameScene, BuildShowsZerosOnTheHudAndTheTargetOnTheStartPanel) {
    BoardStage s;
    HelloWorld::unlock_level = 11;
    s.open_level(12);
    gameplay4* scene = s.scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->level_target, 4000);
    EXPECT_EQ(scene->level_moves, 40);
    EXPECT_EQ(scene->moves_label->string(), "0");
    // The level's numbers are already in level_target and level_moves here; the labels take them
    // over only after the start press checked at the end of the test.
    EXPECT_EQ(scene->target_label->string(), "0");
    EXPECT_EQ(scene->score_label->string(), "0");
    EXPECT_EQ(scene->progress_bar->percent(), 0);
    ASSERT_NE(scene->start_panel, nullptr);
    EXPECT_EQ(scene->start_panel->position(), (engine::Vec2{0, -1000}));
    EXPECT_EQ(BoardStage::labels_under(*scene->start_panel, "4000").size(), 1u);
    EXPECT_EQ(BoardStage::labels_under(*scene->start_panel, "12").size(), 1u)
        << "the level number, not the index";
    // 18 frames at 60 a second are the 0.3 s of the slide from y = -1000 to 0.
    s.stage->step(18);
    EXPECT_NEAR(scene->start_panel->position().y, 0, 1e-3) << "slid in after 0.3 s";

    s.start();
    EXPECT_EQ(scene->moves_label->string(), "40");
    EXPECT_EQ(scene->target_label->string(), "4000");
}

TEST(GameScene, StartPanelShowsTheStoredStarsOfTheLevel) {
    struct Case {
        int stored;
        std::vector<engine::Vec2> marks;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{130, 450}}},
        {2, {{130, 450}, {240, 480}}},
        {3, {{130, 450}, {240, 480}, {350, 450}}},
    };
    const char* pictures[3] = {"image1/star1.png", "image1/star2.png", "image1/star3.png"};
    for (const Case& c : cases) {
        BoardStage s;
        // Star counts are stored under 100 plus the level index, so level 1, index 0, reads key
        // "100". It has to be set before open_level, because the panel is made while the scene is
        // built.
        s.stage->store().set_int("100", c.stored);
        s.open_level(1);
        engine::Node* panel = s.scene()->start_panel;
        size_t found = 0;
        for (int i = 0; i < 3; ++i)
            for (engine::Sprite* mark : BoardStage::sprites_under(*panel, pictures[i])) {
                ++found;
                // Stops the test before the next line would index past the expected marks: with 1
                // star stored, a star2 picture gives i = 1 while marks has size 1.
                ASSERT_LT(size_t(i), c.marks.size()) << c.stored << " stars";
                EXPECT_EQ(mark->position(), c.marks[size_t(i)]);
                EXPECT_EQ(mark->z_order(), 6000);
            }
        EXPECT_EQ(found, c.marks.size()) << c.stored << " stars";
    }
}

TEST(GameScene, BuildRewritesEveryStarKeyWithoutLoweringOne) {
    BoardStage s;
    engine::KeyValueStore& store = s.stage->store();
    // Index 50 has 3 in the store and 1 in memory, so the 3 must survive. Index 51 has 2 in memory
    // and nothing in the store, so the 2 must be written.
    store.set_int("150", 3);
    HelloWorld::no_of_stars[50] = 1;
    HelloWorld::no_of_stars[51] = 2;
    s.open_level(1);
    EXPECT_EQ(store.get_int("150", -1), 3);
    EXPECT_EQ(store.get_int("151", -1), 2);
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(store.get_int(orbelune::star_key(i), -1), -1) << "level index " << i;
}

TEST(GameScene, StartButtonMakesTheBoardOnceAndThePiecesArriveInDiagonalWaves) {
    BoardStage s;
    s.open_level(1);
    gameplay4* scene = s.scene();
    // Lets the panel finish its 18-frame slide, so the button is at rest when it is tapped.
    s.stage->step(20);
    s.tap_cell(0, 0);
    EXPECT_EQ(scene->touch_listener, nullptr) << "no board before the start button";

    auto* button = dynamic_cast<engine::Button*>(scene->start_panel->get_child_by_name("Button_1"));
    ASSERT_NE(button, nullptr);
    s.tap_node(*button);
    ASSERT_NE(scene->touch_listener, nullptr);
    button->click();   // a second press while the panel leaves
    s.tap_cell(4, 4);  // and a tap before the pieces exist
    EXPECT_EQ(gameplay4::moves, 40);
    s.stage->step(11);
    ASSERT_NE(scene->grid[0][0], nullptr) << "the fill runs 0.2 s after the press";
    EXPECT_EQ(scene->start_panel, nullptr);
    // One fill lays 9 x 9 = 81 background tiles, m1 and m2 together; a fill run twice would leave
    // 162.
    EXPECT_EQ(BoardStage::sprites_under(*scene, "image/m1.png").size() +
                  BoardStage::sprites_under(*scene, "image/m2.png").size(),
              81u)
        << "one start fill, not two";

    const auto at_cell = [&](int r, int c) {
        const engine::Vec2 at = scene->grid[size_t(r)][size_t(c)]->sprite->position();
        const engine::Vec2 centre = orbelune::board::cell_centre(r, c);
        return std::abs(at.x - centre.x) < 0.01f && std::abs(at.y - centre.y) < 0.01f;
    };
    s.stage->step();
    EXPECT_TRUE(at_cell(0, 0)) << "the bottom-left piece is in place at once";
    EXPECT_FALSE(at_cell(8, 8));
    // 1.6 s are 96 frames. The steps since the fill was seen add up to 94 here and to 97 after the
    // next call, so the two checks lie on either side of the arrival.
    s.stage->step(93);
    EXPECT_FALSE(at_cell(8, 8)) << "the top-right piece takes 1.6 s";
    s.stage->step(3);
    EXPECT_TRUE(at_cell(8, 8));
    EXPECT_TRUE(at_cell(4, 3));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const Balloon* piece = scene->grid[size_t(r)][size_t(c)];
            EXPECT_TRUE(orbelune::board::is_colour(piece->kind));
            EXPECT_EQ(piece->row, r);
            EXPECT_EQ(piece->col, c);
            EXPECT_EQ(piece->sprite->z_order(), 2);
        }
    auto tiles = BoardStage::sprites_under(*scene, "image/m1.png");
    // In a 9 by 9 checkerboard the colour of the corner cells covers 41 cells and the other 40, so
    // 41 tiles of m1 put it at row 0, column 0.
    EXPECT_EQ(tiles.size(), 41u) << "the checkerboard starts with m1 at the bottom left";
}

}  // namespace
