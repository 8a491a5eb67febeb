/*
 * Reads the state of a running game into plain values for the lab, without changing the game.
 * find_board_scene gets the layer, from which the grid and the clock are read. The goal comes from
 * counters that belong to the mode and not to a scene object, so current_goal needs no scene and
 * describes whatever game those counters serve at the time of the call.
 */
#include "tools/lab/scene_probe.h"

#include <algorithm>

#include "board/step_clock.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "modes/gameplay1.h"
#include "modes/gameplay10.h"
#include "modes/gameplay11.h"
#include "modes/gameplay2.h"
#include "modes/gameplay3.h"
#include "modes/gameplay7.h"
#include "modes/gameplay8.h"

namespace orbelune::lab {

namespace {

// Colour numbers of the colour modes' counters.
constexpr int red = 4;
constexpr int green = 3;
constexpr int yellow = 0;

// Counts at or below zero become 0, so a colour already satisfied asks for nothing more.
void want_colours(Goal& goal, int r, int g, int y) {
    goal.colours_needed[red] = std::max(r, 0);
    goal.colours_needed[green] = std::max(g, 0);
    goal.colours_needed[yellow] = std::max(y, 0);
}

// Keeps only whether a kind is still wanted, not how many: counts of 2, 0 and 1 mark kinds 6 and
// 8.
void want_ingredients(Goal& goal, int first, int second, int third) {
    goal.sinking[6] = first > 0;
    goal.sinking[7] = second > 0;
    goal.sinking[8] = third > 0;
}

}  // namespace

// Searches the direct children only and returns the first match, which stays owned by its parent.
BoardScene* find_board_scene(engine::Scene* scene) {
    if (!scene)
        return nullptr;
    for (const auto& child : scene->children())
        if (auto* board = dynamic_cast<BoardScene*>(child.get()))
            return board;
    return nullptr;
}

bool board_filled(const BoardScene& scene) {
    for (const auto& row : scene.grid)
        for (const Balloon* piece : row)
            if (!piece)
                return false;
    return true;
}

BoardSnapshot snapshot(const BoardScene& scene) {
    BoardSnapshot s;
    for (size_t r = 0; r < board::size; ++r)
        for (size_t c = 0; c < board::size; ++c) {
            const Balloon* piece = scene.grid[r][c];
            // A missing piece is recorded as empty_kind without a marker, so a partly filled board
            // can be read too.
            s.kinds[r][c] = piece ? piece->kind : board::empty_kind;
            // A fruit marker is the one child of a coloured piece's picture.
            s.markers[r][c] = piece && board::is_colour(piece->kind) && piece->sprite &&
                              piece->sprite->child_count() == 1;
        }
    return s;
}

Goal current_goal(Mode mode) {
    Goal goal;
    switch (mode) {
        case Mode::gameplay3:
            want_colours(goal, gameplay3::Red, gameplay3::Green, gameplay3::Yellow);
            break;
        case Mode::gameplay8:
            want_colours(goal, gameplay8::Red, gameplay8::Green, gameplay8::Yellow);
            break;
        case Mode::gameplay1:
            goal.markers_needed = std::max(gameplay1::fruit_left, 0);
            break;
        case Mode::gameplay11:
            goal.markers_needed = std::max(gameplay11::fruit_left, 0);
            break;
        case Mode::gameplay2:
            want_ingredients(goal, gameplay2::ingrdt1, gameplay2::ingrdt2, gameplay2::ingrdt3);
            break;
        case Mode::gameplay10:
            want_ingredients(goal, gameplay10::ingrdt1, gameplay10::ingrdt2, gameplay10::ingrdt3);
            break;
        case Mode::gameplay7:
            // One counter covers three kinds: while it is above zero, kinds 9, 10 and 11 are all
            // marked.
            for (int kind = 9; kind <= 11; ++kind)
                goal.sinking[size_t(kind)] = gameplay7::bomb > 0;
            break;
        case Mode::gameplay4:
        case Mode::gameplay9:
        case Mode::gameplay6:
            break;  // points are the goal
    }
    return goal;
}

// Goes by the scene's type, not by a mode. A scene that is no StepClock gives nothing, which a
// caller can tell from a clock still at 0.
std::optional<int> clock_steps(const BoardScene& scene) {
    if (const auto* clock = dynamic_cast<const StepClock*>(&scene))
        return clock->timer_percent;
    return std::nullopt;
}

}  // namespace orbelune::lab
