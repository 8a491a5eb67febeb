// Colour collection with moves: pop `Red`, `Green` and `Yellow` pieces (colours 4, 3 and 0)
// within `moves` pops. The colour rules are those of ColourScene; this mode adds the moves
// that end the level and their bonus.
#pragma once

#include <memory>

#include "modes/colour_scene.h"

class gameplay3 : public orbelune::ColourScene {
  public:
    // Level parameters, written by the launchers; the live counters during play.
    static inline thread_local int Red = 0;
    static inline thread_local int Green = 0;
    static inline thread_local int Yellow = 0;
    static inline thread_local int moves = 0;

    explicit gameplay3(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay3>(engine);
    }

  protected:
    bool level_over() const override;
    int win_bonus() const override;
};
