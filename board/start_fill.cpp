// The start fill: the checkerboard tiles, 81 pieces of random colour made away from their
// cells, and their arrival. Any colouring is accepted as drawn; nothing looks for groups.
#include "board/board_scene.h"

#include "engine/core/sprite.h"

namespace orbelune {

double BoardScene::arrival_time(int row, int col) const {
    return row * 0.1 + col * 0.1;
}

void BoardScene::positioning() {
    if (!pieces_.empty())
        return;  // once per scene
    pieces_.reserve(board::size * board::size);
    for (int r = 0; r < board::size; ++r)
        for (int c = 0; c < board::size; ++c) {
            const engine::Vec2 centre = board::cell_centre(r, c);
            auto tile = engine::Sprite::create(engine(),
                                               (r + c) % 2 == 0 ? "image/m1.png" : "image/m2.png");
            tile->set_position(centre);
            // The tiles stay still under the pieces: with the background under them, the
            // renderer may keep them drawn once.
            tile->set_backdrop(true);
            add(std::move(tile), 0);
            const int colour = engine().random().uniform(0, board::colour_count - 1);
            pieces_.push_back(std::make_unique<Balloon>(colour, centre + settings().start_offset,
                                                        this, 1.0f, 0, r, c));
            grid[size_t(r)][size_t(c)] = pieces_.back().get();
            on_piece_made(*pieces_.back());
        }
    show_counters();
    move_Fruit();
}

void BoardScene::move_Fruit() {
    for (int r = 0; r < board::size; ++r)
        for (int c = 0; c < board::size; ++c) {
            Balloon* piece = grid[size_t(r)][size_t(c)];
            if (!piece)
                continue;
            piece->position = board::cell_centre(r, c);
            if (piece->sprite)
                piece->sprite->run_action(
                    engine::sequence(engine::move_to(float(arrival_time(r, c)), piece->position)));
        }
}

}  // namespace orbelune
