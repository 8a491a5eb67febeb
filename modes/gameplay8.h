// Colour collection against the clock: pop `Red`, `Green` and `Yellow` pieces (colours 4, 3
// and 0) before the clock's hundred steps of 30 frames run out. The colour rules are those of
// ColourScene and the clock that of TimedScene; this mode adds a board that falls into place
// row by row, moves that are counted but drawn transparent, quicker copies and the fail sound
// before its panel.
#pragma once

#include <memory>

#include "board/timed_scene.h"
#include "modes/colour_scene.h"

class gameplay8 : public orbelune::TimedScene<orbelune::ColourScene> {
  public:
    // Level parameters, written by the launchers; the live counters during play. `moves` is
    // lowered by each pop but ends nothing.
    static inline thread_local int Red = 0;
    static inline thread_local int Green = 0;
    static inline thread_local int Yellow = 0;
    static inline thread_local int moves = 0;

    static constexpr int step_frames = 30;

    explicit gameplay8(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay8>(engine);
    }

  protected:
    double arrival_time(int row, int col) const override;
    bool level_over() const override;
};
