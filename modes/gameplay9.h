// Score target against the clock: reach `target` points before the clock of 100 steps of 24
// frames is full. Moves are not limited: `moves` still drops with each pop, shown only in a
// transparent label. The board slides in from the left, and time left is paid as a bonus.
#pragma once

#include <memory>

#include "board/timed_scene.h"

class gameplay9 : public orbelune::TimedScene<orbelune::BoardScene> {
  public:
    // Level parameters, written by the launchers; the live counters during play. No launcher
    // sets `moves`.
    static inline thread_local int target = 0;
    static inline thread_local int moves = 0;

    static constexpr int step_frames = 24;

    explicit gameplay9(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay9>(engine);
    }

    int level_target = 0;
    int level_moves = 0;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void decorate_start_panel(engine::Node& panel) override;
    double arrival_time(int row, int col) const override;
    void show_counters() override;
    void spend_move() override;
    int bar_points_per_percent() const override;
    bool level_over() const override;
    bool level_won() const override;
    void decorate_fail_panel(engine::Node& panel) override;
};
