// Fruit collection with moves: collect `fruit_left` fruits within `moves` pops. The fruit
// rules are those of FruitScene; this mode adds the moves and their bonus, and shows the marks
// of a one- or two-star win at half size.
#pragma once

#include <memory>

#include "modes/fruit_scene.h"

class gameplay1 : public orbelune::FruitScene {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int fruit_left = 0;
    static inline thread_local int moves = 0;

    explicit gameplay1(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay1>(engine);
    }

    int level_moves = 0;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void show_counters() override;
    void spend_move() override;
    bool level_over() const override;
    int win_bonus() const override;
};
