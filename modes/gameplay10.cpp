/*
 * Sets up the ingredient scene for play against the clock: the shared settings are fetched first
 * and then overridden, the base gets this mode's own counters, and the level ends by time or by a
 * win.
 */
#include "modes/gameplay10.h"

namespace {

orbelune::SceneSettings mode_settings() {
    orbelune::SceneSettings s =
        orbelune::IngredientScene::ingredient_scene_settings(orbelune::Mode::gameplay10);
    s.background = "image/bg3.jpg";
    s.moves_display = orbelune::MovesDisplay::transparent;
    s.start_stars = {
        {{{135, 440}, {245, 470}, {355, 440}}}, {{{135, 440}, {245, 470}}}, {135, 440}};
    s.start_offset = {0, -800};
    s.fail_sound_first = true;
    return s;
}

orbelune::IngredientSettings ingredient_settings() {
    orbelune::IngredientSettings i;
    i.counter_font = "fonts/font.fnt";
    i.target_placed_by_icons = false;
    i.copy_spin_time = 0.5f;
    return i;
}

}  // namespace

gameplay10::gameplay10(engine::Engine& engine)
    : TimedScene(frames_per_step, engine, mode_settings(), ingredient_settings(),
                 orbelune::IngredientStatics{moves, ingrdt1, ingrdt2, ingrdt3}) {}

// The board rises row by row; the bottom row is in place at once.
double gameplay10::arrival_time(int row, int) const {
    // Row 3 gets 0.3 in every column, since the column is ignored.
    return row * 0.1;
}

// The moves are not tested here, so they may fall below zero without ending the level.
bool gameplay10::level_over() const {
    return timer_percent >= steps || level_won();
}
