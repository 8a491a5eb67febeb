// The line blasters of the win celebration: about one piece in ten turns into a row or column
// blaster flying in from the target, and a moment later every blaster still standing clears
// its line with bolts. Blasts score nothing; the board then settles and refills.
#include "board/board_scene.h"

#include "engine/core/sprite.h"

namespace orbelune {

void BoardScene::col_eleminator() {
    using namespace engine;
    for (int r = 0; r < board::size; ++r)
        for (int c = 0; c < board::size; ++c) {
            if (engine().random().uniform(0, 9) != r)
                continue;
            Balloon* piece = grid[size_t(r)][size_t(c)];
            const int kind = engine().random().uniform(board::row_blaster, board::column_blaster);
            if (!piece)
                continue;
            Sprite* picture = piece->repicture(kind, 0);
            if (!picture)
                continue;
            picture->set_scale(1);
            picture->run_action(
                sequence(move_to(0, {240, 700}), move_to(0.1f * float(c), piece->position)));
        }
}

void BoardScene::row_eleminator() {
    for (int r = 0; r < board::size; ++r)
        for (int c = 0; c < board::size; ++c) {
            Balloon* piece = grid[size_t(r)][size_t(c)];
            if (!piece)
                continue;
            if (piece->kind == board::row_blaster)
                for (int j = 0; j < board::size; ++j)
                    if (Balloon* cleared = grid[size_t(r)][size_t(j)])
                        clear_cell(*cleared, false);
            if (piece->kind == board::column_blaster)
                for (int i = 0; i < board::size; ++i)
                    if (Balloon* cleared = grid[size_t(i)][size_t(c)])
                        clear_cell(*cleared, true);
        }
    ReallocateFruits();
}

void BoardScene::clear_cell(Balloon& piece, bool vertical) {
    using namespace engine;
    for (const float direction : {1.0f, -1.0f}) {
        auto picture = Sprite::create(engine(), "image/thunders.png");
        picture->set_position(piece.position);
        if (vertical)
            picture->set_rotation(90);
        Sprite* bolt = add(std::move(picture));
        const Vec2 by = vertical ? Vec2{0, 1200 * direction} : Vec2{1200 * direction, 0};
        bolt->run_action(
            sequence(move_by(0.85f, by), call_func([bolt] { bolt->remove_from_parent(); })));
    }
    piece.repicture(board::empty_kind, 0);
}

}  // namespace orbelune
