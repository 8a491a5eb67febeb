/*
 * Ends a colour level at exactly 0 moves or on a win; 3 moves left pay 300 points, a last-move win
 * none.
 */
#include "modes/gameplay3.h"

gameplay3::gameplay3(engine::Engine& engine)
    : orbelune::ColourScene(engine, colour_scene_settings(orbelune::Mode::gameplay3),
                            orbelune::ColourSettings{},
                            orbelune::ColourStatics{Red, Green, Yellow, moves}) {}

bool gameplay3::level_over() const {
    return moves == 0 || level_won();
}

// 100 points for every move left.
int gameplay3::win_bonus() const {
    return 100 * moves;
}
