// The scene rules that the two ingredient modes share. Ingredients (kinds 6 to 8) cannot be
// popped; they only fall. The start fill puts five in the top row and every refill of five or
// more brings one; 0.6 s after each settling `gifts` collects every ingredient standing in the
// bottom row, column by column, each collection settling and refilling again. The counters are
// the mode's own statics; what ends the level and what a win pays are the mode's.
#pragma once

#include <array>

#include "board/board_scene.h"
#include "modes/ingredient_rules.h"

namespace engine {
class Label;
}

namespace orbelune {

struct IngredientSettings {
    const char* counter_font = "fonts/ingrdt.fnt";  // the counters on the head-up icons
    // The target picture behind the icons is placed by the icon blocks, so a level asking for
    // nothing leaves it where it was made; otherwise it is placed in any case.
    bool target_placed_by_icons = true;
    float copy_spin_time = 1.0f;  // a collected piece's copy turns twice around in this time
};

// The mode's statics: the live counters during play.
struct IngredientStatics {
    int& moves;
    int& ingrdt1;
    int& ingrdt2;
    int& ingrdt3;
};

class IngredientScene : public BoardScene {
  public:
    // The settings both ingredient modes start from; each mode changes what it needs.
    static SceneSettings ingredient_scene_settings(Mode mode);

    IngredientScene(engine::Engine& engine, SceneSettings settings, IngredientSettings ingredient,
                    IngredientStatics statics);

    // Collects every ingredient (or any piece above the empty kind) in the bottom row.
    void gifts();

    int level_ingrdt1 = 0;
    int level_ingrdt2 = 0;
    int level_ingrdt3 = 0;
    int level_moves = 0;
    engine::Label* ingrdt1_label = nullptr;
    engine::Label* ingrdt2_label = nullptr;
    engine::Label* ingrdt3_label = nullptr;
    bool first_two_asked = false;
    bool all_three_asked = false;

  protected:
    void copy_launch_values() override;
    void restore_launch_values() override;
    void build_objective() override;
    void decorate_start_panel(engine::Node& panel) override;
    void on_piece_made(Balloon& piece) override;
    void show_counters() override;
    void spend_move() override;
    int bar_points_per_percent() const override;
    void send_flying(Balloon& piece) override;
    void after_settling() override;
    void on_refilled(Balloon& piece, size_t index, size_t count) override;
    bool level_won() const override;
    void decorate_fail_panel(engine::Node& panel) override;

    ingredients::Asked asked() const { return {level_ingrdt1, level_ingrdt2, level_ingrdt3}; }

  private:
    // The static and the icon label of an ingredient kind; null for any other kind.
    int* counter_of(int kind) const;
    engine::Label** label_of(int kind);
    // Blue "%i" labels of the counters on a panel, kinds 6, 7 and 8 side by side.
    std::array<engine::Label*, ingredients::kind_count> add_panel_counts(engine::Node& panel,
                                                                         bool only_missing);
    void collect(Balloon& piece);
    void make_ingredient(Balloon& piece, int z_order);

    IngredientSettings ingredient_;
    IngredientStatics statics_;
};

}  // namespace orbelune
