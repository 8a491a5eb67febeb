// The build of a game scene: background, head-up display, back key, start panel and stars;
// the start button; and the small helpers the modes share.
#include "board/board_scene.h"

#include <cstdio>

#include "app/host_calls.h"
#include "engine/audio/audio.h"
#include "engine/core/button.h"
#include "engine/core/label.h"
#include "engine/core/particle_system.h"
#include "engine/core/progress_bar.h"
#include "engine/core/sprite.h"
#include "engine/io/layout_loader.h"
#include "progress/hello_world.h"
#include "progress/progress_record.h"

namespace orbelune {

using engine::Vec2;

// Only keeps the settings; the nodes are made in init().
BoardScene::BoardScene(engine::Engine& engine, SceneSettings settings)
    : engine::Layer(engine), settings_(settings) {}

BoardScene::~BoardScene() = default;

// The order matters: the background goes in first, beneath later children of the same z-order, and
// the start panel must exist before its stars are added. Counters are cleared before anything is
// built.
bool BoardScene::init() {
    flight_time = 0;
    burst_time = 0;
    collect_left = 0;
    score = 0;
    copy_launch_values();
    build_background();
    build_progress_bar();
    build_moves_display();
    engine().event_dispatcher().add_keyboard_listener(
        this, engine::KeyboardListener{nullptr, [this](int code) { on_key_released(code); }});
    build_score_display();
    build_objective();
    build_start_panel();
    const std::array<int, level_count> stars = merge_all_stars(engine().store());
    // The level counts from 0 and indexes the stars directly, so a value outside the table shows
    // none.
    if (HelloWorld::current_level >= 0 && HelloWorld::current_level < level_count)
        show_start_stars(stars[size_t(HelloWorld::current_level)]);
    // Runs last, when the displays are in place and the start panel too, if its layout loaded.
    build_extras();
    return true;
}

void BoardScene::build_background() {
    auto picture = engine::Sprite::create(engine(), settings_.background);
    picture->set_anchor({0, 0});
    picture->set_position(0, 0);
    background = add(std::move(picture));
}

// The three pictures are nested, frame, then bar, then overlay, so moving the frame carries them
// all. The zero anchors and positions line up their bottom-left corners.
void BoardScene::build_progress_bar() {
    auto frame = engine::Sprite::create(engine(), "image/progress bar2.png");
    frame->set_position(240, 780);
    engine::Sprite* holder = add(std::move(frame), 10);
    auto bar = engine::ProgressBar::create(engine(), "image/progress bar fill.png");
    bar->set_direction(engine::BarDirection::from_left);
    bar->set_anchor({0, 0});
    bar->set_position(0, 0);
    bar->set_percent(0);
    progress_bar = holder->add(std::move(bar), 50);
    auto overlay = engine::Sprite::create(engine(), "image/progress bar.png");
    overlay->set_anchor({0, 0});
    overlay->set_position(0, 0);
    progress_bar->add(std::move(overlay), 51);
}

// With MovesDisplay::none nothing is built and moves_label is not set here; show_number() accepts
// a null label.
void BoardScene::build_moves_display() {
    if (settings_.moves_display == MovesDisplay::none)
        return;
    using namespace engine;
    auto picture = Sprite::create(engine(), "image/moves.png");
    picture->set_position(70, 748);
    picture->set_anchor({0.5f, 0.5f});
    picture->set_scale(1.5f);
    Sprite* moves = add(std::move(picture));
    // A slow sway: tilt and rise, back, and the other way.
    const ActionPtr sway = spawn(rotate_by(3, 5), move_by(3, {0, 3}));
    // The four steps of 3 s take the tilt from 0 to -5, 0, 5 and 0 degrees, and the height
    // likewise by 3 units. Each 12 s round must sum to nothing, or the endless repeat would drift.
    const ActionPtr back = sway->reverse();
    moves->run_action(
        repeat_forever(sequence(back->clone(), sway->clone(), sway->clone(), back->clone())));
    auto label = Label::create(engine(), "fonts/font.fnt", "0");
    // The position is in the picture's own units, half its width being the middle. Scales multiply
    // down the tree: 0.5 inside 1.5 shows the digits at 0.75 of their size.
    label->set_position(moves->content_size().width / 2, 30);
    label->set_scale(0.5f);
    moves_label = moves->add(std::move(label));
    // The nodes still exist here, so moves_label can be written as in the visible case.
    if (settings_.moves_display == MovesDisplay::transparent) {
        moves->set_opacity(0);
        moves_label->set_opacity(0);
    }
}

void BoardScene::build_score_display() {
    using namespace engine;
    auto picture = Sprite::create(engine(), "image/score.png");
    picture->set_position(410, 745);
    picture->set_anchor({0.5f, 0.5f});
    picture->set_scale(1.5f);
    Sprite* holder = add(std::move(picture));
    const ActionPtr rock = rotate_by(3, 5);
    // Starts with the rock where the moves display starts with its reverse, so the two tilt in
    // opposite directions: 5, 0, -5, 0 degrees.
    const ActionPtr back = rock->reverse();
    holder->run_action(
        repeat_forever(sequence(rock->clone(), back->clone(), back->clone(), rock->clone())));
    auto label = Label::create(engine(), "fonts/font.fnt", "0");
    label->set_position(holder->content_size().width / 2, 40);
    label->set_scale(0.5f);
    score_label = holder->add(std::move(label));
}

void BoardScene::build_objective() {
    auto picture = engine::Sprite::create(engine(), "image/target.png");
    picture->set_position(240, 710);
    picture->set_scale(1.2f);
    add(std::move(picture));
    auto label = engine::Label::create(engine(), "fonts/ingrdt.fnt", "0");
    label->set_position(240, 670);
    label->set_scale(0.8f);
    target_label = add(std::move(label));
}

// Parks the panel 1000 units below its place and slides it up in 0.3 s, from y -1000 to 0. If the
// layout does not load, start_panel is not set, and the stars and the start button check for that.
void BoardScene::build_start_panel() {
    auto panel = engine::load_layout(engine(), settings_.start_layout);
    if (!panel)
        return;
    panel->set_anchor({0, 0});
    panel->set_position(0, -1000);
    start_panel = add_child(std::move(panel), 6000);
    start_panel->run_action(engine::move_by(0.3f, {0, 1000}));
    bind_button(*start_panel, settings_.start_button, &BoardScene::button_touch);
    decorate_start_panel(*start_panel);
    add_level_number(*start_panel, settings_.start_level_number_at);
}

// Row stars - 1 holds the places for that many marks: 2 stars use both points of `two` with the
// first two pictures. The unused entries of the shorter rows are never read, since i stays below
// stars. The marks are children of the panel, so they slide in and leave with it.
void BoardScene::show_start_stars(int stars) {
    if (!start_panel || stars < 1 || stars > 3)
        return;
    const StarMarks& at = settings_.start_stars;
    const Vec2 points[3][3] = {
        {at.one}, {at.two[0], at.two[1]}, {at.three[0], at.three[1], at.three[2]}};
    static constexpr const char* pictures[3] = {"image1/star1.png", "image1/star2.png",
                                                "image1/star3.png"};
    for (int i = 0; i < stars; ++i) {
        auto mark = engine::Sprite::create(engine(), pictures[i]);
        mark->set_position(points[stars - 1][i]);
        mark->set_scale(1);
        start_panel->add(std::move(mark), 6000);
    }
}

// Starts the level once: registers the board's touch listener, slides the panel away, then calls
// positioning() and drops the panel. Setting touch_listener before the slide is what makes a
// second press return early.
void BoardScene::button_touch() {
    // The panel takes 0.2 s to leave: a second press in that time must not start twice.
    if (touch_listener || !start_panel)
        return;
    engine::TouchListener listener;
    listener.swallow = true;
    listener.on_began = [this](const engine::Touch& touch) { return on_board_touch(touch); };
    // Where its touches land, for play without a pointer; the focus starts in the middle.
    engine::FocusGrid grid{board::area,     board::size,     board::size,
                           board::size / 2, board::size / 2, {}};
    // An ended level's board takes no touches, though input is on (the win celebration).
    grid.takes_touches = [] { return HelloWorld::level_cmplt; };
    listener.focus_grid = std::move(grid);
    touch_listener = engine().event_dispatcher().add_touch_listener(this, std::move(listener));
    using namespace engine;
    // A sequence, so positioning() runs only after the 0.2 s slide and the panel is removed last.
    // Clearing start_panel keeps later calls from reaching a removed node.
    start_panel->run_action(
        sequence(move_by(0.2f, {0, 800}), call_func([this] { positioning(); }), call_func([this] {
                     start_panel->remove_from_parent();
                     start_panel = nullptr;
                 })));
}

void BoardScene::on_exit() {
    // Input is global to the app: a scene that leaves in the middle of a settle (the back key
    // during the win celebration) must not leave the next screen deaf.
    enable_input(true);
    // The base class still has to do its own part of leaving, so this call must stay.
    engine::Layer::on_exit();
}

// ---- helpers ----

void BoardScene::show_number(engine::Label* label, int value) {
    if (!label)
        return;
    // Room enough for any 32-bit int: "-2147483648" is 11 characters, 12 with the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    label->set_string(text);
}

void BoardScene::play_effect(std::string_view file) {
    engine().audio().play_effect(file, false, 1.0f, 0.0f, 1.0f);
}

// Switches the engine's one dispatcher, not just this scene's listeners, so each switch off needs
// a later switch on; on_exit() does it for a scene that leaves early.
void BoardScene::enable_input(bool on) {
    engine().event_dispatcher().set_enabled(on);
}

// Sets the text through show_number() before the parent takes ownership. The returned pointer is
// only borrowed and lasts as long as the parent keeps the label.
engine::Label* BoardScene::add_number(engine::Node& parent, const char* font, int value, Vec2 at,
                                      float scale, int z_order) {
    auto label = engine::Label::create(engine(), font, "0");
    show_number(label.get(), value);
    label->set_position(at);
    label->set_scale(scale);
    return parent.add(std::move(label), z_order);
}

// The number's pill goes with it, since modes that share a panel write the number at
// different heights; added first, so drawn beneath the number.
engine::Label* BoardScene::add_level_number(engine::Node& panel, Vec2 at) {
    auto pill = engine::Sprite::create(engine(), "image1/level_pill.png");
    pill->set_position(at);
    panel.add(std::move(pill), 5001);
    // Levels count from 0 inside and from 1 on the panel: current_level 0 is written as 1.
    engine::Label* label =
        add_number(panel, "fonts/font.fnt", HelloWorld::current_level + 1, at, 0.9f, 5001);
    label->set_color({255, 255, 255});
    return label;
}

// Leaves the panel parked 1000 units below its place, unmoving, so the caller decides when it
// comes in. Returns null when the layout does not load.
engine::Node* BoardScene::load_panel(const char* layout, int z_order) {
    auto panel = engine::load_layout(engine(), layout);
    if (!panel)
        return nullptr;
    panel->set_position(0, -1000);
    panel->set_anchor({0, 0});
    return add_child(std::move(panel), z_order);
}

// Returns while the panel is still on its way; it reaches y 0 after 0.3 s. Null, as from
// load_panel(), means there is nothing to bind buttons on.
engine::Node* BoardScene::slide_in_panel(const char* layout, int z_order) {
    engine::Node* panel = load_panel(layout, z_order);
    if (panel)
        panel->run_action(engine::move_by(0.3f, {0, 1000}));
    return panel;
}

// Without a holder name the button is looked up on the panel itself. A missing holder, a missing
// button or a node of another type gives false and binds nothing.
bool BoardScene::bind_button(engine::Node& panel, ButtonPath path, void (BoardScene::*handler)()) {
    engine::Node* holder = path.holder ? panel.get_child_by_name(path.holder) : &panel;
    auto* button =
        holder ? dynamic_cast<engine::Button*>(holder->get_child_by_name(path.button)) : nullptr;
    if (!button)
        return false;
    // The listener keeps `this`, so the button must not be clicked after the scene is gone.
    button->add_click_listener([this, handler] { (this->*handler)(); });
    return true;
}

}  // namespace orbelune
