/*
 * Adds a limited supply of moves to the shared fruit scene, extending the base hooks so that moves
 * is saved, restored and shown together with the fruit counter.
 */
#include "modes/gameplay1.h"

namespace {

orbelune::SceneSettings mode_settings() {
    orbelune::SceneSettings s =
        orbelune::FruitScene::fruit_scene_settings(orbelune::Mode::gameplay1);
    s.partial_star_scale = 0.5f;
    return s;
}

orbelune::FruitSettings fruit_settings() {
    orbelune::FruitSettings f;
    f.copy_control2 = {290, 750};
    return f;
}

}  // namespace

gameplay1::gameplay1(engine::Engine& engine)
    : orbelune::FruitScene(engine, mode_settings(), fruit_settings(), fruit_left) {}

void gameplay1::copy_launch_values() {
    FruitScene::copy_launch_values();
    level_moves = moves;
}

void gameplay1::restore_launch_values() {
    FruitScene::restore_launch_values();
    moves = level_moves;
}

void gameplay1::show_counters() {
    show_number(moves_label, moves);
    FruitScene::show_counters();
}

void gameplay1::spend_move() {
    --moves;
    show_number(moves_label, moves);
}

// Collecting the last fruit with the last move meets both tests; level_won looks only at the
// fruit, so that still counts as won.
bool gameplay1::level_over() const {
    return fruit_left <= 0 || moves <= 0;
}

// 100 points for every move left.
int gameplay1::win_bonus() const {
    return 100 * moves;
}
