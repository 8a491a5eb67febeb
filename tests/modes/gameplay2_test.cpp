/*
 * Plays levels of gameplay2 on a simulated stage and checks whether an ingredient is collected
 * before or after the test that ends the level. The timing tests open a level, start it, paint a
 * board whose last move drops ingredients towards the bottom row, then step frames and look at the
 * counters, the panels and the key-value store. The counters and the move count are statics of the
 * class and not of a scene, so the tests write and read them without one. Steps run at 60 frames a
 * second.
 */
#include "modes/gameplay2.h"

#include <gtest/gtest.h>

#include "engine/io/key_value_store.h"
#include "modes/ingredient_stage.h"

namespace {

using testing_support::IngredientStage;
using testing_support::quiet_board;
using testing_support::with;

using Stage = IngredientStage<gameplay2>;

// Levels of this mode: 3 asks for one of kind 7, 25 for one of each kind, both in 20 moves.
constexpr int only_seven = 3;
constexpr int all_three = 25;

// The last move: a pair at the bottom of column 4 and 5.
void pop_last_move(Stage& s, std::initializer_list<testing_support::Change> above) {
    std::vector<testing_support::Change> changes = {{0, 4, '3'}, {0, 5, '3'}};
    changes.insert(changes.end(), above.begin(), above.end());
    // Row 0 is the bottom of the board while the painted rows run from the top, so a change at row
    // 1 lands in rows[7].
    std::array<std::string, 9> rows = with(quiet_board, {});
    for (const auto& c : changes)
        rows[size_t(8 - c.row)][size_t(c.col)] = c.kind;
    s.paint(rows);
    // With one move left, the tap on the pair brings the count to 0, and the level's fate then
    // hangs on what is collected before the end test.
    gameplay2::moves = 1;
    s.tap_cell(0, 4);
}

TEST(Gameplay2, BuildUsesItsOwnBackgroundPanelAndStars) {
    Stage s;
    // Stars are stored under 100 plus the level's index from zero, so key 102 belongs to level 3.
    // Three stars there make all three marks appear.
    s.stage().store().set_int("102", 3);
    gameplay2& scene = s.open(only_seven);
    EXPECT_EQ(scene.background->texture(), "image/bg4.jpg");
    ASSERT_NE(scene.start_panel, nullptr);
    EXPECT_NE(scene.start_panel->get_child_by_name("Image_9"), nullptr) << "Layer4.csb";
    const engine::Vec2 marks[3] = {{130, 440}, {240, 470}, {350, 440}};
    int i = 0;
    for (const char* picture : {"image1/star1.png", "image1/star2.png", "image1/star3.png"}) {
        const auto found = testing_support::sprites_of(*scene.start_panel, picture);
        ASSERT_EQ(found.size(), 1u) << picture;
        EXPECT_EQ(found[0]->position(), marks[i++]);
    }
    EXPECT_EQ(scene.moves_label->opacity(), 255) << "the moves are shown in this mode";
    s.start();
    EXPECT_EQ(scene.moves_label->string(), "20");
}

// The end test waits 0.4 s more than the board core's, so the collection at 0.6 s is in time.
TEST(Gameplay2, TheLastMovesIngredientCountsAndEachMoveLeftPays200) {
    struct Case {
        int moves_left;
        int bonus;
    };
    for (const Case c : {Case{0, 0}, Case{3, 600}}) {
        SCOPED_TRACE(c.moves_left);
        Stage s;
        gameplay2& scene = s.open(only_seven);
        s.start();
        // The tap has to come before the next line: it spends the one move, and the count written
        // after it is what the bonus is paid on. With 3 left the score is 20 for the pair plus 3 *
        // 200, which makes 620.
        pop_last_move(s, {{1, 4, '7'}});
        gameplay2::moves = c.moves_left;
        s.stage().step(50);  // past the board core's 0.761 s
        EXPECT_EQ(gameplay2::ingrdt2, 0) << "collected at 0.6 s";
        EXPECT_TRUE(HelloWorld::level_cmplt) << "the end test comes at 1.161 s";
        s.settle();
        ASSERT_FALSE(HelloWorld::level_cmplt);
        EXPECT_EQ(scene.fail_panel, nullptr);
        EXPECT_EQ(scene.score, 20 + c.bonus);
        EXPECT_EQ(s.stage().store().get_int("HighScore", -1), only_seven);
        s.stage().step(60 * 4);
        ASSERT_NE(scene.win_panel, nullptr);
        // Best scores are kept under the level's index from zero, so level 3 uses key 2.
        EXPECT_EQ(s.stage().store().get_int("2", -1), 20 + c.bonus);
    }
}

// Collecting a kind 6 lets the kind 7 above it into the bottom row, but the sweep that takes
// it comes at 1.2 s, after the end test at 1.161 s has failed the level.
TEST(Gameplay2, AnIngredientBroughtDownByACollectionsOwnSettlingComesTooLate) {
    Stage s;
    HelloWorld::audio = &s.stage().engine().audio();
    gameplay2& scene = s.open(only_seven);
    s.start();
    pop_last_move(s, {{1, 4, '6'}, {2, 4, '7'}});
    s.settle();
    ASSERT_FALSE(HelloWorld::level_cmplt);
    ASSERT_NE(scene.fail_panel, nullptr);
    // This level asks for no kind 6, so collecting one takes its counter from 0 to -1, and the
    // panel shows no number for it.
    EXPECT_EQ(gameplay2::ingrdt1, -1);
    EXPECT_EQ(gameplay2::ingrdt2, 1);
    EXPECT_EQ(testing_support::label_texts(*scene.fail_panel).size(), 2u)
        << "the level number and the one kind still short";
    ASSERT_NE(testing_support::label_at(*scene.fail_panel, {240, 300}), nullptr);
    EXPECT_EQ(testing_support::label_at(*scene.fail_panel, {240, 300})->string(), "1");
    EXPECT_EQ(testing_support::label_at(*scene.fail_panel, {300, 590})->string(), "3");

    s.stage().step(60 * 5);
    // The counter still reaches 0, but the level is already over, so neither a win panel nor a
    // record may follow.
    EXPECT_EQ(gameplay2::ingrdt2, 0) << "the sweeps go on after the end";
    EXPECT_EQ(scene.win_panel, nullptr);
    EXPECT_EQ(s.stage().store().get_int("HighScore", -1), -1);
    EXPECT_EQ(s.stage().audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(s.stage().host().count("fullPageAd"), 1);

    // The replay starts over with the launch values.
    auto* replay = dynamic_cast<engine::Button*>(scene.fail_panel->get_child_by_name("Button_1"));
    ASSERT_NE(replay, nullptr);
    replay->click();
    s.stage().step();
    EXPECT_EQ(gameplay2::moves, 20);
    EXPECT_EQ(gameplay2::ingrdt1, 0);
    EXPECT_EQ(gameplay2::ingrdt2, 1);
    EXPECT_EQ(gameplay2::ingrdt3, 0);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_NE(&s.scene(), &scene);
    EXPECT_EQ(s.stage().audio().music_state(), engine::RecordingAudio::MusicState::playing);
}

TEST(Gameplay2, TheFailPanelShowsOnlyTheKindsStillShort) {
    Stage s;
    gameplay2& scene = s.open(all_three);
    s.start();
    pop_last_move(s, {{1, 4, '6'}});
    s.settle();
    ASSERT_NE(scene.fail_panel, nullptr);
    // The kind 6 fell into the bottom row with the pop and was collected in time, so its place has
    // no label at all. The other two kinds are each short by one.
    EXPECT_EQ(testing_support::label_at(*scene.fail_panel, {105, 300}), nullptr);
    for (const engine::Vec2 at : {engine::Vec2{240, 300}, engine::Vec2{385, 300}}) {
        engine::Label* count = testing_support::label_at(*scene.fail_panel, at);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->string(), "1");
        EXPECT_EQ(count->color(), (engine::Color3{0, 0, 255}));
        EXPECT_EQ(count->z_order(), 5001);
    }
}

}  // namespace
