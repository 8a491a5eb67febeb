// The scene rules that the two colour modes share: pop given numbers of red, green and yellow
// pieces (colours 4, 3 and 0). A pop lowers its colour's counter by the group's size in the
// frame of the tap, and each popped piece sends a copy of itself to that colour's icon (or off
// the bottom once the colour is done); the icon's label follows as the copies land. The icons
// drift and ripple in a grid node running the waves effect. The counters are the mode's own
// statics; what ends the level and what a win pays are the mode's.
#pragma once

#include "board/board_scene.h"
#include "modes/colour_rules.h"

namespace engine {
class GridNode;
class Label;
class Sprite;
}  // namespace engine

namespace orbelune {

struct ColourSettings {
    engine::Vec2 yellow_icon{290, 560};
    // The target picture behind the icons stands at (240, 670) from the start and each icon
    // block sets its scale; or only the green and red blocks place and scale it.
    bool target_placed_by_red_green = false;
    float copy_time = 0.5f;  // a popped piece's copy flies to its target in this time
};

// The mode's statics: the live counters during play.
struct ColourStatics {
    int& Red;
    int& Green;
    int& Yellow;
    int& moves;
};

class ColourScene : public BoardScene {
  public:
    // The settings both colour modes start from; each mode changes what it needs.
    static SceneSettings colour_scene_settings(Mode mode);

    ColourScene(engine::Engine& engine, SceneSettings settings, ColourSettings colour,
                ColourStatics statics);

    // Brings the icons' labels up to the counters; each landing copy calls it.
    void left_bln();

    int level_red = 0;
    int level_green = 0;
    int level_yellow = 0;
    int level_moves = 0;
    engine::Label* red_label = nullptr;
    engine::Label* green_label = nullptr;
    engine::Label* yellow_label = nullptr;
    bool red_green_asked = false;
    bool all_colours_asked = false;
    engine::Sprite* target_picture = nullptr;
    engine::GridNode* icon_grid = nullptr;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void build_objective() override;
    void decorate_start_panel(engine::Node& panel) override;
    void show_counters() override;
    void on_pop_start(int colour, int count) override;
    void spend_move() override;
    int bar_points_per_percent() const override;
    void send_flying(Balloon& piece) override;
    bool level_won() const override;
    void decorate_fail_panel(engine::Node& panel) override;

    colours::Counters counters() const { return {statics_.Red, statics_.Green, statics_.Yellow}; }
    int moves() const { return statics_.moves; }

  private:
    // The static and the icon label of a counted colour; null for colours 1 and 2.
    int* counter_of(int colour) const;
    engine::Label** label_of(int colour);
    void add_icon(int colour);

    ColourSettings colour_;
    ColourStatics statics_;
    engine::Vec2 fly_target_;  // where the copies of the pop under way fly
};

}  // namespace orbelune
