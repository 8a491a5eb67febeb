// A tap: the hit test, the flood fill, the lone tap that puts the piece back, and the pop that
// spends a move, scores, bursts and hands over to settling. Every change of kinds, score and
// counters happens here, in the frame of the tap; only pictures move afterwards.
#include "board/board_scene.h"

#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/progress_bar.h"
#include "engine/core/sprite.h"
#include "progress/hello_world.h"

namespace orbelune {

using engine::Vec2;

bool BoardScene::takes_taps() const {
    return HelloWorld::level_cmplt;
}

// The board claims every touch, also those it ignores.
bool BoardScene::on_board_touch(const engine::Touch& touch) {
    if (!takes_taps())
        return true;
    if (const auto cell = board::hit_cell(touch.location)) {
        TouchToHandle(cell->row, cell->col);
        after_cell_touch();
    }
    return true;
}

void BoardScene::markFruit(Balloon*, int row, int col, int colour) {
    const size_t before = marked_list.size();
    board::flood_fill(grid, row, col, colour, marked_list);
    if (marked_list.size() == before)
        return;
    marked_colour = colour;
    const Balloon* last = marked_list.back();
    marked_children = last->sprite ? int(last->sprite->child_count()) : 0;
}

void BoardScene::TouchToHandle(int row, int col) {
    if (row < 0 || row >= board::size || col < 0 || col >= board::size)
        return;
    Balloon* tapped = grid[size_t(row)][size_t(col)];
    if (!tapped)
        return;  // the start fill has not placed the pieces yet
    markFruit(tapped, row, col, tapped->kind);
    if (marked_list.size() == 1)
        restore_lone_piece();
    else if (marked_list.size() > 1)
        pop();
}

void BoardScene::restore_lone_piece() {
    Balloon& piece = *marked_list.front();
    engine::Sprite* picture = piece.repicture(marked_colour, 0);
    if (marked_children == 1 && picture) {
        auto marker = engine::Sprite::create(engine(), "image/30.png");
        marker->set_position(25, 25);
        picture->add(std::move(marker));
        marked_children = 0;
    }
    marked_list.clear();
}

void BoardScene::pop() {
    on_pop_start(marked_colour, int(marked_list.size()));
    spend_move();
    play_effect("ViduvuzErivi.ogg");
    enable_input(false);
    int k = 0;
    for (Balloon* piece : marked_list) {
        score += board::piece_score(++k);
        show_number(score_label, score);
        if (progress_bar)
            progress_bar->set_percent(float(board::bar_percent(score, bar_points_per_percent())));
        flight_time += 0.1f;
        burst_time += 0.05f;
        send_flying(*piece);
        piece->repicture(board::empty_kind, 0);
    }
    ReallocateFruits();
    flight_time = 0;
    burst_time = 0;
    marked_list.clear();
}

void BoardScene::send_flying(Balloon& piece) {
    make_burst(piece);
    if (piece.sprite && piece.sprite->child_count() == 1)
        fly_marker(piece);
}

engine::ParticleSystem* BoardScene::make_burst(const Balloon& piece, bool removes_itself) {
    auto burst = engine::ParticleSystem::create(engine(), "image/esshu.plist");
    burst->set_position(piece.position);
    burst->set_opacity(250);
    burst->set_scale(settings().burst_scale);
    burst->set_life(settings().burst_life);
    burst->set_duration(burst_time);
    // Gone once its last particle dies, so a long game does not pile up spent emitters.
    burst->set_auto_remove_on_finish(removes_itself);
    return add(std::move(burst));
}

void BoardScene::send_burst_and_copy(Balloon& piece, engine::ActionPtr flight) {
    using namespace engine;
    ParticleSystem* burst = make_burst(piece, false);
    auto picture = Sprite::create(engine(), piece.getSprite(piece.kind));
    picture->set_position(piece.position);
    picture->set_scale(1);
    Sprite* copy = add(std::move(picture), 50);
    // One call-back for both: a node that leaves drops the rest of its own sequence.
    copy->run_action(sequence(delay(burst_time), std::move(flight), call_func([copy, burst] {
                                  burst->remove_from_parent();
                                  copy->remove_from_parent();
                              })));
}

engine::ActionPtr BoardScene::collect_flight(float d, Vec2 end, Vec2 control1, Vec2 control2) {
    using namespace engine;
    return sequence(
        scale_by(0.1f, 1.2f), scale_by(0.2f, 1.0f),
        spawn(bezier_to(d, {200, 160}, {400, 320}, {480, 400}), scale_by(d, 1.2f),
              rotate_by(d, 720)),
        spawn(bezier_to(d, control1, control2, end), scale_by(d, 0.1f), rotate_by(d, 720)));
}

void BoardScene::count_marker() {
    --collect_left;
    show_number(collect_label, collect_left);
}

void BoardScene::fly_marker(const Balloon& piece) {
    auto picture = engine::Sprite::create(engine(), "image/30.png");
    picture->set_position(piece.position);
    engine::Sprite* marker = add(std::move(picture), 1111);
    count_marker();
    using namespace engine;
    // One call-back for both: a sequence stops at the removal of its own node.
    marker->run_action(sequence(collect_flight(flight_time + 0.5f), call_func([this, marker] {
                                    marker_arrived();
                                    marker->remove_from_parent();
                                })));
}

}  // namespace orbelune
