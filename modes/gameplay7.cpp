#include "modes/gameplay7.h"

#include "app/host_calls.h"
#include "engine/core/engine.h"
#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/sprite.h"
#include "progress/hello_world.h"

namespace {

constexpr int first_bomb_kind = 9;
constexpr int last_bomb_kind = 11;
constexpr engine::Color3 blue{0, 0, 255};
constexpr engine::Vec2 bomb_count_at{240, 250};
constexpr int explosion_z_order = 100;

orbelune::SceneSettings bomb_settings() {
    orbelune::SceneSettings s;
    s.mode = orbelune::Mode::gameplay7;
    s.start_layout = "Layer9.csb";
    s.start_button = {"Image_1", "Button_2"};
    s.start_level_number_at = {300, 570};
    s.start_stars = {
        {{{130, 420}, {240, 450}, {350, 420}}}, {{{130, 440}, {240, 470}}}, {130, 440}};
    s.start_offset = {480, 0};  // the board slides in from the right
    s.fail_layout = "Layer91.csb";
    s.fail_button = {"Image_1", "Button_2"};
    s.fail_level_number_at = {300, 570};
    s.back_key_log = false;
    s.back_fade = 1.0f;
    return s;
}

// Bombs, and during the win celebration line blasters: what the bottom-row sweep takes away.
bool collected_in_sweep(int kind) {
    return kind > orbelune::board::empty_kind;
}

}  // namespace

gameplay7::gameplay7(engine::Engine& engine) : orbelune::BoardScene(engine, bomb_settings()) {}

void gameplay7::copy_launch_values() {
    level_bomb = bomb;
    level_moves = moves;
    level_bomb_touch = bomb_touch;
    bomb_labels.fill(nullptr);
    bombs_made_ = 0;
}

void gameplay7::restore_launch_values() {
    bomb = level_bomb;
    moves = level_moves;
    bomb_touch = level_bomb_touch;
}

// The bomb counter takes the place of the target display.
void gameplay7::build_objective() {
    auto icon = engine::Sprite::create(engine(), "image/9.png");
    icon->set_anchor({0, 0});
    icon->set_position(200, 650);
    icon->set_scale(1.5f);
    bomb_icon = add(std::move(icon), 10);
    const engine::Size size = bomb_icon->content_size();
    bomb_count_label =
        add_number(*bomb_icon, "fonts/ingrdt.fnt", 0, {size.width / 2, size.height / 2}, 0.5f, 11);
}

void gameplay7::decorate_start_panel(engine::Node& panel) {
    add_number(panel, "fonts/font.fnt", bomb, bomb_count_at, 0.7f, 2000)->set_color(blue);
}

// Column by column from the left, whatever the row.
double gameplay7::arrival_time(int, int col) const {
    return col * 0.1;
}

// The even columns of the top row hold the bombs, each with its countdown.
void gameplay7::on_piece_made(Balloon& piece) {
    if (piece.row != orbelune::board::size - 1 || piece.col % 2 != 0)
        return;
    const int kind = engine().random().uniform(first_bomb_kind, last_bomb_kind);
    engine::Sprite* picture = piece.repicture(kind, 5);
    if (!picture || bombs_made_ >= bomb_labels.size())
        return;
    engine::Label* countdown =
        add_number(*picture, "fonts/font.fnt", bomb_touch, {25, 25}, 0.5f, 0);
    countdown->set_anchor({0.5f, 0.5f});
    bomb_labels[bombs_made_++] = countdown;
}

void gameplay7::show_counters() {
    show_number(moves_label, moves);
    show_number(bomb_count_label, bomb);
}

// Taps count only while moves are left and the level is in play: a win must not go on
// scoring on the board during its celebration.
bool gameplay7::takes_taps() const {
    return moves > 0 && HelloWorld::level_cmplt;
}

void gameplay7::spend_move() {
    --moves;
    --bomb_touch;
    for (engine::Label* countdown : bomb_labels)
        show_number(countdown, bomb_touch);
    show_number(moves_label, moves);
}

// A full bar at 100 times the star divisor.
int gameplay7::bar_points_per_percent() const {
    return HelloWorld::score_divident;
}

// Every popped piece bursts and sends its (now empty) picture on the collect flight.
void gameplay7::send_flying(Balloon& piece) {
    send_burst_and_copy(piece, collect_flight(flight_time + 0.5f));
}

void gameplay7::after_settling() {
    using namespace engine;
    background->run_action(sequence(delay(0.6f), call_func([this] { gifts(); })));
}

void gameplay7::gifts() {
    // The piece of each cell is read when its turn comes: a collection settles the board.
    for (int c = 0; c < orbelune::board::size; ++c) {
        Balloon* piece = grid[0][size_t(c)];
        if (piece && collected_in_sweep(piece->kind))
            collect(*piece);
    }
}

void gameplay7::collect(Balloon& piece) {
    using namespace engine;
    auto picture = Sprite::create(engine(), piece.getSprite(piece.kind));
    picture->set_position(piece.position);
    Sprite* copy = add(std::move(picture), 1000);
    // Removing the copy stops its actions, so the counter is looked at first.
    copy->run_action(sequence(spawn(move_to(1, {240, 650}), rotate_to(1, 720)), call_func([this] {
                                  if (bomb < 1)
                                      bomb_icon->set_opacity(0);
                              }),
                              call_func([copy] { copy->remove_from_parent(); })));
    if (piece.sprite && piece.sprite->child_count() > 0) {
        const Node* countdown = piece.sprite->children().front().get();
        for (Label*& entry : bomb_labels)
            if (entry == countdown)
                entry = nullptr;
    }
    piece.repicture(orbelune::board::empty_kind, 5);
    --bomb;
    ReallocateFruits();
}

void gameplay7::before_end_test() {
    show_number(bomb_count_label, bomb);
    if (bomb < 1 && bomb_count_label)
        bomb_count_label->set_opacity(0);
}

bool gameplay7::level_over() const {
    return moves == 0 || bomb < 1;
}

bool gameplay7::level_won() const {
    return bomb < 1;
}

// 200 points for every move left.
int gameplay7::win_bonus() const {
    return 200 * moves;
}

// The panel waits a second before it rises, and sounds once it is in place; the bombs that
// ran out of time explode at once.
void gameplay7::show_fail_panel() {
    using namespace engine;
    fail_panel = load_panel(settings().fail_layout, 5000);
    if (fail_panel) {
        fail_panel->run_action(sequence(delay(1), move_by(0.3f, {0, 1000}),
                                        call_func([this] { play_effect("levelfail.ogg"); })));
        add_level_number(*fail_panel, settings().fail_level_number_at);
    }
    if (bomb_touch == 0) {
        // Its own definition: the pops' burst stays light, a dozen of them at once.
        auto explosion = ParticleSystem::create(engine(), "image/explosion.plist");
        explosion->set_position(240, 400);
        explosion->set_duration(2);
        explosion->set_life(1);
        explosion->set_scale(2.0f);
        explosion->set_auto_remove_on_finish(true);
        // Over the pieces, which would hide its core, and under the fail panel.
        add(std::move(explosion), explosion_z_order);
    }
    if (fail_panel) {
        bind_button(*fail_panel, settings().fail_button, &BoardScene::pageCahnge);
        decorate_fail_panel(*fail_panel);
    }
    orbelune::call_host(engine(), "fullPageAd");
}

// The bombs still missing.
void gameplay7::decorate_fail_panel(engine::Node& panel) {
    add_number(panel, "fonts/font.fnt", bomb, bomb_count_at, 0.7f, 5001)->set_color(blue);
}
