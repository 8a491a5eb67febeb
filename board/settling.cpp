// Settling and refill: the pieces fall into the gaps with a hop, a squash and a wobble of
// their row and column, then every empty piece left at the top takes a random colour and
// drops in. The kinds are final before this returns; the landings only move pictures and
// finally call the level-end test and switch input back on.
#include "board/board_scene.h"

#include <utility>

#include "engine/core/sprite.h"

namespace orbelune {

using engine::Vec2;

namespace {

// A hop, a drop of one cell, and a squash on landing. A piece that falls n cells gets n of
// these at once; their moves add up to n cells in the same time.
engine::ActionPtr fall_sequence(engine::Sprite* picture) {
    using namespace engine;
    return sequence(move_by(0.1f, {0, 2}), scale_to(0.1f, 1.1f), move_by(0.1f, {0, -2}),
                    move_by(0.2f, {0, -50}), call_func([picture] {
                        picture->set_anchor({0.5f, 0.7f});
                    }),
                    scale_to(0.08f, 1, 0.8f), scale_to(0.15f, 1, 1), call_func([picture] {
                        picture->set_anchor({0.5f, 0.5f});
                    }));
}

}  // namespace

void BoardScene::ReallocateFruits() {
    enable_input(false);
    board::settle(grid, [this](Balloon& lower, Balloon& upper) {
        // The lower piece takes the falling picture, still one cell up; the upper one keeps
        // the empty picture, which the refill replaces in this same frame.
        std::swap(lower.sprite, upper.sprite);
        effect(lower.row, lower.col);
        if (lower.sprite)
            lower.sprite->run_action(fall_sequence(lower.sprite));
        if (upper.sprite)
            upper.sprite->run_action(engine::move_by(0.3f, {0, 50}));
    });
    after_settling();
    Regenerate_fruits();
}

void BoardScene::effect(int row, int col) {
    using namespace engine;
    for (int i = 0; i < board::size; ++i)
        for (int j = 0; j < board::size; ++j) {
            const Balloon* piece = grid[size_t(i)][size_t(j)];
            if (!piece || piece->kind == board::empty_kind || !piece->sprite)
                continue;
            if (j == col)
                piece->sprite->run_action(
                    sequence(move_by(0.1f, {0, -1.5f}), move_by(0.1f, {0, 1.5f})));
            if (i == row)
                piece->sprite->run_action(
                    sequence(move_by(0.1f, {-1.5f, 0}), move_by(0.1f, {1.5f, 0})));
        }
}

void BoardScene::Regenerate_fruits() {
    refill_list = board::empty_pieces(grid);
    const size_t count = refill_list.size();
    // Landings switch input back on; with nothing to land (a celebration whose blasters all
    // missed) that is done here, or the win panel would never take a click.
    if (count == 0)
        enable_input(true);
    for (size_t i = 0; i < count; ++i) {
        Balloon& piece = *refill_list[i];
        const int colour = engine().random().uniform(0, board::colour_count - 1);
        if (engine::Sprite* picture = piece.repicture(colour, 2))
            picture->set_scale(0);
        on_refilled(piece, i, count);
        if (piece.sprite)
            piece.sprite->run_action(landing_sequence(piece));
    }
    refill_list.clear();
}

// Invisible while it rises 50 above its cell, then it shows up and drops in (0.751 s).
engine::ActionPtr BoardScene::landing_sequence(const Balloon& piece) {
    using namespace engine;
    const Vec2 rest = piece.position;
    std::vector<ActionPtr> steps;
    steps.push_back(move_to(0.25f, {rest.x, rest.y + 50}));
    steps.push_back(scale_to(0.1f, 0));
    steps.push_back(delay(0.2f));
    steps.push_back(scale_to(0.001f, 1));
    steps.push_back(move_to(0.2f, rest));
    steps.push_back(scale_to(0.01f, 1));
    if (settings().refill_end_delay > 0)
        steps.push_back(delay(settings().refill_end_delay));
    steps.push_back(call_func([this] { refill_landed(); }));
    steps.push_back(call_func([this] { enable_input(true); }));
    return sequence(std::move(steps));
}

}  // namespace orbelune
