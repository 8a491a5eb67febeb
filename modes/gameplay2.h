// Ingredients with moves: bring the asked ingredients down to the bottom row within `moves`
// pops. The ingredient rules are those of IngredientScene; this mode adds the moves as its end,
// a board that slides in from the right, a pause before each refill's end test, and a bonus of
// 200 points for every move left.
#pragma once

#include <memory>

#include "modes/ingredient_scene.h"

class gameplay2 : public orbelune::IngredientScene {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int moves = 0;
    static inline thread_local int ingrdt1 = 0;
    static inline thread_local int ingrdt2 = 0;
    static inline thread_local int ingrdt3 = 0;

    explicit gameplay2(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay2>(engine);
    }

  protected:
    double arrival_time(int row, int col) const override;
    bool level_over() const override;
    int win_bonus() const override;
};
