// The game on a headless stage with a level open in the reference mode: launched past the
// loading screen, the level started from a level-select layer, and helpers to press the start
// button, paint the board, tap cells and wait for a settle to land.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/model_board.h"
#include "board/reset_statics.h"
#include "engine/core/button.h"
#include "engine/core/label.h"
#include "engine/core/sprite.h"
#include "modes/gameplay4.h"
#include "progress/hello_world.h"
#include "support/game_stage.h"
#include "support/mode_stage.h"

namespace testing_support {

// A board without any group: no two neighbours share a colour, and colour 0 is left free for
// the groups a test puts in. Rows top first.
inline std::array<std::string, 9> no_groups() {
    std::array<std::string, 9> rows;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            rows[size_t(8 - r)] += char('1' + (r + 2 * c) % 4);
    return rows;
}
inline void put(std::array<std::string, 9>& rows, int row, int col, char kind) {
    rows[size_t(8 - row)][size_t(col)] = kind;
}

class BoardStage {
  public:
    explicit BoardStage(GameStageOptions options = {}) : stage(options) {
        reset_game_statics();
        stage.launch_to_menu();
    }

    // Opens a level as its button on the level select would.
    void open_level(int level) {
        launch_level(*stage, level);
        stage->step();
    }

    gameplay4* scene() {
        engine::Scene* running = stage->running_scene();
        if (!running || running->child_count() == 0)
            return nullptr;
        return dynamic_cast<gameplay4*>(running->children()[0].get());
    }

    // Taps a node where it is drawn.
    void tap_node(engine::Node& node) { testing_support::tap_node(*stage, node); }

    // Presses the start button once the panel has slid in, and waits until every piece rests.
    void start() {
        stage->step(20);
        ASSERT_NE(scene()->start_panel, nullptr);
        auto* button = scene()->start_panel->get_child_by_name("Button_1");
        ASSERT_NE(button, nullptr);
        tap_node(*button);
        stage->step(12 + 100);
    }

    // Gives every piece the kind of the text board (rows top first), with a fresh picture.
    void paint(const std::array<std::string, 9>& rows_top_first) {
        for_each_text_cell(rows_top_first, [this](int r, int c, char ch) {
            scene()->grid[size_t(r)][size_t(c)]->repicture(kind_of(ch), 2);
        });
    }

    std::string kinds_top_first() {
        std::string s;
        for (int r = 8; r >= 0; --r) {
            for (int c = 0; c < 9; ++c)
                s += char_of(scene()->grid[size_t(r)][size_t(c)]->kind);
            s += '\n';
        }
        return s;
    }

    void tap_cell(int row, int col) {
        const engine::Vec2 centre = orbelune::board::cell_centre(row, col);
        stage->tap(centre);
    }

    // Steps until input is back on (a refill has landed); returns the frames it took.
    int wait_for_input(int limit = 240) { return testing_support::wait_for_input(*stage, limit); }

    // Labels under a node whose text is `text`.
    static std::vector<engine::Label*> labels_under(engine::Node& node, std::string_view text) {
        std::vector<engine::Label*> out;
        collect_labels(node, text, out);
        return out;
    }
    // Sprites under a node showing `picture`.
    static std::vector<engine::Sprite*> sprites_under(engine::Node& node,
                                                      std::string_view picture) {
        std::vector<engine::Sprite*> out;
        collect_sprites(node, picture, out);
        return out;
    }

    GameStage stage;

  private:
    static void collect_labels(engine::Node& node, std::string_view text,
                               std::vector<engine::Label*>& out) {
        for (const auto& child : node.children()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get());
                label && label->string() == text)
                out.push_back(label);
            collect_labels(*child, text, out);
        }
    }
    static void collect_sprites(engine::Node& node, std::string_view picture,
                                std::vector<engine::Sprite*>& out) {
        for (const auto& child : node.children()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                sprite && !sprite->is_removed() && sprite->texture() == picture)
                out.push_back(sprite);
            collect_sprites(*child, picture, out);
        }
    }
};

}  // namespace testing_support
