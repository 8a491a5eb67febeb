// House building: every popped piece sends a copy of itself flying into the house at the top
// right, and the house grows with the score. A full house sends the dog walking to it; its
// arrival wins. Running out of moves first loses. A per-frame check ends the level, not the
// refill, and the board takes no taps once the dog has left its place.
#pragma once

#include <memory>

#include "board/board_scene.h"

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

class gameplay6 : public orbelune::BoardScene {
  public:
    // Level parameters, written by the launchers; `moves` is also the live count.
    static inline thread_local int moves = 0;

    explicit gameplay6(engine::Engine& engine);
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine) {
        return create_scene<gameplay6>(engine);
    }

    // The end of a copy's flight: the house takes the size of the score, full at 55 times
    // the star divisor.
    void grow_house();
    // Once a frame: ends the level when the house is full or the moves are spent, and notes
    // the dog's arrival at the house.
    void watch_level();

    int level_moves = 0;
    engine::Sprite* house = nullptr;
    float house_scale = 0.1f;
    bool house_full = false;
    engine::Armature* dog_armature = nullptr;
    bool dog_arrived = false;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void build_objective() override;
    void decorate_start_panel(engine::Node&) override {}
    void build_extras() override;
    void show_counters() override;
    bool takes_taps() const override;
    void spend_move() override;
    int bar_points_per_percent() const override;
    void send_flying(Balloon& piece) override;
    void refill_landed() override {}
    void before_end_test() override;
    bool level_over() const override;
    bool level_won() const override;
    void on_win() override;
    int win_bonus() const override;
    void show_fail_panel() override;
    void decorate_fail_panel(engine::Node&) override {}

  private:
    bool dog_at_start() const;
};
