#include "modes/gameplay2.h"

namespace {

orbelune::SceneSettings mode_settings() {
    orbelune::SceneSettings s =
        orbelune::IngredientScene::ingredient_scene_settings(orbelune::Mode::gameplay2);
    s.background = "image/bg4.jpg";
    s.start_stars = {
        {{{130, 440}, {240, 470}, {350, 440}}}, {{{130, 440}, {240, 470}}}, {130, 440}};
    s.start_offset = {480, 0};
    // The end test waits until the gifts of the same settling (at 0.6 s) have run.
    s.refill_end_delay = 0.4f;
    return s;
}

}  // namespace

gameplay2::gameplay2(engine::Engine& engine)
    : orbelune::IngredientScene(engine, mode_settings(), orbelune::IngredientSettings{},
                                {moves, ingrdt1, ingrdt2, ingrdt3}) {}

// The whole board slides in together.
double gameplay2::arrival_time(int, int) const {
    return 1.0;
}

bool gameplay2::level_over() const {
    return moves == 0 || level_won();
}

// 200 points for every move left.
int gameplay2::win_bonus() const {
    return 200 * moves;
}
