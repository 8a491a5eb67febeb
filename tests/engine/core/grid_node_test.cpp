/*
 * Checks how a waves action ripples the mesh of a GridNode. The tests start the action, step the
 * engine at 60 frames a second and compare vertex(), a corner as it is now, with rest_vertex(),
 * the same corner when flat. progress() is the clock of a run: at 1.5 s a run it grows by 1/90 a
 * frame. The mesh is flat before an effect and after a single run, but keeps its shape when the
 * actions are stopped midway.
 */
#include "engine/core/grid_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// The icon grid of the colour modes: 1.5 s runs over 3 x 3 cells, two waves of 5 units.
const Waves icon_waves{1.5f, {3, 3}, 2, 5, true, true};

// Built in this order because the scene comes from the engine and the grid is owned by the scene.
struct GridNodeTest : ::testing::Test {
    TestEngine t;
    Scene* scene = t.run_scene();
    GridNode* grid = scene->add(GridNode::create(*t));
};

// The 5 and the second 2 repeat the amplitude and wave count of icon_waves and must change with
// them. The phase shifts by 0.01 radians per unit of distance: at progress 0.2 a distance of 0
// gives 5 * sin(2.51), about 2.9, and a distance of 160 gives 5 * sin(2.51 + 1.6), about -4.1.
float expected_sine(float progress, float phase_from) {
    return 5 * std::sin(2 * std::numbers::pi_v<float> * 2 * progress + phase_from * 0.01f);
}

TEST_F(GridNodeTest, BeforeAnyEffectItIsAPlainNodeOverTheDesignArea) {
    EXPECT_EQ(grid->kind(), NodeKind::grid);
    EXPECT_EQ(grid->content_size(), t->design_size());
    EXPECT_FALSE(grid->running());
    Node* icon = grid->add(Node::create(*t), 20);
    EXPECT_EQ(grid->child_count(), 1u);
    EXPECT_EQ(icon->parent(), grid);
    // Corners can be asked for before an effect has run, and then lie at rest.
    EXPECT_EQ(grid->vertex(1, 1), grid->rest_vertex(1, 1));
    EXPECT_EQ(grid->offset_at({200, 300}), (Vec2{0, 0}));
}

TEST_F(GridNodeTest, RepeatedWavesKeepRunningAndTheirClockGoesRoundEachRun) {
    grid->run_action(repeat_forever(waves(icon_waves)));
    EXPECT_TRUE(grid->running()) << "running from the frame it is started";
    EXPECT_EQ(grid->waves().grid, (GridSize{3, 3}));
    EXPECT_FLOAT_EQ(grid->waves().duration, 1.5f);
    EXPECT_EQ(grid->waves().waves, 2);
    EXPECT_FLOAT_EQ(grid->waves().amplitude, 5);
    EXPECT_TRUE(grid->waves().horizontal && grid->waves().vertical);

    struct Case {
        int frames;  // stepped so far
        float progress;
    };
    int stepped = 0;
    // The frame counts are totals, so each pass steps only the difference: 45, 44, 1, 45 and 765.
    // Frame 90 is the end of a run and already reads 0, not 1; frame 900 is the end of the tenth
    // run.
    for (const Case c : {Case{45, 0.5f}, {89, 89 / 90.0f}, {90, 0}, {135, 0.5f}, {900, 0}}) {
        t.step(c.frames - stepped);
        stepped = c.frames;
        SCOPED_TRACE(c.frames);
        EXPECT_TRUE(grid->running());
        EXPECT_NEAR(grid->progress(), c.progress, 1e-3);
    }
}

TEST_F(GridNodeTest, CornersSwingByTheSineOfTheirPlaceAcrossTheRestingMesh) {
    grid->run_action(repeat_forever(waves(icon_waves)));
    t.step(18);  // 0.2 of a run
    const float p = grid->progress();
    ASSERT_NEAR(p, 0.2f, 1e-3);
    struct Case {
        int i, j;
        Vec2 rest;
    };
    // Three cells have four corners a side, so indices go from 0 to 3. Over the 480 x 800 design
    // area a corner rests at (160 * i, 800 / 3 * j).
    for (const Case c : {Case{0, 0, {0, 0}},
                         {1, 0, {160, 0}},
                         {3, 1, {480, 800.0f / 3}},
                         {2, 2, {320, 1600.0f / 3}},
                         {3, 3, {480, 800}}}) {
        SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
        EXPECT_NEAR(grid->rest_vertex(c.i, c.j).x, c.rest.x, 1e-3);
        EXPECT_NEAR(grid->rest_vertex(c.i, c.j).y, c.rest.y, 1e-3);
        const Vec2 moved = grid->vertex(c.i, c.j) - c.rest;
        // Across by the row's height, up and down by the column's place.
        EXPECT_NEAR(moved.x, expected_sine(p, c.rest.y), 1e-3);
        EXPECT_NEAR(moved.y, expected_sine(p, c.rest.x), 1e-3);
        EXPECT_LE(std::abs(moved.x), 5);
        EXPECT_LE(std::abs(moved.y), 5);
    }
}

TEST_F(GridNodeTest, AWaveOneWayOnlyLeavesTheOtherAxisAlone) {
    for (const bool horizontal : {true, false}) {
        Waves w = icon_waves;
        w.horizontal = horizontal;
        w.vertical = !horizontal;
        // The first pass stops after 10 of its 90 frames, so its action would otherwise still be
        // running beside the second one.
        grid->stop_all_actions();
        grid->run_action(waves(w));
        t.step(10);
        // At frame 10 neither sine is close to zero, about 2.2 units across and 0.7 up, so an axis
        // that has not moved must be one that was switched off.
        const Vec2 moved = grid->vertex(1, 2) - grid->rest_vertex(1, 2);
        EXPECT_EQ(moved.x != 0, horizontal);
        EXPECT_EQ(moved.y != 0, !horizontal);
    }
}

TEST_F(GridNodeTest, ASingleRunEndsFlatAndStoppingTheActionsFreezesTheRipple) {
    grid->run_action(waves(icon_waves));
    t.step(89);
    EXPECT_TRUE(grid->running());
    t.step();
    EXPECT_FALSE(grid->running()) << "one run, then the picture lies flat";
    EXPECT_EQ(grid->vertex(2, 1), grid->rest_vertex(2, 1));

    grid->run_action(repeat_forever(waves(icon_waves)));
    t.step(30);
    grid->stop_all_actions();
    const Vec2 frozen = grid->vertex(1, 1);
    t.step(30);
    // Stopping the action does not finish the effect: the grid still counts as running, with its
    // clock standing still.
    EXPECT_TRUE(grid->running());
    EXPECT_EQ(grid->vertex(1, 1), frozen);
}

TEST_F(GridNodeTest, WavesOnAnotherNodeDoNothingAndAGridMayLeaveMidRun) {
    Node* plain = scene->add(Node::create(*t));
    plain->run_action(repeat_forever(waves(icon_waves)));
    grid->run_action(repeat_forever(waves(icon_waves)));
    grid->add(Node::create(*t))->run_action(move_by(5, {-10, -5}));
    t.step(10);
    // The grid leaves with its own waves and its child's 5 s move unfinished. The 120 frames that
    // follow are longer than a whole run, so an action that still reached for the removed nodes
    // would have time to do so. The grid pointer must not be used after this.
    grid->remove_from_parent();
    t.step(120);
    EXPECT_EQ(plain->running_action_count(), 1u);
    EXPECT_EQ(scene->child_count(), 1u);
}

}  // namespace
