#include "modes/colour_scene.h"

#include <array>

#include "engine/core/grid_node.h"
#include "engine/core/label.h"
#include "engine/core/sprite.h"
#include "progress/hello_world.h"

namespace orbelune {

using engine::Vec2;

namespace {

constexpr engine::Color3 blue{0, 0, 255};

// The icons ripple together: 1.5-s runs of two waves of 5 units over a 3 x 3 mesh.
const engine::Waves icon_waves{1.5f, {3, 3}, 2, 5, true, true};

// What the panels show of each counted colour: its count's place on the start and the fail
// panel, and the start panel's picture node of that colour.
struct PanelColour {
    int colour;
    Vec2 start_count;
    Vec2 fail_count;
    const char* start_picture;
};
constexpr std::array<PanelColour, 3> panel_colours = {{
    {colours::red, {110, 300}, {105, 300}, "Image_8"},
    {colours::green, {245, 300}, {240, 300}, "Image_10"},
    {colours::yellow, {390, 300}, {385, 300}, "Image_9"},
}};

const char* icon_picture(int colour) {
    switch (colour) {
        case colours::green:
            return "image/4.png";
        case colours::red:
            return "image/0.png";
        default:
            return "image/1.png";
    }
}

void hide(engine::Node* node) {
    if (node)
        node->set_opacity(0);
}

}  // namespace

SceneSettings ColourScene::colour_scene_settings(Mode mode) {
    SceneSettings s;
    s.mode = mode;
    s.background = "image/bg4.jpg";
    s.start_layout = "Layer5.csb";
    s.start_level_number_at = {300, 590};
    s.start_stars = {
        {{{130, 440}, {240, 470}, {350, 440}}}, {{{130, 440}, {240, 470}}}, {130, 440}};
    s.start_offset = {480, 0};  // the board slides in from the right
    s.fail_layout = "Layer12.csb";
    s.fail_level_number_at = {300, 590};
    s.back_key_log = false;
    s.back_fade = 1.0f;
    return s;
}

ColourScene::ColourScene(engine::Engine& engine, SceneSettings settings, ColourSettings colour,
                         ColourStatics statics)
    : BoardScene(engine, settings), colour_(colour), statics_(statics) {}

void ColourScene::copy_launch_values() {
    level_red = statics_.Red;
    level_green = statics_.Green;
    level_yellow = statics_.Yellow;
    level_moves = statics_.moves;
    red_green_asked = level_green > 0 && level_red > 0;
    all_colours_asked = red_green_asked && level_yellow > 0;
}

void ColourScene::restore_launch_values() {
    statics_.Red = level_red;
    statics_.Green = level_green;
    statics_.Yellow = level_yellow;
    statics_.moves = level_moves;
}

int* ColourScene::counter_of(int colour) const {
    switch (colour) {
        case colours::yellow:
            return &statics_.Yellow;
        case colours::green:
            return &statics_.Green;
        case colours::red:
            return &statics_.Red;
        default:
            return nullptr;
    }
}

engine::Label** ColourScene::label_of(int colour) {
    switch (colour) {
        case colours::yellow:
            return &yellow_label;
        case colours::green:
            return &green_label;
        case colours::red:
            return &red_label;
        default:
            return nullptr;
    }
}

// The target picture first, so the icons in their grid draw above it.
void ColourScene::build_objective() {
    using namespace engine;
    auto target = Sprite::create(engine(), "image/target.png");
    if (!colour_.target_placed_by_red_green)
        target->set_position(240, 670);
    target_picture = add(std::move(target));
    auto grid = GridNode::create(engine());
    grid->set_anchor({0, 0});
    grid->set_position(0, 0);
    icon_grid = add(std::move(grid));
    icon_grid->run_action(repeat_forever(waves(icon_waves)));
    for (const int colour : {colours::green, colours::red, colours::yellow})
        add_icon(colour);
}

// An asked colour's icon, drifting for ever, with its counter; the last block built sets the
// target picture's scale: small only behind a lone green icon.
void ColourScene::add_icon(int colour) {
    if (*counter_of(colour) <= 0)
        return;
    using namespace engine;
    const float target_scale = colour == colours::green ? 1.0f : 1.5f;
    if (!colour_.target_placed_by_red_green) {
        target_picture->set_scale(target_scale);
    } else if (colour != colours::yellow) {
        target_picture->set_position(240, 670);
        target_picture->set_scale(target_scale);
    }
    auto picture = Sprite::create(engine(), icon_picture(colour));
    picture->set_anchor({0, 0});
    picture->set_scale(1.1f);
    picture->set_position(colours::icon_point(colour, counters(), colour_.yellow_icon));
    const ActionPtr drift = move_by(5, {-10, -5});
    const ActionPtr back = drift->reverse();
    picture->run_action(
        repeat_forever(sequence(drift->clone(), back->clone(), back->clone(), drift->clone())));
    Sprite* icon = icon_grid->add(std::move(picture), 20);
    auto label = Label::create(engine(), "fonts/font.fnt", "0");
    label->set_position(icon->content_size().width / 2, icon->content_size().height / 2);
    label->set_scale(0.5f);
    *label_of(colour) = icon->add(std::move(label), 20);
}

// Colours the level does not ask for are hidden on the panel, count and picture alike.
void ColourScene::decorate_start_panel(engine::Node& panel) {
    for (const PanelColour& c : panel_colours) {
        const int count = *counter_of(c.colour);
        engine::Label* label =
            add_number(panel, "fonts/font.fnt", count, c.start_count, 0.7f, 5001);
        label->set_color(blue);
        if (count < 1) {
            hide(label);
            hide(panel.get_child_by_name(c.start_picture));
        }
    }
}

void ColourScene::show_counters() {
    show_number(moves_label, statics_.moves);
    for (const int colour : {colours::red, colours::green, colours::yellow})
        if (*counter_of(colour) > 0)
            show_number(*label_of(colour), *counter_of(colour));
}

// The counter falls by the whole group at once; the copies then fly by the counters as they
// now stand.
void ColourScene::on_pop_start(int colour, int count) {
    if (int* counter = counter_of(colour))
        *counter -= count;
    fly_target_ = colours::fly_target(colour, counters());
}

void ColourScene::spend_move() {
    --statics_.moves;
    show_number(moves_label, statics_.moves);
}

int ColourScene::bar_points_per_percent() const {
    return HelloWorld::score_divident;
}

// No burst here: a copy of the piece in its colour flies to the target and, landing, takes
// itself away and brings the labels up to date.
void ColourScene::send_flying(Balloon& piece) {
    using namespace engine;
    auto picture = Sprite::create(engine(), piece.getSprite(marked_colour));
    picture->set_position(piece.position);
    Sprite* copy = add(std::move(picture), 100);
    // One call-back for both: a node that leaves drops the rest of its own sequence.
    copy->run_action(sequence(move_to(colour_.copy_time, fly_target_), call_func([this, copy] {
                                  copy->remove_from_parent();
                                  left_bln();
                              })));
}

// A label made transparent stays so: the counters only fall.
void ColourScene::left_bln() {
    for (const int colour : {colours::yellow, colours::red, colours::green}) {
        engine::Label* label = *label_of(colour);
        if (!label)
            continue;
        const int count = *counter_of(colour);
        if (count > 0)
            show_number(label, count);
        else
            label->set_opacity(0);
    }
}

bool ColourScene::level_won() const {
    return colours::all_popped(counters());
}

// What is still missing; the pictures follow what the level asked for.
void ColourScene::decorate_fail_panel(engine::Node& panel) {
    for (const PanelColour& c : panel_colours) {
        const int count = *counter_of(c.colour);
        engine::Label* label = add_number(panel, "fonts/font.fnt", count, c.fail_count, 0.7f, 5001);
        label->set_color(blue);
        if (count < 1)
            hide(label);
    }
    if (!red_green_asked)
        hide(panel.get_child_by_name("Image_8"));
    if (!all_colours_asked)
        hide(panel.get_child_by_name("Image_10"));
}

}  // namespace orbelune
