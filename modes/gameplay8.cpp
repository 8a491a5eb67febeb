/*
 * Sets up a colour level on a clock by adjusting the shared colour settings, and ends it when the
 * clock is full or the colours are in; the move count is handed on but not tested here.
 */
#include "modes/gameplay8.h"

namespace {

orbelune::SceneSettings mode_settings() {
    orbelune::SceneSettings s =
        orbelune::ColourScene::colour_scene_settings(orbelune::Mode::gameplay8);
    s.moves_display = orbelune::MovesDisplay::transparent;
    s.start_stars = {
        {{{135, 440}, {245, 470}, {355, 440}}}, {{{135, 440}, {245, 470}}}, {135, 440}};
    s.start_offset = {0, 800};
    s.fail_sound_first = true;
    return s;
}

orbelune::ColourSettings colour_settings() {
    orbelune::ColourSettings c;
    c.yellow_icon = {295, 560};
    c.target_placed_by_red_green = true;
    c.copy_time = 0.3f;
    return c;
}

}  // namespace

gameplay8::gameplay8(engine::Engine& engine)
    : TimedScene(step_frames, engine, mode_settings(), colour_settings(),
                 orbelune::ColourStatics{Red, Green, Yellow, moves}) {}

// The board falls into place row by row; the bottom row is there at once.
double gameplay8::arrival_time(int row, int) const {
    // Row 0 gives 0 and row 8 gives 0.8.
    return row * 0.1;
}

// A win ends the level at once, without waiting for the clock.
bool gameplay8::level_over() const {
    return timer_percent >= steps || level_won();
}
