// The ingredient rules that both ingredient modes share, run on each of them with its levels
// and the few numbers in which the two differ.
#include "modes/ingredient_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/progress_bar.h"
#include "engine/io/key_value_store.h"
#include "modes/gameplay10.h"
#include "modes/gameplay2.h"
#include "modes/ingredient_rules.h"
#include "modes/ingredient_stage.h"
#include "progress/progress_record.h"

namespace {

using namespace testing_support;

const std::array<const char*, 3> panel_pictures = {"Image_8", "Image_9", "Image_10"};
const std::array<engine::Vec2, 3> panel_counts = {{{105, 300}, {240, 300}, {385, 300}}};

std::string picture_of(int kind) {
    return "image/" + std::to_string(kind) + ".png";
}

// What each mode brings to the shared tests: levels by what they ask for, its counters, how a
// level is failed on purpose, and the numbers in which the modes differ.
template <class M>
struct Traits;

template <>
struct Traits<gameplay2> {
    static constexpr int only_seven = 3;      // one of kind 7
    static constexpr int six_and_seven = 14;  // one each of kinds 6 and 7
    static constexpr int all_three = 25;      // one of each kind
    static constexpr int two_sevens = 36;     // two of kind 7 (and one each of 6 and 8)
    static constexpr const char* icon_font = "fonts/ingrdt.fnt";
    static constexpr float spin_time = 1.0f;
    // Where rows 0, 4, 6 and 8 are half a second into the arrival, from their cells: every
    // piece comes 480 from the right in a second, so all are half way.
    static constexpr std::array<engine::Vec2, 4> half_second_offsets{
        {{240, 0}, {240, 0}, {240, 0}, {240, 0}}};
    static int& moves() { return gameplay2::moves; }
    static int ingrdt1() { return gameplay2::ingrdt1; }
    static int ingrdt2() { return gameplay2::ingrdt2; }
    static int ingrdt3() { return gameplay2::ingrdt3; }
    static int bonus(const gameplay2&) { return 200 * gameplay2::moves; }
    // The last move pops a pair.
    static void fail(IngredientStage<gameplay2>& s) {
        s.paint(with(quiet_board, {{4, 4, '3'}, {4, 5, '3'}}));
        gameplay2::moves = 1;
        s.tap_cell(4, 4);
        s.settle();
    }
};

template <>
struct Traits<gameplay10> {
    static constexpr int only_seven = 10;
    static constexpr int six_and_seven = 21;
    static constexpr int all_three = 32;
    static constexpr int two_sevens = 65;  // three of kind 7 (two each of 6 and 8)
    static constexpr const char* icon_font = "fonts/font.fnt";
    static constexpr float spin_time = 0.5f;
    // Pieces rise 800 from below, row r in r tenths of a second: rows 0 and 4 are home, row 6
    // has 0.1 s of its 0.6 s left (a sixth of the way) and row 8 0.3 s of its 0.8 s.
    static constexpr std::array<engine::Vec2, 4> half_second_offsets{
        {{0, 0}, {0, 0}, {0, -800.0f / 6}, {0, -300}}};
    static int& moves() { return gameplay10::moves; }
    static int ingrdt1() { return gameplay10::ingrdt1; }
    static int ingrdt2() { return gameplay10::ingrdt2; }
    static int ingrdt3() { return gameplay10::ingrdt3; }
    static int bonus(const gameplay10& scene) { return 40 * (100 - scene.timer_percent); }
    // The clock's last step is near.
    static void fail(IngredientStage<gameplay10>& s) {
        s.scene().timer_running = true;
        s.scene().timer_percent = 99;
        s.stage().step(22);
    }
};

template <class M>
class IngredientModes : public ::testing::Test {};
using Modes = ::testing::Types<gameplay2, gameplay10>;
TYPED_TEST_SUITE(IngredientModes, Modes);

// The icons, their counters, the target picture, and both panels' pictures and counts.
TYPED_TEST(IngredientModes, IconsTargetAndPanelsFollowTheAskedKinds) {
    using M = TypeParam;
    using T = Traits<M>;
    // Opacities of the panels' "Image_8", "Image_9", "Image_10" and the icon points of kinds
    // 6, 7 and 8 (none where the kind is not asked).
    struct Layout {
        int level;
        std::array<std::optional<engine::Vec2>, 3> icons;
        float target_scale;
        std::array<int, 3> start_pictures;
        std::array<int, 3> fail_pictures;
    };
    const Layout cases[] = {
        {T::only_seven,
         {std::nullopt, engine::Vec2{210, 590}, std::nullopt},
         1.0f,
         {0, 255, 0},
         {0, 255, 0}},
        {T::six_and_seven,
         {engine::Vec2{160, 580}, engine::Vec2{260, 580}, std::nullopt},
         1.5f,
         {255, 255, 0},
         {255, 255, 0}},
        {T::all_three,
         {engine::Vec2{130, 560}, engine::Vec2{210, 590}, engine::Vec2{285, 560}},
         1.5f,
         {255, 255, 255},
         {255, 255, 255}},
    };
    for (const Layout& expect : cases) {
        SCOPED_TRACE("level " + std::to_string(expect.level));
        IngredientStage<M> s;
        M& scene = s.open(expect.level);
        const int asked[3] = {scene.level_ingrdt1, scene.level_ingrdt2, scene.level_ingrdt3};
        engine::Label* labels[3] = {scene.ingrdt1_label, scene.ingrdt2_label, scene.ingrdt3_label};
        for (int i = 0; i < 3; ++i) {
            const std::vector<engine::Sprite*> icons = s.layer_sprites(picture_of(6 + i), 10);
            if (!expect.icons[size_t(i)]) {
                EXPECT_TRUE(icons.empty()) << "kind " << 6 + i;
                EXPECT_EQ(labels[i], nullptr) << "kind " << 6 + i;
                continue;
            }
            ASSERT_EQ(icons.size(), 1u) << "kind " << 6 + i;
            EXPECT_EQ(icons[0]->position(), *expect.icons[size_t(i)]) << "kind " << 6 + i;
            EXPECT_EQ(icons[0]->anchor(), (engine::Vec2{0, 0}));
            EXPECT_FLOAT_EQ(icons[0]->scale(), 1.2f);
            ASSERT_NE(labels[i], nullptr);
            EXPECT_EQ(labels[i]->parent(), icons[0]);
            EXPECT_EQ(labels[i]->font_name(), T::icon_font);
            EXPECT_EQ(labels[i]->string(), "0") << "written by the start fill";
        }
        const std::vector<engine::Sprite*> targets = sprites_of(scene, "image/target.png");
        ASSERT_EQ(targets.size(), 1u);
        EXPECT_EQ(targets[0]->position(), (engine::Vec2{240, 670}));
        EXPECT_FLOAT_EQ(targets[0]->scale(), expect.target_scale);
        EXPECT_EQ(scene.target_label, nullptr);

        engine::Node& start_panel = *scene.start_panel;
        for (int i = 0; i < 3; ++i) {
            engine::Node* picture = start_panel.get_child_by_name(panel_pictures[size_t(i)]);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->opacity(), expect.start_pictures[size_t(i)]) << "kind " << 6 + i;
            engine::Label* count = label_at(start_panel, panel_counts[size_t(i)]);
            ASSERT_NE(count, nullptr) << "kind " << 6 + i;
            EXPECT_EQ(count->string(), std::to_string(asked[i]));
            EXPECT_EQ(count->opacity(), asked[i] >= 1 ? 255 : 0);
            EXPECT_EQ(count->color(), (engine::Color3{0, 0, 255}));
        }
        EXPECT_NE(label_at(start_panel, {300, 590}), nullptr) << "the level number";

        s.start();
        for (int i = 0; i < 3; ++i) {
            if (labels[i]) {
                EXPECT_EQ(labels[i]->string(), std::to_string(asked[i]));
            }
        }

        T::fail(s);
        ASSERT_FALSE(HelloWorld::level_cmplt);
        ASSERT_NE(scene.fail_panel, nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(scene.fail_panel->get_child_by_name(panel_pictures[size_t(i)])->opacity(),
                      expect.fail_pictures[size_t(i)])
                << "kind " << 6 + i << " on the fail panel";
    }
}

// The start fill makes five ingredients in the top row's even columns, with z-order 5, and
// every piece travels from the mode's start offset to its cell in the mode's arrival time.
TYPED_TEST(IngredientModes, StartFillPlacesFiveIngredientsAndBringsThePiecesIn) {
    using M = TypeParam;
    using T = Traits<M>;
    for (const uint64_t seed : {1u, 5u, 9u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        IngredientStage<M> s(seed);
        s.open(T::only_seven);
        s.start();
        // The top row's even columns, and nowhere else.
        const std::vector<orbelune::board::Cell> ingredient_cells = {
            {8, 0}, {8, 2}, {8, 4}, {8, 6}, {8, 8}};
        EXPECT_EQ(s.ingredient_cells(), ingredient_cells);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const Balloon& p = s.piece(r, c);
                EXPECT_EQ(p.position, orbelune::board::cell_centre(r, c));
                if (!orbelune::ingredients::is_ingredient(p.kind)) {
                    EXPECT_TRUE(orbelune::board::is_colour(p.kind)) << r << "," << c;
                    continue;
                }
                EXPECT_EQ(p.sprite->texture(), picture_of(p.kind));
                EXPECT_EQ(p.sprite->z_order(), 5);
            }
        // The arrivals start in the frame after the one that made the pieces; half a second
        // later some pictures are on their way, others home already.
        s.stage().step(30);
        const int rows[] = {0, 4, 6, 8};
        for (size_t i = 0; i < std::size(rows); ++i)
            for (const int c : {0, 3, 8}) {
                const int r = rows[i];
                const engine::Vec2 expected =
                    orbelune::board::cell_centre(r, c) + T::half_second_offsets[i];
                const engine::Vec2 at = s.piece(r, c).sprite->position();
                EXPECT_NEAR(at.x, expected.x, 0.5) << r << "," << c;
                EXPECT_NEAR(at.y, expected.y, 0.5) << r << "," << c;
            }
    }
}

// Pops of 4, 5 and 12 pieces: only the refills of 5 or more bring one ingredient, on the piece
// at count - 5 of the refill list, with z-order 3, growing from scale 0.
TYPED_TEST(IngredientModes, RefillsOfFiveOrMoreBringOneIngredient) {
    using M = TypeParam;
    using T = Traits<M>;
    struct Case {
        const char* name;
        std::vector<orbelune::board::Cell> group;
        std::optional<orbelune::board::Cell> ingredient;
    };
    const Case cases[] = {
        {"4 in the top row", {{8, 0}, {8, 1}, {8, 2}, {8, 3}}, std::nullopt},
        // The refill lists column 2 from row 4 up: the first listed is the lowest.
        {"5 in a column", {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}, orbelune::board::Cell{4, 2}},
        // The refill lists rows 7 and 8, columns 0..5: index 7 is (8, 1).
        {"12 in the bottom rows",
         {{0, 0},
          {0, 1},
          {0, 2},
          {0, 3},
          {0, 4},
          {0, 5},
          {1, 0},
          {1, 1},
          {1, 2},
          {1, 3},
          {1, 4},
          {1, 5}},
         orbelune::board::Cell{8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IngredientStage<M> s;
        s.open(T::only_seven);
        s.start();
        std::array<std::string, 9> rows = with(quiet_board, {});
        for (const auto& cell : c.group)
            rows[size_t(8 - cell.row)][size_t(cell.col)] = '3';
        s.paint(rows);
        s.tap_cell(c.group[0].row, c.group[0].col);
        const auto found = s.ingredient_cells();
        if (!c.ingredient) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], *c.ingredient);
        const Balloon& p = s.piece(c.ingredient->row, c.ingredient->col);
        EXPECT_EQ(p.sprite->texture(), picture_of(p.kind));
        EXPECT_EQ(p.sprite->z_order(), 3);
        s.settle();
        EXPECT_FLOAT_EQ(p.sprite->scale(), 1.0f) << "it landed like the other refilled pieces";
        EXPECT_NEAR(p.sprite->position().x, p.position.x, 1e-3);
        EXPECT_NEAR(p.sprite->position().y, p.position.y, 1e-3);
    }
}

// A pop spends a move, scores and sends a copy of each piece's (empty) picture along the
// collect flight, taking its burst away at the end; taps on ingredients do nothing.
TYPED_TEST(IngredientModes, APopSendsEmptyCopiesAndTapsOnIngredientsDoNothing) {
    using M = TypeParam;
    using T = Traits<M>;
    IngredientStage<M> s;
    s.open(T::only_seven);
    s.start();
    s.paint(with(quiet_board, {{4, 4, '3'}, {4, 5, '3'}, {5, 4, '3'}, {6, 6, '7'}}));
    const int before = T::moves();
    s.tap_cell(6, 6);
    EXPECT_EQ(T::moves(), before) << "an ingredient is not a group";
    EXPECT_EQ(s.kind(6, 6), 7);
    EXPECT_EQ(s.stage().audio().effect_count("ViduvuzErivi.ogg"), 0);

    s.tap_cell(4, 4);
    EXPECT_EQ(T::moves(), before - 1);
    EXPECT_EQ(s.scene().score, 45);
    EXPECT_EQ(s.scene().moves_label->string(), std::to_string(before - 1));
    EXPECT_FLOAT_EQ(s.scene().progress_bar->percent(), float(45 / HelloWorld::score_divident));
    EXPECT_EQ(s.layer_sprites("image/blank.png", 50).size(), 3u);
    EXPECT_EQ(s.particle_systems(), 3u);
    for (const auto& child : s.scene().children())
        if (auto* burst = dynamic_cast<engine::ParticleSystem*>(child.get())) {
            EXPECT_FLOAT_EQ(burst->scale(), 0.3f);
            EXPECT_FLOAT_EQ(burst->life(), 0.1f);
        }
    // The last copy flies longest: a 0.15 s wait, the 0.3 s pulse and two legs of 0.8 s.
    s.stage().step(60 * 2);
    EXPECT_EQ(s.layer_sprites("image/blank.png", 50).size(), 1u);
    EXPECT_EQ(s.particle_systems(), 1u);
    s.stage().step(6);
    EXPECT_EQ(s.layer_sprites("image/blank.png", 50).size(), 0u);
    EXPECT_EQ(s.particle_systems(), 0u);
}

// An ingredient that a pop brings into the bottom row is collected 0.6 s later, not at once.
TYPED_TEST(IngredientModes, AnIngredientIsCollectedSixTenthsOfASecondAfterItsSettling) {
    using M = TypeParam;
    using T = Traits<M>;
    IngredientStage<M> s;
    s.open(T::two_sevens);
    s.start();
    s.paint(with(quiet_board, {{0, 4, '3'}, {0, 5, '3'}, {1, 4, '7'}}));
    const int before = T::ingrdt2();
    s.tap_cell(0, 4);
    EXPECT_EQ(s.kind(0, 4), 7) << "it fell in the frame of the tap";
    int frames = 1;
    while (T::ingrdt2() == before && frames < 120) {
        s.stage().step();
        ++frames;
    }
    EXPECT_EQ(T::ingrdt2(), before - 1);
    EXPECT_NE(s.kind(0, 4), 7) << "emptied and filled from above";
    EXPECT_EQ(s.layer_sprites("image/7.png", 1000).size(), 1u) << "its flying copy";
    EXPECT_EQ(frames, 36) << "0.6 s after the settling";
}

// Each collected piece flies to the lower-left corner of its own icon; a kind the level does
// not ask for has no icon and flies to the point of the rules.
TYPED_TEST(IngredientModes, CollectedPiecesFlyToTheirIcons) {
    using M = TypeParam;
    using T = Traits<M>;
    for (const int level : {T::only_seven, T::six_and_seven, T::all_three}) {
        SCOPED_TRACE("level " + std::to_string(level));
        IngredientStage<M> s;
        M& scene = s.open(level);
        s.start();
        s.paint(with(quiet_board, {{0, 0, '6'}, {0, 2, '7'}, {0, 4, '8'}}));
        scene.gifts();
        s.stage().step(30);
        for (const int kind : {6, 7, 8}) {
            const std::vector<engine::Sprite*> copies = s.layer_sprites(picture_of(kind), 1000);
            ASSERT_EQ(copies.size(), 1u) << "kind " << kind;
            const std::vector<engine::Sprite*> icons = s.layer_sprites(picture_of(kind), 10);
            const engine::Vec2 target =
                icons.empty()
                    ? orbelune::ingredients::icon_point(
                          kind, {scene.level_ingrdt1, scene.level_ingrdt2, scene.level_ingrdt3})
                    : icons[0]->position();
            const engine::Vec2 from = orbelune::board::cell_centre(0, 2 * (kind - 6));
            const engine::Vec2 half = from + (target - from) * 0.5f;
            EXPECT_NEAR(copies[0]->position().x, half.x, 0.5) << "kind " << kind;
            EXPECT_NEAR(copies[0]->position().y, half.y, 0.5) << "kind " << kind;
        }
    }
}

// One sweep of the bottom row with only kind 7 asked, once: the pieces go in column order, each
// flies to its kind's icon point, the counter of 7 reaches 0 with a tick and then goes below 0
// unseen, and every collection settles on its own.
TYPED_TEST(IngredientModes, OneSweepCollectsInColumnOrderAndTicksAtZero) {
    using M = TypeParam;
    using T = Traits<M>;
    IngredientStage<M> s;
    M& scene = s.open(T::only_seven);
    s.start();
    s.paint(with(quiet_board, {{0, 1, '7'}, {0, 3, '6'}, {0, 5, '7'}, {0, 7, '8'}}));
    ASSERT_EQ(T::ingrdt2(), 1);
    engine::Sprite* icon = s.layer_sprites("image/7.png", 10).at(0);
    const size_t actions_before = scene.background->running_action_count();
    scene.gifts();

    EXPECT_EQ(T::ingrdt1(), -1);
    EXPECT_EQ(T::ingrdt2(), -1);
    EXPECT_EQ(T::ingrdt3(), -1);
    for (int c = 0; c < 9; ++c)
        EXPECT_FALSE(s.kind(0, c) > orbelune::board::empty_kind) << "column " << c;
    EXPECT_EQ(scene.background->running_action_count(), actions_before + 4)
        << "one settling, and so one further sweep, per collection";

    // The copies, in the order they were made.
    struct Flight {
        const char* picture;
        int col;
        engine::Vec2 target;
    };
    const Flight flights[] = {{"image/7.png", 1, {210, 590}},
                              {"image/6.png", 3, {160, 580}},
                              {"image/7.png", 5, {210, 590}},
                              {"image/8.png", 7, {285, 560}}};
    std::vector<engine::Sprite*> copies;
    for (const auto& child : scene.children())
        if (child->z_order() == 1000)
            copies.push_back(dynamic_cast<engine::Sprite*>(child.get()));
    ASSERT_EQ(copies.size(), 4u);
    s.stage().step(30);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(flights[i].picture);
        ASSERT_NE(copies[i], nullptr);
        EXPECT_EQ(copies[i]->texture(), flights[i].picture);
        const engine::Vec2 from = orbelune::board::cell_centre(0, flights[i].col);
        const engine::Vec2 half = from + (flights[i].target - from) * 0.5f;
        EXPECT_NEAR(copies[i]->position().x, half.x, 0.5);
        EXPECT_NEAR(copies[i]->position().y, half.y, 0.5);
        EXPECT_NEAR(copies[i]->rotation(), 720 * std::min(1.0f, 0.5f / T::spin_time), 0.5);
    }
    s.stage().step(30);
    size_t flying = 0;
    for (const auto& child : scene.children())
        flying += child->z_order() == 1000;
    EXPECT_EQ(flying, 0u) << "gone after their 1 s flight";

