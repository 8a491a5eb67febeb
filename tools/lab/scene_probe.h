// What the lab reads from a running game scene, through the board core's public fields only:
// the scene itself, the kinds and markers on the board, what the level still wants, and the
// clock of the timed modes.
#pragma once

#include <optional>

#include "board/board_scene.h"
#include "tools/lab/board_model.h"

namespace engine {
class Scene;
}

namespace orbelune::lab {

// The game scene's layer, or null when the running scene is not a game scene.
BoardScene* find_board_scene(engine::Scene* scene);

// False until the start fill has placed all 81 pieces.
bool board_filled(const BoardScene& scene);
BoardSnapshot snapshot(const BoardScene& scene);

// Read from the mode's live counters.
Goal current_goal(Mode mode);

// Clock steps taken so far, for a scene of a timed mode.
std::optional<int> clock_steps(const BoardScene& scene);

}  // namespace orbelune::lab
