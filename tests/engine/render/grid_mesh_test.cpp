/*
 * Checks the triangles that a waving grid is cut into, each corner of which has a resting place
 * and a moved one. The resting places must tile the asked area without gap or overlap, which is
 * tested by summing areas. The moved places must agree with the grid's own vertices, and with each
 * other wherever triangles share a corner.
 */
#include "engine/render/grid_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/grid_node.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

struct GridMeshTest : ::testing::Test {
    void SetUp() override {
        grid->run_action(repeat_forever(waves({1.5f, {3, 3}, 2, 5, true, true})));
        t.step(20);
    }
    // The order of these three members matters: the scene is made from the engine and the grid
    // from both, and members are initialised in the order they are declared.
    TestEngine t;
    Scene* scene = t.run_scene();
    GridNode* grid = scene->add(GridNode::create(*t));
};

float area_of(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

float rest_area(const std::vector<MeshTriangle>& mesh) {
    float sum = 0;
    for (const MeshTriangle& t : mesh)
        sum += area_of(t[0].rest, t[1].rest, t[2].rest);
    return sum;
}

TEST_F(GridMeshTest, TheWholeGridIsTwoTrianglesACellWithTheGridsMovedCorners) {
    const auto mesh = grid_mesh(*grid, {{0, 0}, {480, 800}});
    // Three by three cells, two triangles in each.
    ASSERT_EQ(mesh.size(), 18u);
    EXPECT_NEAR(rest_area(mesh), 480 * 800, 1);
    for (const MeshTriangle& t : mesh)
        for (const MeshCorner& c : t) {
            // Turns a resting point back into its column and row: cells are 160 wide and 800 / 3
            // high, so (320, 266.67) gives column 2, row 1. Rounding absorbs the float error.
            const int i = int(std::lround(c.rest.x / 160)),
                      j = int(std::lround(c.rest.y * 3 / 800));
            EXPECT_NEAR(c.at.x, grid->vertex(i, j).x, 1e-3);
            EXPECT_NEAR(c.at.y, grid->vertex(i, j).y, 1e-3);
        }
}

TEST_F(GridMeshTest, ACutAreaIsCoveredExactlyAndTheCutsMeetWithoutCracks) {
    // Across the corner where four cells meet, and the edges between them.
    const Rect area{{100, 400}, {150, 300}};
    // The area ends at x 250, y 700, so the grid lines at x 160 and y 533.3 run through it.
    const auto mesh = grid_mesh(*grid, area);
    EXPECT_NEAR(rest_area(mesh), 150 * 300, 0.5);
    // A resting point shared by triangles is moved to one place by all of them.
    std::map<std::pair<long, long>, Vec2> moved;
    int shared = 0;
    for (const MeshTriangle& t : mesh)
        for (const MeshCorner& c : t) {
            EXPECT_GE(c.rest.x, 100 - 1e-3);
            EXPECT_LE(c.rest.x, 250 + 1e-3);
            EXPECT_GE(c.rest.y, 400 - 1e-3);
            EXPECT_LE(c.rest.y, 700 + 1e-3);
            // Hundredths of a unit as whole numbers, so that corners equal but for float error
            // usually share a key.
            const auto key = std::pair{std::lround(c.rest.x * 100), std::lround(c.rest.y * 100)};
            if (auto it = moved.find(key); it != moved.end()) {
                ++shared;
                EXPECT_NEAR(it->second.x, c.at.x, 1e-2);
                EXPECT_NEAR(it->second.y, c.at.y, 1e-2);
            } else {
                moved[key] = c.at;
            }
        }
    EXPECT_GT(shared, 8);
    // An area without width gives no triangles.
    EXPECT_TRUE(grid_mesh(*grid, {{100, 400}, {0, 300}}).empty());
}

}  // namespace
