/*
 * Runs a score level that a full clock or a reached target ends. The launch values are copied into
 * the scene before play and written back from there, because pops lower `moves` in place. That
 * count is drawn but not tested, so it may fall below 0 without effect on the end.
 */
#include "modes/gameplay9.h"

#include "progress/hello_world.h"

namespace {

orbelune::SceneSettings mode_settings() {
    orbelune::SceneSettings s;
    s.mode = orbelune::Mode::gameplay9;
    s.moves_display = orbelune::MovesDisplay::transparent;
    s.start_offset = {-480, 0};
    s.fail_sound_first = true;
    s.back_key_log = false;
    s.back_fade = 1.0f;
    return s;
}

}  // namespace

gameplay9::gameplay9(engine::Engine& engine) : TimedScene(step_frames, engine, mode_settings()) {}

void gameplay9::copy_launch_values() {
    level_target = target;
    level_moves = moves;
}

void gameplay9::restore_launch_values() {
    target = level_target;
    moves = level_moves;
}

void gameplay9::decorate_start_panel(engine::Node& panel) {
    add_number(panel, "fonts/target.fnt", target, {240, 300}, 0.9f, 5001);
}

// The whole board slides in from the left at once.
double gameplay9::arrival_time(int, int) const {
    // The same time for every cell keeps the board together as one block.
    return 0.5;
}

void gameplay9::show_counters() {
    show_number(moves_label, moves);
    show_number(target_label, target);
}

void gameplay9::spend_move() {
    --moves;
    show_number(moves_label, moves);
}

// The bar fills by the star divisor, not by the reference 40 points per percent.
int gameplay9::bar_points_per_percent() const {
    return HelloWorld::score_divident;
}

bool gameplay9::level_over() const {
    return timer_percent >= steps || score >= target;
}

// The clock is left out, so a target reached just as the clock fills still counts as a win.
bool gameplay9::level_won() const {
    return score >= target;
}

void gameplay9::decorate_fail_panel(engine::Node& panel) {
    add_number(panel, "fonts/target.fnt", target, {240, 320}, 0.6f, 5001);
    add_number(panel, "fonts/target.fnt", score, {240, 220}, 0.6f, 5001);
}
