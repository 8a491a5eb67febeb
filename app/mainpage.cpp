/*
 * Builds the main menu and reacts to its buttons. init loads the layout, finds its nodes by name,
 * starts their animations and binds the buttons; everything after that runs from clicks and key
 * releases. The scene owns the layer, while the button fields are plain pointers that stay null
 * when the layout lacks a button. The music flag is static, so it outlives one menu and decides
 * whether the next one starts the music.
 */
#include "app/mainpage.h"

#include <functional>
#include <string_view>

#include "app/host_calls.h"
#include "app/notice_line.h"
#include "engine/audio/audio.h"
#include "engine/core/action.h"
#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/io/layout_loader.h"
#include "progress/hello_world.h"
#include "progress/navigation.h"

namespace {

constexpr float fan_step_time = 0.2f;
constexpr float drift_time = 15.0f;
constexpr float title_time = 1.5f;

// Gives null for a missing panel and also for a child that has the name but isn't a button, so
// callers need only one test.
engine::Button* find_button(engine::Node* panel, std::string_view name) {
    return panel ? dynamic_cast<engine::Button*>(panel->get_child_by_name(name)) : nullptr;
}

// A move of `by` in one fan step, or two steps in a row for the outer buttons.
void fan_move(engine::Button* button, engine::Vec2 by, int steps) {
    if (!button)
        return;
    if (steps == 1)
        button->run_action(engine::move_by(fan_step_time, by));
    else
        button->run_action(engine::sequence(engine::move_by(fan_step_time, by),
                                            engine::move_by(fan_step_time, by)));
}

}  // namespace

// Ownership of the layer passes to the scene only if init succeeds; otherwise the layer is
// destroyed here and the scene comes back without it.
std::unique_ptr<engine::Scene> mainpage::createScene(engine::Engine& engine) {
    auto scene = engine::Scene::create(engine);
    auto layer = std::make_unique<mainpage>(engine);
    if (layer->init())
        scene->add_child(std::move(layer));
    return scene;
}

// A layout that fails to load doesn't stop the menu: root stays null and the steps that need it
// are skipped, but the back key, the privacy button and the notice line are still set up.
bool mainpage::init() {
    auto root_owner = engine::load_layout(engine(), "Layer11.csb");
    engine::Node* root = root_owner ? add_child(std::move(root_owner)) : nullptr;
    settings_folded = true;

    engine::KeyboardListener keys;
    keys.on_released = [this](int code) { on_key_released(code); };
    engine().event_dispatcher().add_keyboard_listener(this, std::move(keys));

    engine::Node* panel = root ? root->get_child_by_name("Image_2") : nullptr;
    // The flag may be off from an earlier menu, and then the music isn't started again.
    // HelloWorld::audio is set before use because toggle_music works through it later.
    if (background_music) {
        HelloWorld::audio = &engine().audio();
        HelloWorld::audio->play_background_music("gamemusic.ogg", true);
    }
    if (root) {
        start_decorations(*root);
        fly_in_title(*root);
    }
    if (panel)
        bind_buttons(*panel);
    add_privacy_button();
    add(NoticeLine::create(engine()), 2);
    return true;
}

// Each picture goes out and returns by the same distance, so it doesn't creep away over many
// rounds. Image_9 moves 650 right in 15 seconds and back in the next 15, a 30 second round;
// Image_3 goes left first.
void mainpage::start_decorations(engine::Node& root) {
    const struct {
        std::string_view name;
        float dx;
    } drifts[] = {{"Image_9", 650}, {"Image_4", 650}, {"Image_3", -650}};
    for (const auto& d : drifts)
        if (engine::Node* node = root.get_child_by_name(d.name))
            node->run_action(engine::repeat_forever(engine::sequence(
                engine::move_by(drift_time, {d.dx, 0}), engine::move_by(drift_time, {-d.dx, 0}))));
}

// The targets are absolute, so the title ends at these points wherever the layout places its
// pieces; the layout only decides where they fly in from. The elastic easing overshoots before it
// settles.
void mainpage::fly_in_title(engine::Node& root) {
    const struct {
        std::string_view name;
        engine::Vec2 to;
    } pieces[] = {{"orbe", {243, 670}}, {"splash", {204, 573}}, {"lune", {315, 493}}};
    for (const auto& p : pieces)
        if (engine::Node* node = root.get_child_by_name(p.name))
            node->run_action(engine::ease_elastic_out(engine::move_to(title_time, p.to)));
}

