// The clock of the timed modes: 100 steps of a fixed number of frames, standing still until
// the first touch on a cell. It counts frames, not seconds, so it stops with the frame loop.
#pragma once

namespace engine {
class Node;
class ProgressBar;
}  // namespace engine

namespace orbelune {

class StepClock {
  public:
    static constexpr int steps = 100;

    explicit StepClock(int frames_per_step) : frames_per_step(frames_per_step) {}

    // One frame of the clock. The bar shows the step count from before each step. Returns true
    // on the one frame in which the hundredth step is taken; the clock goes on counting after.
    bool tick();
    // Steps still to go, the base of the time bonus.
    int steps_left() const { return steps - timer_percent; }

    engine::ProgressBar* timer_bar = nullptr;
    bool timer_running = false;
    int timer_frames = 0;
    int timer_percent = 0;
    int frames_per_step;
};

// The clock display: "image/timer2.png" filling from the left at (150, 530), with its frame
// and watch; added to `scene` with z-order 50.
engine::ProgressBar* build_timer_bar(engine::Node& scene);

}  // namespace orbelune
