/*
 * Calls the two blaster steps of the scene directly on a painted board. row_eleminator fires the
 * blasters that are on the board, and col_eleminator turns pieces into blasters by random draws.
 * The first test counts the flying bolts and checks that the board is refilled at once. The second
 * repeats the draws on a copy of the random source to know in advance which cells change. Both
 * need a started level, as the grid is empty before that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "board/board_stage.h"
#include "engine/core/random.h"

namespace {

using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;
namespace board = orbelune::board;

class LineBlasters : public ::testing::Test {
  protected:
    void SetUp() override {
        s.open_level(1);
        s.start();
        scene = s.scene();
        ASSERT_NE(scene, nullptr);
    }
    // Bolts now flying, by direction.
    std::pair<int, int> bolts() {
        int across = 0, up = 0;
        // Only the rotation tells the bolts apart, as both directions use the same picture: 90
        // degrees is a column blast, anything else a row blast.
        for (engine::Sprite* bolt : BoardStage::sprites_under(*scene, "image/thunders.png"))
            ++(bolt->rotation() == 90 ? up : across);
        return {across, up};
    }

    BoardStage s;
    gameplay4* scene = nullptr;
};

TEST_F(LineBlasters, FiringScansRowByRowAndClearedBlastersStayQuiet) {
    struct Case {
        const char* what;
        std::vector<std::pair<board::Cell, char>> blasters;
        int across, up;  // bolts: two per cleared cell
    };
    // The scan starts at the bottom row, so the lower blaster acts first and one lying in its line
    // is cleared before its turn. A line has 9 cells and each sends 2 bolts, hence 18. In the case
    // where both fire, row 1 and column 7 cross at row 1, column 7, and each line still gives its
    // full 18.
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"row blast clears the column blaster in its row", {{{3, 2}, 'R'}, {{3, 6}, 'C'}}, 18, 0},
        {"column blast from the bottom clears the row blaster above",
         {{{0, 4}, 'C'}, {{5, 4}, 'R'}},
         0,
         18},
        {"both fire", {{{1, 0}, 'R'}, {{5, 7}, 'C'}}, 18, 18},
        {"the lower of two column blasters wins", {{{2, 3}, 'C'}, {{6, 3}, 'C'}}, 0, 18},
    };
    for (const Case& c : cases) {
        auto rows = no_groups();
        for (const auto& [cell, kind] : c.blasters)
            put(rows, cell.row, cell.col, kind);
        s.paint(rows);
        s.wait_for_input();
        // Bolts of the previous case would otherwise be counted with the new ones.
        s.stage->step(60);  // earlier bolts are gone
        // Remembers the sprite of each piece before the blast. The pointers are only compared
        // afterwards, so it does not matter if a sprite has been removed by then.
        std::map<const Balloon*, const engine::Sprite*> pictures;
        for (const auto& row : scene->grid)
            for (const Balloon* piece : row)
                pictures[piece] = piece->sprite;
        const int score = scene->score, moves = gameplay4::moves;

        scene->row_eleminator();
        EXPECT_EQ(bolts(), std::make_pair(c.across, c.up)) << c.what;
        // Blasts are free: they give no points and take no moves.
        EXPECT_EQ(scene->score, score) << c.what;
        EXPECT_EQ(gameplay4::moves, moves) << c.what;
        int repictured = 0;
        for (const auto& row : scene->grid)
            for (const Balloon* piece : row) {
                EXPECT_TRUE(board::is_colour(piece->kind)) << c.what << ": refilled at once";
                repictured += pictures[piece] != piece->sprite;
            }
        // Without blasters the call must leave the board alone. Turning input off here would be
        // wrong, since no settling would follow to turn it on again.
        if (c.blasters.empty()) {
            EXPECT_EQ(repictured, 0) << "nothing to settle, nothing to refill";
            EXPECT_TRUE(s.stage->engine().event_dispatcher().enabled()) << "and input stays on";
        }
        // By 52 frames after firing the bolts have removed themselves without help from the test.
        s.stage->step(52);
        EXPECT_EQ(bolts(), std::make_pair(0, 0)) << c.what << ": bolts remove themselves";
    }
}

TEST_F(LineBlasters, PlacingTurnsACellWhenItsDrawMatchesItsRow) {
    // Each round goes on from where the random source stands, so the four rounds try different
    // draws.
    for (int round = 0; round < 4; ++round) {
        s.paint(no_groups());
        // The same draws, made on a copy of the game's random source.
        engine::Random draws = s.stage->engine().random();
        std::map<std::pair<int, int>, int> expected;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (draws.uniform(0, 9) == r)
                    expected[{r, c}] = draws.uniform(board::row_blaster, board::column_blaster);

        // Uses the game's own source, which has to be in the state copied above; a draw taken
        // between the copy and this call would spoil the expectation.
        scene->col_eleminator();
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const Balloon* piece = scene->grid[size_t(r)][size_t(c)];
                const auto it = expected.find({r, c});
                if (it == expected.end()) {
                    EXPECT_TRUE(board::is_colour(piece->kind)) << r << "," << c;
                    continue;
                }
                EXPECT_EQ(piece->kind, it->second) << r << "," << c;
                EXPECT_EQ(piece->sprite->texture(),
                          it->second == board::row_blaster ? "image/501.png" : "image/502.png");
                EXPECT_EQ(piece->sprite->z_order(), 0);
            }
        s.stage->step();
        for (const auto& [cell, kind] : expected) {
            const engine::Vec2 at =
                scene->grid[size_t(cell.first)][size_t(cell.second)]->sprite->position();
            const engine::Vec2 centre = board::cell_centre(cell.first, cell.second);
            // After one frame a piece in column 0 is already at its height, while the other
            // columns are still more than 100 units above theirs.
            if (cell.second == 0) {
                EXPECT_NEAR(at.y, centre.y, 1e-3) << "column 0 jumps straight in";
            } else {
                EXPECT_GT(at.y, centre.y + 100) << "flying in from the target";
            }
        }
        // With the single step before, 49 frames have passed, just over the 48 that make 0.8 s.
        s.stage->step(48);
        for (const auto& [cell, kind] : expected) {
            const engine::Vec2 at =
                scene->grid[size_t(cell.first)][size_t(cell.second)]->sprite->position();
            const engine::Vec2 centre = board::cell_centre(cell.first, cell.second);
            EXPECT_NEAR(at.x, centre.x, 0.01) << "in its cell after 0.8 s";
            EXPECT_NEAR(at.y, centre.y, 0.01);
        }
    }
}

}  // namespace
