// A mode played against the clock: the mode's scene `Base` with the step clock added. The
// clock is built with the scene, starts on the first touch on a cell, calls the level-end test
// on its hundredth step, stops at a win and pays 40 points for every step left. It takes the
// scene's one per-frame update.
#pragma once

#include <utility>

#include "board/board_scene.h"
#include "board/step_clock.h"

namespace orbelune {

template <class Base>
class TimedScene : public Base, public StepClock {
  public:
    static constexpr int points_per_step_left = 40;

    template <class... BaseArgs>
    explicit TimedScene(int frames_per_step, BaseArgs&&... base_args)
        : Base(std::forward<BaseArgs>(base_args)...), StepClock(frames_per_step) {}

  protected:
    void build_extras() override {
        Base::build_extras();
        timer_running = false;
        timer_frames = 0;
        timer_percent = 0;
        timer_bar = build_timer_bar(*this);
        this->schedule_update([this](float) {
            if (tick())
                this->level_complete();
        });
    }
    void after_cell_touch() override {
        Base::after_cell_touch();
        timer_running = true;
    }
    void on_win() override {
        timer_running = false;
        Base::on_win();
    }
    int win_bonus() const override { return points_per_step_left * steps_left(); }
};

}  // namespace orbelune
