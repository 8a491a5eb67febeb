/*
 * Counts frames into steps for a clock and builds the bar that shows them; the caller links the
 * two through `timer_bar`.
 */
#include "board/step_clock.h"

#include "engine/core/progress_bar.h"
#include "engine/core/sprite.h"

namespace orbelune {

bool StepClock::tick() {
    if (!timer_running)
        return false;
    // With 6 frames per step, five calls return here and the sixth takes the step.
    if (++timer_frames < frames_per_step)
        return false;
    if (timer_bar)
        timer_bar->set_percent(float(timer_percent));
    ++timer_percent;
    timer_frames = 0;
    // Equality, not >=, so step 101 returns false again.
    return timer_percent == steps;
}

engine::ProgressBar* build_timer_bar(engine::Node& scene) {
    engine::Engine& e = scene.engine();
    auto bar = engine::ProgressBar::create(e, "image/timer2.png");
    bar->set_direction(engine::BarDirection::from_left);
    bar->set_anchor({0, 0});
    bar->set_position(150, 530);
    bar->set_scale_y(0.9f);
    bar->set_percent(0);
    auto frame = engine::Sprite::create(e, "image/timer1.png");
    frame->set_anchor({0, 0});
    frame->set_position(0, -1);
    frame->set_scale_y(1.1f);
    bar->add(std::move(frame), 51);
    auto watch = engine::Sprite::create(e, "image/watch.png");
    watch->set_anchor({0, 0});
    watch->set_position(-40, 0);
    watch->set_scale(0.6f);
    bar->add(std::move(watch), 52);
    // The scene takes ownership; the returned pointer only observes the bar.
    return scene.add(std::move(bar), 50);
}

}  // namespace orbelune
