#include "modes/gameplay6.h"

#include "engine/core/armature.h"
#include "engine/core/particle_system.h"
#include "engine/core/sprite.h"
#include "engine/io/layout_loader.h"
#include "progress/hello_world.h"

namespace {

constexpr float dog_start_x = 30;
constexpr engine::Vec2 dog_start{dog_start_x, 540};
constexpr engine::Vec2 at_house{380, 540};
constexpr float empty_house = 0.1f;
constexpr double full_house = 0.65;

orbelune::SceneSettings house_settings() {
    orbelune::SceneSettings s;
    s.mode = orbelune::Mode::gameplay6;
    s.background = "image/bbbggg.jpg";
    s.start_layout = "Layer15.csb";
    s.start_level_number_at = {300, 580};
    s.start_stars = {
        {{{138, 437}, {250, 465}, {358, 437}}}, {{{135, 440}, {245, 470}}}, {135, 440}};
    s.fail_layout = "Layer16.csb";
    s.fail_level_number_at = {300, 570};
    s.fail_sound_first = true;
    s.back_key_log = false;
    s.back_fade = 1.0f;
    return s;
}

}  // namespace

gameplay6::gameplay6(engine::Engine& engine) : orbelune::BoardScene(engine, house_settings()) {}

void gameplay6::copy_launch_values() {
    level_moves = moves;
    house_full = false;
    dog_arrived = false;
}

void gameplay6::restore_launch_values() {
    moves = level_moves;
}

// The house and the dog take the place of the target display.
void gameplay6::build_objective() {
    house_scale = empty_house;
    auto picture = engine::Sprite::create(engine(), "image/ghar.png");
    picture->set_anchor({0, 0});
    picture->set_position(400, 540);
    picture->set_scale(house_scale);
    house = add(std::move(picture));

    auto layout = engine::load_layout(engine(), "doglayer.csb");
    auto* loaded =
        layout ? dynamic_cast<engine::Armature*>(layout->get_child_by_name("ArmatureNode_1"))
               : nullptr;
    if (!loaded)
        return;
    // The dog joins the scene itself; the rest of its layout is not wanted.
    auto dog = loaded->clone();
    dog->set_anchor({1, 1});
    dog->set_position(dog_start);
    dog->set_scale(0.2f);
    dog_armature = add(std::move(dog));
    dog_armature->stop();
}

void gameplay6::build_extras() {
    schedule_update([this](float) { watch_level(); });
}

void gameplay6::show_counters() {
    show_number(moves_label, moves);
}

bool gameplay6::dog_at_start() const {
    return !dog_armature || dog_armature->position().x == dog_start_x;
}

bool gameplay6::takes_taps() const {
    return HelloWorld::level_cmplt && dog_at_start();
}

void gameplay6::spend_move() {
    --moves;
    show_number(moves_label, moves);
}

// A full bar at 100 times the star divisor.
int gameplay6::bar_points_per_percent() const {
    return HelloWorld::score_divident;
}

// A copy of the group's colour with a particle trail flies into the house and grows it.
void gameplay6::send_flying(Balloon& piece) {
    using namespace engine;
    auto picture = Sprite::create(engine(), piece.getSprite(marked_colour));
    picture->set_anchor({0.5f, 0.5f});
    picture->set_position(piece.position);
    Sprite* copy = add(std::move(picture), 100);
    auto particles = ParticleSystem::create(engine(), "image/particle_texture.plist");
    particles->set_position(copy->content_size().width / 2, 0);
    particles->set_scale(0.15f);
    particles->set_life(0.5f);
    ParticleSystem* trail = copy->add(std::move(particles));
    const Vec2 door{house->position().x + 30, house->position().y};
    // Removing the copy stops its actions, so the house grows first.
    copy->run_action(sequence(move_to(0.5f, door), call_func([this] { grow_house(); }),
                              call_func([trail] { trail->remove_from_parent(); }),
                              call_func([copy] { copy->remove_from_parent(); })));
}

void gameplay6::grow_house() {
    if (HelloWorld::score_divident <= 0)
        return;
    const double grown = empty_house + double(score) / (double(HelloWorld::score_divident) * 100);
    house_scale = float(grown);
    if (grown >= full_house) {
        house_scale = float(full_house);
        house_full = true;
    }
    house->set_scale(house_scale);
}

void gameplay6::watch_level() {
    if (house_full || moves == 0)
        level_complete();
    // The level is won one frame after the dog arrives: this frame's test still finds it away.
    if (dog_armature && dog_armature->position().x >= at_house.x && HelloWorld::level_cmplt) {
        level_complete();
        dog_arrived = true;
        dog_armature->stop();
    }
}

// Every end test calls the dog, and a full house sends it walking.
void gameplay6::before_end_test() {
    play_effect("monkey1.ogg");
    if (!house_full || !dog_armature || !dog_at_start())
        return;
    using namespace engine;
    Armature* dog = dog_armature;
    dog->play("walking", 1, true);
    dog->run_action(move_to(7.5f, at_house));
    house_full = false;
}

bool gameplay6::level_over() const {
    return dog_arrived || moves < 1;
}

bool gameplay6::level_won() const {
    return dog_arrived;
}

void gameplay6::on_win() {
    dog_arrived = false;
}

// 100 points for every move left.
int gameplay6::win_bonus() const {
    return 100 * moves;
}

void gameplay6::show_fail_panel() {
    moves = -1;  // so the per-frame check stops calling the end test
    orbelune::BoardScene::show_fail_panel();
}
