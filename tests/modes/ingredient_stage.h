// An ingredient mode scene of type M on the game stage: opened through its level's launcher,
// started by its start button, painted from text and played by taps. Text boards are rows top
// (row 8) first: '0'..'4' colours, '6'..'8' ingredients, 'R'/'C' line blasters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board_rules.h"
#include "board/model_board.h"
#include "board/reset_statics.h"
#include "engine/core/button.h"
#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/sprite.h"
#include "progress/hello_world.h"
#include "support/game_stage.h"
#include "support/mode_stage.h"

namespace testing_support {

using Rows = std::array<std::string_view, 9>;

// No two neighbours share a colour and colours 3 and 4 are free: every tap on this board is a
// lone tap until a fixture paints a group into it.
inline constexpr Rows quiet_board = {"012012012", "120120120", "201201201",
                                     "012012012", "120120120", "201201201",
                                     "012012012", "120120120", "201201201"};

// `base` with the cells of `changes` ({row, col, kind char}) replaced.
struct Change {
    int row;
    int col;
    char kind;
};
inline std::array<std::string, 9> with(const Rows& base, std::initializer_list<Change> changes) {
    std::array<std::string, 9> rows;
    for (size_t i = 0; i < 9; ++i)
        rows[i] = std::string(base[i]);
    for (const Change& c : changes)
        rows[size_t(8 - c.row)][size_t(c.col)] = c.kind;
    return rows;
}

// Sprites among `parent`'s direct children showing `picture`, in drawing order.
inline std::vector<engine::Sprite*> sprites_of(const engine::Node& parent,
                                               std::string_view picture) {
    std::vector<engine::Sprite*> out;
    for (const auto& child : parent.children())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            sprite && !sprite->is_removed() && sprite->texture() == picture)
            out.push_back(sprite);
    return out;
}

// Labels among `parent`'s direct children, by their text.
inline std::vector<std::string> label_texts(const engine::Node& parent) {
    std::vector<std::string> out;
    for (const auto& child : parent.children())
        if (auto* label = dynamic_cast<engine::Label*>(child.get()))
            out.push_back(label->string());
    return out;
}

inline engine::Label* label_at(const engine::Node& parent, engine::Vec2 at) {
    for (const auto& child : parent.children())
        if (auto* label = dynamic_cast<engine::Label*>(child.get());
            label && label->position() == at)
            return label;
    return nullptr;
}

// The shared mode stage, with the ingredients and a player that lets them fall.
template <class M>
class IngredientStage : public ModeStage<M> {
  public:
    using ModeStage<M>::ModeStage;
    using ModeStage<M>::stage;
    using ModeStage<M>::scene;
    using ModeStage<M>::piece;

    // A tap on the start button; returns in the frame after the start fill made the pieces.
    M& start() {
        M& s = scene();
        if (!this->tap_start_button())
            return s;
        for (int i = 0; i < 30 && !s.grid[0][0]; ++i)
            stage().step();
        EXPECT_NE(s.grid[0][0], nullptr) << "the start fill did not run";
        return s;
    }

    int kind(int row, int col) { return piece(row, col).kind; }

    // Steps until input is back on (a refill has landed), at most 3 s; returns the frames.
    int settle() { return ModeStage<M>::settle(180); }

    // Every piece takes the kind of the text board, its picture resting on its cell.
    template <class RowsT>
    void paint(const RowsT& rows) {
        for_each_text_cell(
            rows, [this](int r, int c, char ch) { piece(r, c).repicture(kind_of(ch), 2); });
    }

    // The board's kinds as text, rows top first.
    std::string board() {
        std::string s;
        for (int r = 8; r >= 0; --r) {
            for (int c = 0; c < 9; ++c)
                s += char('0' + kind(r, c));
            s += '\n';
        }
        return s;
    }

    std::vector<orbelune::board::Cell> ingredient_cells() {
        std::vector<orbelune::board::Cell> cells;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (kind(r, c) >= 6 && kind(r, c) <= 8)
                    cells.push_back({r, c});
        return cells;
    }

    // Every group of two or more on the board: its size and one of its cells.
    struct Group {
        int size;
        orbelune::board::Cell cell;
        int lowest_row;
        std::vector<int> columns;
    };
    std::vector<Group> groups() {
        std::vector<Group> found;
        for (const std::vector<orbelune::board::Cell>& cells : colour_groups(scene().grid)) {
            Group g{int(cells.size()), cells.front(), cells.front().row, {}};
            for (const orbelune::board::Cell& at : cells) {
                g.lowest_row = std::min(g.lowest_row, at.row);
                if (std::find(g.columns.begin(), g.columns.end(), at.col) == g.columns.end())
                    g.columns.push_back(at.col);
            }
            found.push_back(std::move(g));
        }
        return found;
    }

    // A simple player: pop the group that lets the most ingredients fall (a group under an
    // ingredient in its column), the largest group otherwise. Null when no group is left.
    std::optional<Group> pick() {
        std::vector<Group> all = groups();
        if (all.empty())
            return std::nullopt;
        const auto cells = ingredient_cells();
        auto helps = [&](const Group& g) {
            int n = 0;
            for (const auto& cell : cells)
                if (std::find(g.columns.begin(), g.columns.end(), cell.col) != g.columns.end() &&
                    g.lowest_row < cell.row)
                    ++n;
            return n;
        };
        return *std::max_element(all.begin(), all.end(), [&](const Group& a, const Group& b) {
            const int ha = helps(a), hb = helps(b);
            return ha != hb ? ha < hb : a.size < b.size;
        });
    }

    // The sprites of the mode layer at z-order `z` showing `picture`.
    std::vector<engine::Sprite*> layer_sprites(std::string_view picture, int z) {
        std::vector<engine::Sprite*> out;
        for (engine::Sprite* sprite : sprites_of(scene(), picture))
            if (sprite->z_order() == z)
                out.push_back(sprite);
        return out;
    }
    size_t particle_systems() {
        size_t n = 0;
        for (const auto& child : scene().children())
            n += dynamic_cast<engine::ParticleSystem*>(child.get()) && !child->is_removed();
        return n;
    }
};

}  // namespace testing_support
