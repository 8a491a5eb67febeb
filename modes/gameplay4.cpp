/*
 * Runs a score level on two statics, of which the pops lower `moves` in place. The launch values
 * must be copied into the scene before the first pop, as restoring writes those copies back.
 */
#include "modes/gameplay4.h"

gameplay4::gameplay4(engine::Engine& engine)
    : orbelune::BoardScene(engine, orbelune::SceneSettings{}) {}

void gameplay4::copy_launch_values() {
    level_target = target;
    level_moves = moves;
}

void gameplay4::restore_launch_values() {
    target = level_target;
    moves = level_moves;
}

void gameplay4::decorate_start_panel(engine::Node& panel) {
    add_number(panel, "fonts/target.fnt", target, {240, 300}, 0.9f, 5001);
}

void gameplay4::show_counters() {
    show_number(moves_label, moves);
    show_number(target_label, target);
}

void gameplay4::spend_move() {
    --moves;
    show_number(moves_label, moves);
}

bool gameplay4::level_over() const {
    return moves == 0 || score >= target;
}

// Moves play no part, so a target reached by the last pop still wins: 500 of 500 points with 0
// moves left is a win with a bonus of 0.
bool gameplay4::level_won() const {
    return score >= target;
}

// 100 points for every move left.
int gameplay4::win_bonus() const {
    return 100 * moves;
}

void gameplay4::decorate_fail_panel(engine::Node& panel) {
    add_number(panel, "fonts/target.fnt", target, {240, 320}, 0.6f, 5001);
    add_number(panel, "fonts/target.fnt", score, {240, 220}, 0.6f, 5001);
}
