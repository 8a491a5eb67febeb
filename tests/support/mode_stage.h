// A level of a board mode M on the game stage, as every mode test needs it: opened through its
// launcher as the level select does, started by a tap on the start panel's own button, played
// by taps on cells, and stepped until input is back. The pieces that only one mode needs live
// with that mode's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "board/board_rules.h"
#include "board/board_scene.h"
#include "board/reset_statics.h"
#include "engine/core/button.h"
#include "progress/hello_world.h"
#include "support/colour_groups.h"
#include "support/game_stage.h"

namespace testing_support {

inline GameStageOptions seeded(uint64_t seed) {
    GameStageOptions o;
    o.seed = seed;
    return o;
}

// Opens level `level` (1..100) through its launcher as its button on the level select would.
inline void launch_level(engine::HeadlessStage& stage, int level) {
    HelloWorld launcher(stage.engine());
    launcher.launch(level);
}

// Taps a node where it is drawn.
inline void tap_node(engine::HeadlessStage& stage, engine::Node& node) {
    const engine::Size size = node.content_size();
    stage.tap(node.convert_to_world_space({size.width / 2, size.height / 2}));
}

// Steps until input is back on (a refill has landed), at most `limit` frames; returns the
// frames it took.
inline int wait_for_input(engine::HeadlessStage& stage, int limit) {
    int frames = 0;
    while (frames < limit && !stage.engine().event_dispatcher().enabled()) {
        stage.step();
        ++frames;
    }
    return frames;
}

// Calls `f(row, col, ch)` for every cell of a text board, rows top (row 8) first.
template <class Rows, class F>
void for_each_text_cell(const Rows& rows_top_first, F f) {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            f(r, c, rows_top_first[size_t(8 - r)][size_t(c)]);
}

template <class M>
class ModeStage {
  public:
    explicit ModeStage(uint64_t seed = 1) : game_(seeded(seed)) {
        reset_game_statics();
        game_.launch_to_menu();
    }

    engine::HeadlessStage& stage() { return *game_; }

    // Level `level` unlocked first and opened, then `frames` frames for its start panel.
    M& open(int level, int frames = 20) {
        HelloWorld::unlock_level = std::max(HelloWorld::unlock_level, level - 1);
        launch_level(stage(), level);
        stage().step(frames);
        return scene();
    }

    // Taps the start button where the mode's settings put it; false when it is missing.
    bool tap_start_button() {
        M& s = scene();
        EXPECT_NE(s.start_panel, nullptr);
        if (!s.start_panel)
            return false;
        const orbelune::ButtonPath path = s.settings().start_button;
        engine::Node* holder =
            path.holder ? s.start_panel->get_child_by_name(path.holder) : s.start_panel;
        auto* button = holder
                           ? dynamic_cast<engine::Button*>(holder->get_child_by_name(path.button))
                           : nullptr;
        EXPECT_NE(button, nullptr) << path.button;
        if (!button)
            return false;
        tap_node(stage(), *button);
        return true;
    }

    // The mode layer of the running scene; null when the running scene is another screen.
    M* find_scene() {
        engine::Scene* running = stage().running_scene();
        if (!running)
            return nullptr;
        for (const auto& child : running->children())
            if (auto* layer = dynamic_cast<M*>(child.get()))
                return layer;
        return nullptr;
    }
    M& scene() {
        M* s = find_scene();
        EXPECT_NE(s, nullptr) << "no scene of the mode is running";
        return *s;
    }

    Balloon& piece(int row, int col) { return *scene().grid[size_t(row)][size_t(col)]; }
    void tap_cell(int row, int col) { stage().tap(orbelune::board::cell_centre(row, col)); }
    int settle(int limit) { return wait_for_input(stage(), limit); }

  protected:
    GameStage& game() { return game_; }

  private:
    GameStage game_;
};

}  // namespace testing_support
