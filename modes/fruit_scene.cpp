#include "modes/fruit_scene.h"

#include "engine/core/label.h"
#include "engine/core/sprite.h"
#include "progress/hello_world.h"

namespace orbelune {

using engine::Vec2;

namespace {

constexpr engine::Color3 blue{0, 0, 255};

// Fruits start on the cells whose row + column is 0, 5, 10 or 15: sixteen of them.
constexpr bool start_fruit_cell(int row, int col) {
    return (row + col) % 5 == 0;
}

// A refill hands out a fruit to each of its first (count - 5) pieces.
constexpr bool refill_fruit(size_t index, size_t count) {
    return index + 5 < count;
}

void hang_marker(engine::Engine& engine, const Balloon& piece, int z_order) {
    if (!piece.sprite)
        return;
    auto marker = engine::Sprite::create(engine, "image/30.png");
    marker->set_position(24, 24);
    piece.sprite->add(std::move(marker), z_order);
}

}  // namespace

SceneSettings FruitScene::fruit_scene_settings(Mode mode) {
    SceneSettings s;
    s.mode = mode;
    s.start_layout = "Layer1.csb";
    s.start_button = {"Image_1", "Button_2"};
    s.start_level_number_at = {300, 570};
    s.start_stars = {
        {{{130, 420}, {240, 450}, {350, 420}}}, {{{130, 440}, {240, 470}}}, {130, 440}};
    s.burst_scale = 0.3f;
    s.burst_life = 0.1f;
    s.fail_layout = "Layer2.csb";
    s.back_key_log = false;
    s.back_fade = 1.0f;
    return s;
}

FruitScene::FruitScene(engine::Engine& engine, SceneSettings settings, FruitSettings fruit,
                       int& fruit_left)
    : BoardScene(engine, settings), fruit_(fruit), fruit_left_(fruit_left) {}

void FruitScene::copy_launch_values() {
    level_fruit_left = fruit_left_;
}

void FruitScene::restore_launch_values() {
    fruit_left_ = level_fruit_left;
}

// The fruit icon takes the place of the target: it carries the count and rocks for ever.
void FruitScene::build_objective() {
    using namespace engine;
    auto picture = Sprite::create(engine(), "image/balloon1.png");
    picture->set_anchor({0.5f, 0});
    picture->set_position(240, 500);
    Sprite* icon = add(std::move(picture));
    if (fruit_.fruit_target) {
        auto end = Sprite::create(engine(), "image/blank.png");
        end->set_anchor({0.5f, 0});
        end->set_position(50, 200);
        fruit_target = icon->add(std::move(end), 6000);
    }
    auto label = Label::create(engine(), "fonts/font.fnt", "0");
    label->set_position(icon->content_size().width * 0.5f, icon->content_size().height * 0.75f);
    label->set_scale(0.7f);
    collect_label = icon->add(std::move(label), 2000);
    const ActionPtr rock = rotate_by(1, fruit_.icon_rock_degrees);
    const ActionPtr back = rock->reverse();
    icon->run_action(
        repeat_forever(sequence(rock->clone(), back->clone(), back->clone(), rock->clone())));
}

void FruitScene::decorate_start_panel(engine::Node& panel) {
    add_number(panel, "fonts/font.fnt", fruit_left_, {240, 250}, 0.7f, 2000)->set_color(blue);
}

void FruitScene::on_piece_made(Balloon& piece) {
    if (start_fruit_cell(piece.row, piece.col))
        hang_marker(engine(), piece, 0);
}

void FruitScene::show_counters() {
    show_number(collect_label, fruit_left_);
}

int FruitScene::bar_points_per_percent() const {
    return HelloWorld::score_divident;
}

// Each popped piece sends its burst and an (empty) copy of itself towards the fruit icon; the
// copy takes the burst away when it arrives. A marked piece also sends its marker.
void FruitScene::send_flying(Balloon& piece) {
    const engine::Vec2 end = fruit_target ? fruit_target->position() : fruit_.copy_end;
    send_burst_and_copy(piece,
                        collect_flight(flight_time + 0.5f, end, {400, 700}, fruit_.copy_control2));
    if (piece.sprite && piece.sprite->child_count() == 1)
        fly_marker(piece);
}

// The count drops at once; once nothing is left to collect the label is hidden for good.
void FruitScene::count_marker() {
    if (--fruit_left_ <= 0 && collect_label)
        collect_label->set_opacity(0);
}

void FruitScene::fruit_ll() {
    show_number(collect_label, fruit_left_);
}

void FruitScene::on_refilled(Balloon& piece, size_t index, size_t count) {
    if (refill_fruit(index, count))
        hang_marker(engine(), piece, 30);
}

bool FruitScene::level_won() const {
    return fruit_left_ <= 0;
}

void FruitScene::decorate_fail_panel(engine::Node& panel) {
    add_number(panel, "fonts/font.fnt", fruit_left_, {240, 270}, 0.7f, 5001)->set_color(blue);
}

}  // namespace orbelune
