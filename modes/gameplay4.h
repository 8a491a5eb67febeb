// Score target with moves, the reference mode: reach `target` points within `moves` pops.
// Everything else is the board core as it stands.
#pragma once

#include <memory>

#include "board/board_scene.h"

class gameplay4 : public orbelune::BoardScene {
  public:
    // Level parameters, written by the launchers; `moves` is also the live count.
    static inline thread_local int target = 0;
    static inline thread_local int moves = 0;

    explicit gameplay4(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay4>(engine);
    }

    int level_target = 0;
    int level_moves = 0;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void decorate_start_panel(engine::Node& panel) override;
    void show_counters() override;
    void spend_move() override;
    bool level_over() const override;
    bool level_won() const override;
    int win_bonus() const override;
    void decorate_fail_panel(engine::Node& panel) override;
};
