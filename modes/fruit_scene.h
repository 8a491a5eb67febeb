// The fruit rules that the two fruit modes share: a fruit is a marker on a piece; the start
// fill puts one on every cell whose row + column is a multiple of 5, and a refill of n > 5
// pieces hands out n - 5 more. Popping a marked piece collects it: the counter (the mode's
// `fruit_left` static) drops in the frame of the tap, the label follows when the marker lands.
// The level is won once no fruit is left; what ends it otherwise is the mode's own.
#pragma once

#include "board/board_scene.h"

namespace engine {
class Sprite;
}

namespace orbelune {

struct FruitSettings {
    float icon_rock_degrees = 5;  // the fruit icon rocks this far each way
    bool fruit_target = true;     // the icon holds the end point of the flying copies
    // The copy of a popped piece flies to the icon's end point, or else to `copy_end`.
    engine::Vec2 copy_end{240, 700};
    engine::Vec2 copy_control2{290, 780};  // the second control point of its last leg
};

class FruitScene : public BoardScene {
  public:
    // The settings both fruit modes start from; each mode changes what it needs.
    static SceneSettings fruit_scene_settings(Mode mode);

    // `fruit_left` is the mode's live fruit counter, its static of that name.
    FruitScene(engine::Engine& engine, SceneSettings settings, FruitSettings fruit,
               int& fruit_left);

    // Writes the fruits still to collect into `collect_label` (when a marker lands).
    void fruit_ll();

    int level_fruit_left = 0;
    engine::Sprite* fruit_target = nullptr;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void build_objective() override;
    void decorate_start_panel(engine::Node& panel) override;
    void on_piece_made(Balloon& piece) override;
    void show_counters() override;
    int bar_points_per_percent() const override;
    void send_flying(Balloon& piece) override;
    void count_marker() override;
    void marker_arrived() override { fruit_ll(); }
    void on_refilled(Balloon& piece, size_t index, size_t count) override;
    bool level_won() const override;
    void decorate_fail_panel(engine::Node& panel) override;

  private:
    FruitSettings fruit_;
    int& fruit_left_;
};

}  // namespace orbelune
