// Ingredients against the clock: bring the asked ingredients down before the clock's hundred
// steps of 22 frames run out. The ingredient rules are those of IngredientScene and the clock
// that of TimedScene; this mode adds a board that rises from below, moves that are counted but
// drawn transparent, and the fail sound before its panel.
#pragma once

#include <memory>

#include "board/timed_scene.h"
#include "modes/ingredient_scene.h"

class gameplay10 : public orbelune::TimedScene<orbelune::IngredientScene> {
  public:
    // Level parameters, written by the launchers; the live counters during play. `moves` is
    // lowered by each pop but ends nothing.
    static inline thread_local int moves = 0;
    static inline thread_local int ingrdt1 = 0;
    static inline thread_local int ingrdt2 = 0;
    static inline thread_local int ingrdt3 = 0;

    static constexpr int frames_per_step = 22;

    explicit gameplay10(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay10>(engine);
    }

  protected:
    double arrival_time(int row, int col) const override;
    bool level_over() const override;
};
