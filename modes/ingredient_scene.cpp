/*
 * Runs the ingredient rules on top of the board: places ingredients in the start fill and the
 * refills, sweeps the bottom row after the board settles, and lowers the counters for what it
 * finds there. The counters in `statics_` are live, while the `level_` copies keep the launch
 * values for restoring. Each settling schedules a sweep, and each collected piece makes the board
 * settle again. A counter, its label, its icon point and its panel slot are all looked up by the
 * piece's kind.
 */
#include "modes/ingredient_scene.h"

#include "engine/core/label.h"
#include "engine/core/sprite.h"
#include "progress/hello_world.h"

namespace orbelune {

using engine::Vec2;

namespace {

constexpr engine::Color3 blue{0, 0, 255};

// Kinds 6, 7 and 8 in this order: their pictures, the panels' picture nodes and the points of
// their counts on the start and fail panels.
constexpr std::array<const char*, ingredients::kind_count> pictures = {"image/6.png", "image/7.png",
                                                                       "image/8.png"};
constexpr std::array<const char*, ingredients::kind_count> panel_pictures = {"Image_8", "Image_9",
                                                                             "Image_10"};
constexpr std::array<Vec2, ingredients::kind_count> panel_counts = {
    {{105, 300}, {240, 300}, {385, 300}}};

// The head-up icons are built in this order, kind 7 first.
constexpr std::array<int, ingredients::kind_count> icon_order = {7, 6, 8};

// Turns kinds 6, 7 and 8 into 0, 1 and 2. A smaller kind would wrap round to a huge index, so
// callers pass ingredient kinds only.
constexpr size_t slot(int kind) {
    return size_t(kind - ingredients::first_kind);
}

}  // namespace

SceneSettings IngredientScene::ingredient_scene_settings(Mode mode) {
    SceneSettings s;
    s.mode = mode;
    s.start_layout = "Layer4.csb";
    s.start_level_number_at = {300, 590};
    s.burst_scale = 0.3f;
    s.burst_life = 0.1f;
    s.fail_layout = "Layer6.csb";
    s.fail_level_number_at = {300, 590};
    s.back_key_log = false;
    s.back_fade = 1.0f;
    return s;
}

IngredientScene::IngredientScene(engine::Engine& engine, SceneSettings settings,
                                 IngredientSettings ingredient, IngredientStatics statics)
    : BoardScene(engine, settings), ingredient_(ingredient), statics_(statics) {}

void IngredientScene::copy_launch_values() {
    level_ingrdt1 = statics_.ingrdt1;
    level_ingrdt2 = statics_.ingrdt2;
    level_ingrdt3 = statics_.ingrdt3;
    level_moves = statics_.moves;
    // Worked out from the copies, so the flags keep their value while the live counters fall.
    // Counts of 2, 0 and 1 leave both false, since the second flag needs the first.
    first_two_asked = level_ingrdt1 > 0 && level_ingrdt2 > 0;
    all_three_asked = first_two_asked && level_ingrdt3 > 0;
}

void IngredientScene::restore_launch_values() {
    statics_.ingrdt1 = level_ingrdt1;
    statics_.ingrdt2 = level_ingrdt2;
    statics_.ingrdt3 = level_ingrdt3;
    statics_.moves = level_moves;
}

// The pointer is writable although the method is const, so a caller can lower the count in place.
// Null for a kind outside 6 to 8, which the sweep has to check; the loops over the ingredient
// kinds need not.
int* IngredientScene::counter_of(int kind) const {
    switch (kind) {
        case 6:
            return &statics_.ingrdt1;
        case 7:
            return &statics_.ingrdt2;
        case 8:
            return &statics_.ingrdt3;
        default:
            return nullptr;
    }
}

// Gives the address of the label member rather than the label, so that a caller can set the member
// or clear it.
engine::Label** IngredientScene::label_of(int kind) {
    switch (kind) {
        case 6:
            return &ingrdt1_label;
        case 7:
            return &ingrdt2_label;
        case 8:
            return &ingrdt3_label;
        default:
            return nullptr;
    }
}

// The target picture stands behind the icons: small when kind 7 is asked alone.
void IngredientScene::build_objective() {
    using namespace engine;
    Sprite* target = add(Sprite::create(engine(), "image/target.png"));
    bool any_asked = false;
    bool wide = false;
    for (const int kind : icon_order) {
        const int asked_count = *counter_of(kind);
        // A kind that is not asked for gets neither icon nor label here.
        if (asked_count <= 0)
            continue;
        any_asked = true;
        wide = wide || kind != 7;
        auto picture = Sprite::create(engine(), pictures[slot(kind)]);
        picture->set_anchor({0, 0});
        picture->set_scale(1.2f);
        picture->set_position(ingredients::icon_point(kind, asked()));
        Sprite* icon = add(std::move(picture), 10);
        auto label = Label::create(engine(), ingredient_.counter_font, "0");
        label->set_position(icon->content_size().width / 2, icon->content_size().height / 2);
        label->set_scale(0.5f);
        *label_of(kind) = icon->add(std::move(label), 11);
    }
    // With nothing asked and `target_placed_by_icons` set, the picture keeps the position and
    // scale it was created with.
    if (any_asked || !ingredient_.target_placed_by_icons) {
        target->set_position(240, 670);
        target->set_scale(wide ? 1.5f : 1.0f);
    }
}

// The result is indexed by slot, not by order of adding. With `only_missing` a finished kind
// leaves a null entry, so only a call without it may use each entry unchecked.
std::array<engine::Label*, ingredients::kind_count> IngredientScene::add_panel_counts(
    engine::Node& panel, bool only_missing) {
    std::array<engine::Label*, ingredients::kind_count> labels{};
    for (int kind = ingredients::first_kind; kind <= ingredients::last_kind; ++kind) {
        const int count = *counter_of(kind);
        if (only_missing && count <= 0)
            continue;
        engine::Label* label =
            add_number(panel, "fonts/font.fnt", count, panel_counts[slot(kind)], 0.7f, 5001);
        label->set_color(blue);
        labels[slot(kind)] = label;
    }
    return labels;
}

// Kinds the level does not ask for are hidden on the panel, count and picture alike.
void IngredientScene::decorate_start_panel(engine::Node& panel) {
    const auto labels = add_panel_counts(panel, false);
    for (int kind = ingredients::first_kind; kind <= ingredients::last_kind; ++kind) {
        if (*counter_of(kind) >= 1)
            continue;
        // No null check is needed, because the labels were added with `only_missing` off.
        labels[slot(kind)]->set_opacity(0);
        if (engine::Node* picture = panel.get_child_by_name(panel_pictures[slot(kind)]))
            picture->set_opacity(0);
    }
}

void IngredientScene::make_ingredient(Balloon& piece, int z_order) {
    const int kind = engine().random().uniform(ingredients::first_kind, ingredients::last_kind);
    piece.repicture(kind, z_order);
}

// The draw ignores which kinds the level asks for.
void IngredientScene::on_piece_made(Balloon& piece) {
    if (ingredients::start_cell(piece.row, piece.col))
        make_ingredient(piece, 5);
}

void IngredientScene::show_counters() {
    show_number(moves_label, statics_.moves);
    for (int kind = ingredients::first_kind; kind <= ingredients::last_kind; ++kind)
        show_number(*label_of(kind), *counter_of(kind));
}

void IngredientScene::spend_move() {
    --statics_.moves;
    show_number(moves_label, statics_.moves);
}

int IngredientScene::bar_points_per_percent() const {
    return HelloWorld::score_divident;
}

// No markers here: every popped piece sends its empty copy along the collect flight.
void IngredientScene::send_flying(Balloon& piece) {
    send_burst_and_copy(piece, collect_flight(flight_time + 0.5f));
}

void IngredientScene::after_settling() {
    using namespace engine;
    // The wait runs as an action on the background, so without a background no sweep is scheduled.
    if (background)
        background->run_action(sequence(delay(0.6f), call_func([this] { gifts(); })));
}

// A refill of 7 gives the ingredient to index 2 and one of 5 to index 0; a refill of 4 gives none.
void IngredientScene::on_refilled(Balloon& piece, size_t index, size_t count) {
    if (!ingredients::refill_gets_ingredient(index, count))
        return;
    make_ingredient(piece, 3);
    // The scale is set after the new picture is in place, so the ingredient starts at size zero.
    if (piece.sprite)
        piece.sprite->set_scale(0);
}

bool IngredientScene::level_won() const {
    return ingredients::all_collected(statics_.ingrdt1, statics_.ingrdt2, statics_.ingrdt3);
}

// Only the kinds still short show a number; the pictures follow what the level asked for.
void IngredientScene::decorate_fail_panel(engine::Node& panel) {
    add_panel_counts(panel, true);
    if (engine::Node* picture = panel.get_child_by_name("Image_8"); picture && !first_two_asked)
        picture->set_opacity(0);
    if (engine::Node* picture = panel.get_child_by_name("Image_10"); picture && !all_three_asked)
        picture->set_opacity(0);
}

// Each collection settles at once, so the scan goes on over the board as it now stands.
void IngredientScene::gifts() {
    for (int c = 0; c < board::size; ++c) {
        // Read afresh for each column, because settling after an earlier collection may have
        // changed the cell.
        Balloon* piece = grid[0][size_t(c)];
        // Anything above the empty kind is taken, so line blasters go as well as ingredients.
        if (!piece || piece->kind <= board::empty_kind)
            continue;
        collect(*piece);
        ReallocateFruits();
    }
}

void IngredientScene::collect(Balloon& piece) {
    using namespace engine;
    // The flying picture is a separate sprite, so the cell can be emptied and refilled while it is
    // still in the air.
    auto picture = Sprite::create(engine(), piece.getSprite(piece.kind));
    picture->set_position(piece.position);
    Sprite* copy = add(std::move(picture), 1000);

    const Vec2 target = ingredients::icon_point(piece.kind, asked());
    // A kind without a counter, such as a line blaster, changes no count and just flies off.
    if (int* counter = counter_of(piece.kind)) {
        engine::Label*& label = *label_of(piece.kind);
        --*counter;
        if (*counter > 0) {
            // Tested for exactly 0 so that the tick is added once. With 1 missing and two such
            // pieces in the row, the first brings the count to 0 and adds the tick; the second
            // brings it to -1 and changes nothing on screen. A kind never asked for goes from 0 to
            // -1 and gets no tick.
            show_number(label, *counter);
        } else if (*counter == 0) {
            // Done: a tick covers the icon in place of its count.
            if (label)
                label->remove_from_parent();
            // `label` is a reference to the scene's own member, so this clears the member and
            // nothing later reaches the removed label through it.
            label = nullptr;
            auto tick = Sprite::create(engine(), "image/tick.png");
            tick->set_anchor({0, 0});
            tick->set_scale(0.5f);
            tick->set_position(target);
            add(std::move(tick), 11);
        }
    }
    // The copy is removed as the last step, after both the move and the spin have ended, since
    // removing it earlier would cut them off.
    copy->run_action(
        sequence(spawn(move_to(1.0f, target), rotate_to(ingredient_.copy_spin_time, 720)),
                 call_func([copy] { copy->remove_from_parent(); })));
    // Must come last: the picture, the flight's end and the counter above are all chosen by the
    // kind that this replaces. The emptied cell is then ready for the settling that `gifts`
    // starts.
    piece.repicture(board::empty_kind, 5);
}

}  // namespace orbelune
