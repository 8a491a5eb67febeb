/*
 * Drives a real level through taps and checks what a resolved tap leaves behind in the score, the
 * moves, the sounds, the bursts and the grid. The fixture opens and starts level 1 before each
 * test and keeps a pointer to its scene. Most tests then paint a board that has no groups apart
 * from the pieces they put in, tap a cell and read the scene at once, in the tap's own frame.
 * Waiting for input comes after those checks, because it runs the game on until the refill has
 * landed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board_stage.h"
#include "engine/core/particle_system.h"
#include "engine/core/progress_bar.h"

namespace {

using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;
namespace board = orbelune::board;

class TapResolution : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests use scene without
    // checking it again. The sounds recorded while the level opened are dropped, which lets a test
    // count its own from zero.
    void SetUp() override {
        s.open_level(1);
        s.start();
        scene = s.scene();
        ASSERT_NE(scene, nullptr);
        s.stage->audio().clear();
    }
    // Lists the live particle systems directly under the scene, in child order. A system marked as
    // removed can still be in the list and is skipped. The pointers are borrowed from the scene,
    // so use them before the game steps on.
    std::vector<engine::ParticleSystem*> bursts() {
        std::vector<engine::ParticleSystem*> out;
        for (const auto& child : scene->children())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get()); p && !p->is_removed())
                out.push_back(p);
        return out;
    }

    BoardStage s;
    gameplay4* scene = nullptr;
};

TEST_F(TapResolution, GroupsPopScoreAndSpendOneMove) {
    struct Case {
        const char* what;
        std::vector<board::Cell> group;  // in the order the fill marks them, the tap first
        int score;
    };
    // The scores follow 5 * n * n: 5 * 4 = 20, 5 * 9 = 45 and 5 * 100 = 500. The cell order
    // matters as well, since burst k is later compared with group[k]. The ten run from {2, 0} to
    // {2, 4}, step to {3, 4} and come back to {3, 0}, as a depth-first fill would walk them.
    const Case cases[] = {
        {"two", {{0, 0}, {0, 1}}, 20},
        {"three", {{4, 4}, {5, 4}, {5, 5}}, 45},
        {"ten",
         {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 4}, {3, 3}, {3, 2}, {3, 1}, {3, 0}},
         500},
    };
    // Painting replaces the pieces but not the counters, so both values run on through the cases:
    // the total goes 20, 65, 565 and the moves go 39, 38, 37.
    int moves = 40;
    int total = 0;
    for (const Case& c : cases) {
        auto rows = no_groups();
        for (const board::Cell cell : c.group)
            put(rows, cell.row, cell.col, '0');
        s.paint(rows);
        s.stage->audio().clear();
        s.tap_cell(c.group[0].row, c.group[0].col);
        total += c.score;
        --moves;
        EXPECT_EQ(scene->score, total) << c.what;
        EXPECT_EQ(scene->score_label->string(), std::to_string(total)) << c.what;
        EXPECT_EQ(gameplay4::moves, moves) << c.what;
        EXPECT_EQ(scene->moves_label->string(), std::to_string(moves)) << c.what;
        // The division is between whole numbers and drops the remainder before the cast: 20 / 40
        // gives 0, 65 / 40 gives 1 and 565 / 40 gives 14.
        EXPECT_EQ(scene->progress_bar->percent(), float(total / 40)) << c.what;
        EXPECT_FALSE(s.stage->engine().event_dispatcher().enabled()) << "input off while settling";
        // Has to be fatal, because the next line takes the last recorded call and needs a list
        // that is not empty.
        ASSERT_EQ(s.stage->audio().effect_count("ViduvuzErivi.ogg"), 1) << c.what;
        const auto& effect = s.stage->audio().calls().back();
        EXPECT_EQ(effect.pan, 0) << "effects are centred";
        EXPECT_EQ(effect.pitch, 1);
        EXPECT_EQ(effect.gain, 1);
        EXPECT_FALSE(effect.loop);
        // One burst per piece, the tapped piece's the shortest.
        auto made = bursts();
        ASSERT_GE(made.size(), c.group.size()) << c.what;
        // Bursts of an earlier case may still be children of the scene. New ones are added behind
        // them, so the last group.size() entries belong to this tap.
        made.erase(made.begin(), made.end() - long(c.group.size()));
        for (size_t k = 0; k < made.size(); ++k) {
            // The durations grow by 0.05 for each piece in fill order: a group of two gives 0.05
            // and 0.1, and the tenth piece of the ten gets 0.5.
            EXPECT_NEAR(made[k]->duration(), 0.05f * float(k + 1), 1e-5) << c.what;
            EXPECT_EQ(made[k]->position(), board::cell_centre(c.group[k].row, c.group[k].col))
                << c.what << " burst " << k;
        }
        // The marks and both timers are working values of one tap. They must be back at empty and
        // zero within the tap's frame, or the next tap would start from leftovers.
        EXPECT_TRUE(scene->marked_list.empty());
        EXPECT_EQ(scene->flight_time, 0);
        EXPECT_EQ(scene->burst_time, 0);
        EXPECT_EQ(s.wait_for_input(), 45) << "input comes back when the refill lands";
    }
}

TEST_F(TapResolution, ALoneTapPutsThePieceBackAndKeepsItsMarker) {
    s.paint(no_groups());
    Balloon* piece = scene->grid[3][3];
    // Stands in for a marker that a piece carries as a child of its sprite. Replacing the sprite
    // must move this child over to the new one.
    piece->sprite->add(engine::Sprite::create(s.stage->engine(), "image/30.png"));
    const int kind = piece->kind;
    // Kept for comparing addresses and not for reading, since the sprite behind it may be gone
    // after the tap.
    engine::Sprite* before = piece->sprite;
    s.tap_cell(3, 3);
    EXPECT_EQ(piece->kind, kind);
    EXPECT_NE(piece->sprite, before) << "re-pictured (the old picture is gone with the frame)";
    EXPECT_EQ(piece->sprite->z_order(), 0);
    ASSERT_EQ(piece->sprite->child_count(), 1u) << "the marker stays on the piece";
    EXPECT_EQ(piece->sprite->children()[0]->position(), (engine::Vec2{25, 25}));
    // A group of one is no match, so the mark the fill made is taken back and the tap costs no
    // move, scores nothing, makes no sound and leaves input on.
    EXPECT_EQ(scene->marked_children, 0);
    EXPECT_EQ(gameplay4::moves, 40);
    EXPECT_EQ(scene->score, 0);
    EXPECT_TRUE(s.stage->engine().event_dispatcher().enabled());
    EXPECT_TRUE(s.stage->audio().calls().empty());
}

TEST_F(TapResolution, PiecesThatAreNotColoursIgnoreTaps) {
    for (const char kind : {'R', 'C', '6', '9', '.'}) {
        auto rows = no_groups();
        put(rows, 4, 4, kind);
        // The equal neighbour matters: with a single piece the tap would change nothing even if
        // this kind were wrongly treated as a colour.
        put(rows, 4, 5, kind);  // even a pair of them
        s.paint(rows);
        s.tap_cell(4, 4);
        EXPECT_EQ(gameplay4::moves, 40) << kind;
        EXPECT_EQ(scene->score, 0) << kind;
        EXPECT_EQ(scene->grid[4][4]->kind, testing_support::kind_of(kind)) << kind;
        EXPECT_TRUE(s.stage->engine().event_dispatcher().enabled()) << kind;
    }
    s.stage->tap(240, 650);  // above the board
    s.stage->tap(65, 100);   // on the border between two cells
    EXPECT_EQ(gameplay4::moves, 40);
}

// After every pop the board is whole again: 81 colour pieces whose pictures show their kinds
// and, once landed, rest on their own cells.
TEST_F(TapResolution, EveryPopLeavesAFullBoardOfColoursWithMatchingPictures) {
    // Twelve pops spend 12 of the level's 40 moves, so the level does not run out of them on the
    // way. The limit of 400 attempts ends the loop if pops stop coming, and the count after the
    // loop then fails.
    int pops = 0;
    for (int attempt = 0; attempt < 400 && pops < 12; ++attempt) {
        // Both steps share no factor with 9, so nine attempts in a row touch nine different rows
        // and columns: (0,0), (7,5), (5,1), (3,6) and so on. After that the same cells come round
        // again on a changed board.
        const int r = attempt * 7 % 9, c = attempt * 5 % 9;
        const int moves = gameplay4::moves;
        s.tap_cell(r, c);
        // An unchanged move count means the tap hit a lone piece, which leaves the board as it
        // was, so there is nothing to check.
        if (gameplay4::moves == moves)
            continue;
        ++pops;
        for (const auto& row : scene->grid)
            for (const Balloon* piece : row)
                ASSERT_TRUE(board::is_colour(piece->kind)) << "kinds are final in the tap frame";
        s.wait_for_input();
        s.stage->step(30);  // let the last wobbles and squashes finish
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                const Balloon* piece = scene->grid[size_t(i)][size_t(j)];
                ASSERT_NE(piece->sprite, nullptr);
                // The expected texture comes from a throwaway piece asked for the same kind, which
                // ties picture and kind together without naming image files here.
                EXPECT_EQ(piece->sprite->texture(), Balloon(0, 0, 0).getSprite(piece->kind))
                    << "pop " << pops << " cell " << i << "," << j;
                const engine::Vec2 at = piece->sprite->position();
                const engine::Vec2 centre = board::cell_centre(i, j);
                EXPECT_NEAR(at.x, centre.x, 1e-2) << "pop " << pops << " cell " << i << "," << j;
                EXPECT_NEAR(at.y, centre.y, 1e-2) << "pop " << pops << " cell " << i << "," << j;
                EXPECT_FLOAT_EQ(piece->sprite->scale_y(), 1);
            }
    }
    EXPECT_EQ(pops, 12);
}

TEST_F(TapResolution, TheEndTestActsOnceForAllRefilledPieces) {
    // With one move left, the group of three below spends it and scores 5 * 3 * 3 = 45, so the
    // level ends while several new pieces are still on their way.
    gameplay4::moves = 1;
    auto rows = no_groups();
    put(rows, 0, 0, '0');
    put(rows, 1, 0, '0');
    put(rows, 2, 0, '0');
    s.paint(rows);
    s.tap_cell(0, 0);
    ASSERT_EQ(gameplay4::moves, 0);
    EXPECT_TRUE(HelloWorld::level_cmplt) << "decided when the refill lands, not at the tap";
    s.wait_for_input();
    EXPECT_FALSE(HelloWorld::level_cmplt);
    // Three pieces are refilled, so a count of 1 here and for the advertisement shows that the end
    // is not handled once per piece.
    EXPECT_EQ(s.stage->audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);
    EXPECT_NE(scene->fail_panel, nullptr);
    s.tap_cell(5, 5);  // the board ignores taps once the level is over
    EXPECT_EQ(scene->score, 45);
}

}  // namespace
