// The colour modes on the game stage: the mode stage of the clock and fruit tests, boards
// painted from text with colours that count for nothing, the flying copies of a pop, the
// icons of the icon grid, and a headless player that pops the colours still asked for.
// Text boards are rows top (row 8) first, '0'..'4' colours: 0 yellow, 3 green, 4 red.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/grid_node.h"
#include "engine/core/sprite.h"
#include "modes/clock_fruit_stage.h"
#include "modes/colour_scene.h"

namespace testing_support::colour {

using clock_fruit::ModeStage;
using Board = std::array<std::string, 9>;

// Colours 1 and 2 only, no two neighbours alike: every tap is a lone tap and nothing counts
// until a fixture paints a group in.
inline Board quiet_board() {
    Board rows;
    for (size_t i = 0; i < 9; ++i)
        rows[i] = i % 2 == 0 ? "121212121" : "212121212";
    return rows;
}

struct Paint {
    int row;
    int col;
    char kind;
};
inline Board with(std::initializer_list<Paint> cells, Board rows = quiet_board()) {
    for (const Paint& p : cells)
        rows[size_t(8 - p.row)][size_t(p.col)] = p.kind;
    return rows;
}

// Every piece takes the kind of the text board, its picture resting on its cell.
template <class M>
void paint(ModeStage<M>& m, const Board& rows) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            m.piece(r, c).repicture(rows[size_t(8 - r)][size_t(c)] - '0', 2);
}

// The copies of popped pieces in flight: pictures at z-order 100 on the mode layer.
inline std::vector<engine::Sprite*> copies(const orbelune::ColourScene& scene) {
    std::vector<engine::Sprite*> out;
    for (const auto& child : scene.children())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            sprite && !sprite->is_removed() && sprite->z_order() == 100)
            out.push_back(sprite);
    return out;
}

// Taps the bottom-left cell and reads, half-way through their flight of `flight_frames`, where
// the copies of the pop are heading: the copy of the tapped piece starts at (40, 100).
template <class M>
engine::Vec2 heading_of_pop(ModeStage<M>& m, int flight_frames) {
    m.tap_cell(0, 0);
    const auto flying = copies(m.scene());
    EXPECT_FALSE(flying.empty());
    if (flying.empty())
        return {};
    m.stage().step(flight_frames / 2 - 1);
    const engine::Vec2 start{40, 100};
    return start + (flying.front()->position() - start) * 2;
}

inline void expect_near(engine::Vec2 got, engine::Vec2 want, float within = 0.5f) {
    EXPECT_NEAR(got.x, want.x, within) << "x";
    EXPECT_NEAR(got.y, want.y, within) << "y";
}

// The icons in the icon grid, in the order they were built.
inline std::vector<engine::Sprite*> icons(const orbelune::ColourScene& scene) {
    std::vector<engine::Sprite*> out;
    if (!scene.icon_grid)
        return out;
    for (const auto& child : scene.icon_grid->children())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
            out.push_back(sprite);
    return out;
}

// How a headless player ended a level: pops, their points before any bonus, and the pieces
// popped of each counted colour.
struct PlayThrough {
    bool ended = false;
    int pops = 0;
    int pop_points = 0;
    int red = 0;
    int green = 0;
    int yellow = 0;
};

// The live counter of a board colour in mode M; 0 for the colours that count for nothing.
template <class M>
int left_of(int colour) {
    switch (colour) {
        case orbelune::colours::red:
            return M::Red;
        case orbelune::colours::green:
            return M::Green;
        case orbelune::colours::yellow:
            return M::Yellow;
        default:
            return 0;
    }
}

// Pops the largest group of a colour still asked for, else the largest group; with no group
// on the board a lone tap lets time pass.
template <class M>
PlayThrough play_level(ModeStage<M>& m) {
    PlayThrough p;
    for (int turn = 0; turn < 500 && HelloWorld::level_cmplt; ++turn) {
        const std::vector<clock_fruit::Group> groups = m.groups();  // largest first
        if (groups.empty()) {
            m.tap_cell(4, 4);
            m.stage().step(30);
            continue;
        }
        const clock_fruit::Group* chosen = &groups.front();
        for (const clock_fruit::Group& g : groups) {
            const orbelune::board::Cell at = g.cells.front();
            if (left_of<M>(m.piece(at.row, at.col).kind) > 0) {
                chosen = &g;
                break;
            }
        }
        const orbelune::board::Cell at = chosen->cells.front();
        const int colour = m.piece(at.row, at.col).kind;
        const int n = int(chosen->cells.size());
        m.tap_cell(at.row, at.col);
        ++p.pops;
        p.pop_points += orbelune::board::group_score(n);
        if (colour == orbelune::colours::red)
            p.red += n;
        else if (colour == orbelune::colours::green)
            p.green += n;
        else if (colour == orbelune::colours::yellow)
            p.yellow += n;
        m.settle();
    }
    p.ended = !HelloWorld::level_cmplt;
    return p;
}

// Plays `level` of mode M from its start panel to its end for each seed. The counters and
// moves must be the level's less what the pops took, the score the pops' points and, for a
// win, `win_bonus(scene)`; a fail must come from `limit_reached(scene)`. The panel and the
// store must agree with the end.
template <class M, class WinBonus, class LimitReached>
void expect_play_through(int level, std::initializer_list<uint64_t> seeds, WinBonus win_bonus,
                         LimitReached limit_reached) {
    const orbelune::LevelRow& row = *orbelune::find_level(level);
    for (const uint64_t seed : seeds) {
        SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
        ModeStage<M> m(seed);
        M& s = m.open(level);
        m.start();
        const PlayThrough p = play_level(m);
        ASSERT_TRUE(p.ended);
        EXPECT_EQ(M::Red, row.Red - p.red);
        EXPECT_EQ(M::Green, row.Green - p.green);
        EXPECT_EQ(M::Yellow, row.Yellow - p.yellow);
        EXPECT_EQ(M::moves, row.moves - p.pops);
        const bool won = orbelune::colours::all_popped({M::Red, M::Green, M::Yellow});
        EXPECT_TRUE(won || limit_reached(s));
        EXPECT_EQ(s.score, p.pop_points + (won ? win_bonus(s) : 0));
        clock_fruit::expect_consistent_end(m, level, won);
        if (!won) {
            EXPECT_EQ(clock_fruit::text_at(*s.fail_panel, {240, 300}), std::to_string(M::Green));
        }
    }
}

}  // namespace testing_support::colour
