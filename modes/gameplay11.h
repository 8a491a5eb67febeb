// Fruit collection against the clock: collect `fruit_left` fruits before the clock of 100 steps
// of 22 frames is full. The fruit rules of FruitScene without moves: no moves display, a board
// that rises into place column by column, and the clock's time bonus.
#pragma once

#include <memory>

#include "board/timed_scene.h"
#include "modes/fruit_scene.h"

class gameplay11 : public orbelune::TimedScene<orbelune::FruitScene> {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int fruit_left = 0;

    static constexpr int step_frames = 22;

    explicit gameplay11(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay11>(engine);
    }

  protected:
    double arrival_time(int row, int col) const override;
    void spend_move() override {}
    bool level_over() const override;
};