    EXPECT_EQ(scene.ingrdt2_label, nullptr);
    EXPECT_TRUE(label_texts(*icon).empty()) << "the count left the icon";
    const std::vector<engine::Sprite*> ticks = s.layer_sprites("image/tick.png", 11);
    ASSERT_EQ(ticks.size(), 1u) << "one tick, at exactly 0";
    EXPECT_EQ(ticks[0]->position(), (engine::Vec2{210, 590}));
    EXPECT_EQ(ticks[0]->anchor(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(ticks[0]->scale(), 0.5f);
}

// A counter above 0 after a collection shows what is still missing on its icon.
TYPED_TEST(IngredientModes, ACounterAboveZeroShowsWhatIsMissing) {
    using M = TypeParam;
    using T = Traits<M>;
    IngredientStage<M> s;
    M& scene = s.open(T::two_sevens);
    s.start();
    const int asked = T::ingrdt2();
    ASSERT_GE(asked, 2);
    s.paint(with(quiet_board, {{0, 4, '7'}}));
    scene.gifts();
    EXPECT_EQ(T::ingrdt2(), asked - 1);
    ASSERT_NE(scene.ingrdt2_label, nullptr);
    EXPECT_EQ(scene.ingrdt2_label->string(), std::to_string(asked - 1));
    EXPECT_TRUE(s.layer_sprites("image/tick.png", 11).empty());
}

// During the win celebration a line blaster standing in the bottom row is swept like an
// ingredient: its copy flies to the origin, the cell is emptied and no counter moves.
TYPED_TEST(IngredientModes, ALineBlasterInTheBottomRowDuringTheCelebrationFliesToTheOrigin) {
    using M = TypeParam;
    using T = Traits<M>;
    IngredientStage<M> s;
    M& scene = s.open(T::only_seven);
    s.start();
    s.paint(with(quiet_board, {{0, 4, '7'}}));
    scene.gifts();
    s.settle();
    ASSERT_FALSE(HelloWorld::level_cmplt);
    ASSERT_EQ(scene.fail_panel, nullptr) << "collecting the one asked ingredient wins";
    s.stage().step(70);  // the blasters have flown in
    s.piece(0, 4).repicture(orbelune::board::row_blaster, 0);
    const int before[3] = {T::ingrdt1(), T::ingrdt2(), T::ingrdt3()};
    scene.gifts();
    EXPECT_NE(s.kind(0, 4), orbelune::board::row_blaster);
    const std::vector<engine::Sprite*> copies = s.layer_sprites("image/501.png", 1000);
    ASSERT_EQ(copies.size(), 1u);
    const engine::Vec2 from = orbelune::board::cell_centre(0, 4);
    s.stage().step(30);
    EXPECT_NEAR(copies[0]->position().x, from.x / 2, 0.5);
    EXPECT_NEAR(copies[0]->position().y, from.y / 2, 0.5);
    const int now[3] = {T::ingrdt1(), T::ingrdt2(), T::ingrdt3()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(now[i], before[i]);
}

// The back key leaves for the level select through a fade of 1 s, and logs nothing.
TYPED_TEST(IngredientModes, TheBackKeyFadesForASecondWithoutALogLine) {
    using M = TypeParam;
    using T = Traits<M>;
    IngredientStage<M> s;
    s.open(T::only_seven);
    s.start();
    s.stage().clear_log();
    s.stage().release_key(engine::key::back);
    const engine::TransitionState* fade = s.stage().engine().transition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->kind, engine::TransitionKind::fade);
    EXPECT_FLOAT_EQ(fade->duration, 1.0f);
    EXPECT_TRUE(s.stage().log_lines().empty());
}

// Levels played to their end by a simple player, then the panel, the score with its bonus,
// the stars and the stored keys checked against each other.
TYPED_TEST(IngredientModes, PlayThroughEndsWithAConsistentPanelAndStore) {
    using M = TypeParam;
    using T = Traits<M>;
    struct Run {
        int level;
        uint64_t seed;
    };
    const Run runs[] = {{T::only_seven, 1}, {T::only_seven, 2},  {T::only_seven, 3},
                        {T::only_seven, 7}, {T::only_seven, 11}, {T::all_three, 4},
                        {T::all_three, 5}};
    for (const auto [level, seed] : runs) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        IngredientStage<M> s(seed);
        HelloWorld::audio = &s.stage().engine().audio();
        HelloWorld::audio->play_background_music("gamemusic.ogg", true);
        M& scene = s.open(level);
        s.start();
        s.stage().step(60);  // the board is in place

        int points = 0;
        for (int frames = 0; HelloWorld::level_cmplt; ++frames) {
            ASSERT_LT(frames, 60 * 120) << "the level never ended";
            const auto group =
                s.stage().engine().event_dispatcher().enabled() ? s.pick() : std::nullopt;
            if (!group) {
                s.stage().step();
                continue;
            }
            s.tap_cell(group->cell.row, group->cell.col);
            points += 5 * group->size * group->size;
            ASSERT_EQ(scene.score, points) << "scored in the frame of the tap";
        }
        // A fail builds its panel at once, a win only after the celebration.
        const bool won = scene.fail_panel == nullptr;
        const std::array<int, 3> left = {T::ingrdt1(), T::ingrdt2(), T::ingrdt3()};
        if (won) {
            EXPECT_TRUE(orbelune::ingredients::all_collected(left[0], left[1], left[2]));
        }
        const int final_score = points + (won ? T::bonus(scene) : 0);
        EXPECT_EQ(scene.score, final_score);
        EXPECT_EQ(s.stage().audio().music_state(), engine::RecordingAudio::MusicState::paused);

        s.stage().step(60 * 6);
        engine::KeyValueStore& store = s.stage().store();
        const int index = level - 1;
        if (won) {
            ASSERT_NE(scene.win_panel, nullptr);
            EXPECT_EQ(scene.fail_panel, nullptr);
            EXPECT_EQ(s.stage().audio().effect_count("win.ogg"), 1);
            EXPECT_EQ(store.get_int(std::to_string(index), -1), final_score);
            EXPECT_EQ(store.get_int("HighScore", -1), level);
            EXPECT_EQ(HelloWorld::unlock_level, level);
            const int stars = orbelune::stars_for_score(final_score, HelloWorld::score_divident);
            EXPECT_EQ(HelloWorld::no_of_stars[size_t(index)], stars);
            int marks = 0;
            for (const char* mark : {"image1/star1.png", "image1/star2.png", "image1/star3.png"})
                marks += int(sprites_of(*scene.win_panel, mark).size());
            EXPECT_EQ(marks, stars);
            EXPECT_EQ(scene.score_label->string(), std::to_string(final_score));
        } else {
            ASSERT_NE(scene.fail_panel, nullptr);
            EXPECT_EQ(scene.win_panel, nullptr);
            EXPECT_EQ(s.stage().audio().effect_count("levelfail.ogg"), 1);
            // The panel shows the kinds short at the end test; a sweep may have run since, in that
            // frame or after it (counters only ever fall).
            int shown = 0;
            for (size_t i = 0; i < 3; ++i) {
                engine::Label* count = label_at(*scene.fail_panel, panel_counts[i]);
                if (!count) {
                    EXPECT_LE(left[i], 0) << "kind " << 6 + i << " was done";
                    continue;
                }
                ++shown;
                EXPECT_GT(std::stoi(count->string()), 0) << "kind " << 6 + i;
                EXPECT_GE(std::stoi(count->string()), left[i]) << "kind " << 6 + i;
            }
            EXPECT_GT(shown, 0) << "a fail has a kind short";
            EXPECT_EQ(store.get_int("HighScore", -1), -1);
            EXPECT_EQ(HelloWorld::unlock_level, index);
        }
        EXPECT_EQ(s.stage().host().count("fullPageAd"), 1);
        for (const engine::AudioCall& call : s.stage().audio().calls()) {
            if (call.kind == engine::AudioCall::Kind::effect) {
                EXPECT_EQ(call.pan, 0.0f) << call.file << " is played centred";
            }
        }
    }
}

}  // namespace
