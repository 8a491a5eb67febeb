// A level of the house or the bomb mode on the board-core stage: opened through its launcher
// as the level select does, started by its own start button, played by taps on cells. A
// fixture board is painted from text, rows top (row 8) first: '0'..'4' colours, '*' a piece
// left as it is (the bombs keep their pictures and countdowns).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "board/board_scene.h"
#include "board/board_stage.h"
#include "board/model_board.h"
#include "engine/core/particle_system.h"
#include "engine/io/key_value_store.h"
#include "progress/progress_record.h"
#include "support/mode_stage.h"

namespace testing_support::house_bomb {

using Rows = std::array<std::string_view, 9>;
using orbelune::board::Cell;

// No two neighbours share a colour and colour 0 is never used: every tap is a lone tap until
// a fixture paints a group of 0s.
inline constexpr Rows lone_board = {"123412341", "341234123", "123412341", "341234123", "123412341",
                                    "341234123", "123412341", "341234123", "123412341"};

// The shared mode stage, reached as the board-core tests reach theirs.
template <class M>
class Stage : public ModeStage<M> {
  public:
    explicit Stage(uint64_t seed = 1) : ModeStage<M>(seed), stage(this->game()) {}

    engine::Engine& engine() { return stage->engine(); }

    // Level `level` (1..100) through its launcher, unlocked first.
    M& open(int level) { return ModeStage<M>::open(level, 1); }
    // As `open`, with the game music playing through the progress record's player.
    M& open_with_music(int level) {
        HelloWorld::audio = &engine().audio();
        HelloWorld::audio->play_background_music("gamemusic.ogg", true);
        return open(level);
    }

    // The mode's start button once the panel is in; returns when every piece rests.
    M& start() {
        stage->step(20);
        M& s = this->scene();
        if (!this->tap_start_button())
            return s;
        stage->step(12 + 100);
        EXPECT_NE(s.grid[0][0], nullptr) << "the start fill did not run";
        return s;
    }

    using ModeStage<M>::piece;
    using ModeStage<M>::scene;
    bool input_on() { return engine().event_dispatcher().enabled(); }
    int effects(std::string_view file) { return stage->audio().effect_count(file); }
    void tap_node(engine::Node& node) { testing_support::tap_node(*stage, node); }
    int wait_for_input(int limit = 240) { return testing_support::wait_for_input(*stage, limit); }

    template <class Row>
    void paint(const std::array<Row, 9>& rows) {
        for_each_text_cell(rows, [this](int r, int c, char ch) {
            if (ch != '*')
                piece(r, c).repicture(ch - '0', 2);
        });
    }

    // Every group of two or more on the board as the board's own flood fill finds it, largest
    // first; each starts with the cell its fill started from.
    std::vector<std::vector<Cell>> groups() {
        ModelBoard copy(lone_board);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                copy.grid[size_t(r)][size_t(c)]->kind = piece(r, c).kind;
        std::vector<std::vector<Cell>> found;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                std::vector<Balloon*> marked;
                orbelune::board::flood_fill(copy.grid, r, c, copy.kind(r, c), marked);
                if (marked.size() < 2)
                    continue;
                std::vector<Cell>& group = found.emplace_back();
                for (const Balloon* p : marked)
                    group.push_back({p->row, p->col});
            }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return found;
    }

    // Live sprites among the scene's direct children showing `picture` (at `z` if given).
    std::vector<engine::Sprite*> sprites(std::string_view picture, std::optional<int> z = {}) {
        std::vector<engine::Sprite*> out;
        for (engine::Sprite* sprite : BoardStage::sprites_under(scene(), picture))
            if (sprite->parent() == &scene() && (!z || sprite->z_order() == *z))
                out.push_back(sprite);
        return out;
    }
    // A won level `level` shows its score twice on the win panel (score and best), and the
    // progress record holds that best score, the stars it earned and the next level unlocked.
    void expect_win_recorded(int level) {
        M& s = scene();
        ASSERT_NE(s.win_panel, nullptr);
        EXPECT_EQ(s.fail_panel, nullptr);
        size_t shown = 0;
        for (engine::Label* label : BoardStage::labels_under(*s.win_panel, std::to_string(s.score)))
            shown += label->parent() == s.win_panel;
        EXPECT_EQ(shown, 2u) << "score and best score";
        engine::KeyValueStore& store = stage->store();
        EXPECT_EQ(store.get_int(orbelune::best_score_key(level - 1), -1), s.score);
        EXPECT_EQ(HelloWorld::no_of_stars[size_t(level - 1)],
                  orbelune::stars_for_score(s.score, HelloWorld::score_divident));
        EXPECT_EQ(store.get_int("HighScore", -1), level);
    }

    // Live particle systems among the scene's direct children.
    std::vector<engine::ParticleSystem*> particles() {
        std::vector<engine::ParticleSystem*> out;
        for (const auto& child : scene().children())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get()); p && !p->is_removed())
                out.push_back(p);
        return out;
    }

    // The game stage, by the name the board-core tests use.
    GameStage& stage;
};

// Labels among the direct children of `node` whose text is `text`.
inline std::vector<engine::Label*> labels(engine::Node& node, std::string_view text) {
    std::vector<engine::Label*> out;
    for (engine::Label* label : BoardStage::labels_under(node, text))
        if (label->parent() == &node)
            out.push_back(label);
    return out;
}

inline size_t label_count(const engine::Node& node) {
    return size_t(std::count_if(node.children().begin(), node.children().end(), [](const auto& c) {
        return dynamic_cast<const engine::Label*>(c.get()) != nullptr;
    }));
}

}  // namespace testing_support::house_bomb
