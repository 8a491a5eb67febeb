/*
 * Runs the fruit scene on a clock instead of moves, so fruit_left is the one counter handed to the
 * base, which saves and restores it without help from this class.
 */
#include "modes/gameplay11.h"

namespace {

orbelune::SceneSettings mode_settings() {
    orbelune::SceneSettings s =
        orbelune::FruitScene::fruit_scene_settings(orbelune::Mode::gameplay11);
    s.background = "image/bg1.jpg";
    s.moves_display = orbelune::MovesDisplay::none;
    s.start_offset = {0, -800};
    s.fail_level_number_at = {300, 570};
    s.fail_sound_first = true;
    s.win_shows_hud_score = false;
    return s;
}

orbelune::FruitSettings fruit_settings() {
    orbelune::FruitSettings f;
    f.icon_rock_degrees = 6;
    // With no end node on the icon, the base aims the copies at copy_end, left at (240, 700).
    f.fruit_target = false;
    return f;
}

}  // namespace

gameplay11::gameplay11(engine::Engine& engine)
    : TimedScene(step_frames, engine, mode_settings(), fruit_settings(), fruit_left) {}

// The board rises column by column, whatever the row.
double gameplay11::arrival_time(int, int col) const {
    return col * 0.1;
}

bool gameplay11::level_over() const {
    return timer_percent >= steps || fruit_left <= 0;
}