// Each row ties a layout name to a click handler and, if the button is needed later, to the member
// that keeps it. A button missing from the layout is skipped and its member stays null.
void mainpage::bind_buttons(engine::Node& panel) {
    const struct {
        std::string_view name;
        void (mainpage::*handler)();
        engine::Button* mainpage::*field;
    } bindings[] = {
        {"Button_13", &mainpage::goLevel, nullptr},
        {"Button_14", &mainpage::setting, &mainpage::settings_button},
        {"Button_15", &mainpage::more_games, &mainpage::more_games_button},
        {"Button_16", &mainpage::rate_btn, &mainpage::rate_button},
        {"Button_17", &mainpage::backms, &mainpage::music_button},
        {"Button_18", &mainpage::snds, &mainpage::sound_button},
    };
    for (const auto& b : bindings) {
        engine::Button* button = find_button(&panel, b.name);
        if (!button)
            continue;
        // The handler is copied into the lambda because `b` is gone once the loop ends, long
        // before a click.
        button->add_click_listener([this, handler = b.handler] { (this->*handler)(); });
        // The play button keeps its layout scale; the others are drawn larger.
        if (b.field) {
            this->*b.field = button;
            button->set_scale(1.5f);
        } else {
            button->set_focus_role(engine::FocusRole::main);
        }
    }
}

// This button is made in code rather than taken from the layout, so it is there even when the
// layout is not. Its place is a fraction of the visible area: with 480 x 800 and origin 0, 0 it
// sits at 422.4, 680.
void mainpage::add_privacy_button() {
    auto button = engine::Button::create(engine(), "res/ppBtn.png", "", "");
    button->set_swallow_touches(true);
    button->set_anchor({0.5f, 0.5f});
    const engine::Size size = engine().visible_size();
    const engine::Vec2 origin = engine().visible_origin();
    button->set_position(0.88f * size.width + origin.x, 0.85f * size.height + origin.y);
    button->set_name("privacy");
    button->add_click_listener([this] { privacy_policy(); });
    // The layer owns the button; the member only points at it.
    privacy_button = add(std::move(button), 1);
}

void mainpage::goLevel() {
    engine().replace_scene(orbelune::make_level_select(engine()),
                           engine::TransitionKind::fade_tiles_down_left, 0.5f);
}

// Every move is relative, so an open and a close cancel out even when the second starts
// while the first is still running.
void mainpage::setting() {
    // Opening moves more games by (100, 20) and rate by (200, 40) in two steps, with music and
    // sound mirrored to the left. Closing negates all of it, which brings each button back to its
    // start.
    const float sign = settings_folded ? 1.0f : -1.0f;
    fan_move(more_games_button, {sign * 100, sign * 20}, 1);
    fan_move(rate_button, {sign * 100, sign * 20}, 2);
    fan_move(music_button, {-sign * 100, sign * 20}, 1);
    fan_move(sound_button, {-sign * 100, sign * 20}, 2);
    // Flipped at once rather than when the moves end, so a quick second click already gets the
    // opposite sign.
    settings_folded = !settings_folded;
}

void mainpage::more_games() {
    // The result is ignored: if the lookup fails, the click has no effect. The same holds for the
    // other two host calls.
    orbelune::call_host(engine(), "str");
}

void mainpage::rate_btn() {
    orbelune::call_host(engine(), "rateMe");
}

void mainpage::backms() {
    toggle_music();
}

void mainpage::snds() {
    toggle_music();
}

void mainpage::privacy_policy() {
    orbelune::call_host(engine(), "privacyPolicy");
}

// Both toggles do the same; nothing on screen shows the flag.
void mainpage::toggle_music() {
    // Flipped before the audio test, so the choice is kept for the next menu even when there is no
    // audio to pause yet.
    background_music = !background_music;
    if (!HelloWorld::audio)
        return;
    // Pausing rather than stopping lets the music go on from where it was.
    if (background_music)
        HelloWorld::audio->resume_background_music();
    else
        HelloWorld::audio->pause_background_music();
}

// Acts on release, not on press; other keys are ignored here.
void mainpage::on_key_released(int code) {
    if (code == engine::key::back)
        engine().end();
}

namespace orbelune {
std::unique_ptr<engine::Scene> make_main_menu(engine::Engine& engine) {
    return mainpage::createScene(engine);
}
}  // namespace orbelune
