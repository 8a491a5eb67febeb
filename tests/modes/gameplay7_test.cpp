/*
 * Drives the bomb level frame by frame on a headless stage and checks what the player sees and
 * what the mode stores. Each case paints a board on which only chosen groups can pop, taps one,
 * then steps to the exact frame where a sweep, a refill landing or a panel is due. The counters
 * for bombs, moves and countdown are static members of gameplay7, so a test may overwrite them
 * before a tap to bring the end of a level close. The last test plays whole levels from fixed
 * seeds with two tactics and checks the score and the store at the end.
 */
#include "modes/gameplay7.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/progress_bar.h"
#include "engine/io/key_value_store.h"
#include "engine/io/resources.h"
#include "modes/house_bomb_stage.h"
#include "progress/progress_record.h"

namespace {

using orbelune::board::cell_centre;
using testing_support::house_bomb::labels;
using BombStage = testing_support::house_bomb::Stage<gameplay7>;

constexpr int level = 7;            // asks for 2 bombs; divisor 20, 30 moves
constexpr int sweep_frames = 36;    // 0.6 s from a settle to the sweep of the bottom row
// At 60 frames a second 0.761 s is 45.66 frames, so the landing is first seen in frame 46, ten
// frames after the sweep.
constexpr int landing_frames = 46;  // 0.761 s from a pop to the landing of its refill
constexpr int bomb_copy_z = 1000;

// Kinds 9, 10 and 11 are the three bomb pictures, and tests accept any of them because the board
// does not fix which one a column gets.
bool is_bomb(int kind) {
    return kind >= 9 && kind <= 11;
}

// The lone board keeping the top row's bombs ('*'); the columns in the `zero_columns` bits
// hold 0s in rows 0 to 7.
std::array<std::string, 9> bomb_board(int zero_columns) {
    // Rows are stored top first, so row r lives at index 8 - r. The two lone strings alternate,
    // and no piece equals the one beside, above or below it: column 0 reads 1, 3, 1, 3 upwards.
    // Only painted 0s can therefore form a group.
    std::array<std::string, 9> rows;
    const char* lone[2] = {"123412341", "341234123"};
    for (int r = 0; r < 9; ++r) {
        rows[size_t(8 - r)] = r == 8 ? "*2*4*2*4*" : lone[r % 2];
        // Row 8 is left out, so a bomb stays on top of its column of eight 0s, and one tap brings
        // it down all eight rows.
        for (int c = 0; c < 9 && r < 8; ++c)
            if (zero_columns >> c & 1)
                rows[size_t(8 - r)][size_t(c)] = '0';
    }
    return rows;
}
// Masks combine with |: column(0) | column(2) is 1 + 4 = 5, which fills columns 0 and 2.
constexpr int column(int c) {
    return 1 << c;
}

// Starts each test on a running level 7 with the five bombs on top and no group to pop. The sounds
// of opening and starting are cleared, so effect counts cover only what the test itself causes.
struct BombLevel : ::testing::Test {
    void SetUp() override {
        s.open(level);
        s.start();
        s.paint(bomb_board(0));
        s.stage->audio().clear();
    }
    gameplay7& g() { return s.scene(); }
    int bombs_on_board() {
        int n = 0;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                n += is_bomb(s.piece(r, c).kind);
        return n;
    }
    // Frames since the last tap, which is frame 1.
    int frame = 0;
    // Tapping takes up one frame, so the count restarts at 1 and later targets are measured from
    // the tap.
    void tap(int row, int col) {
        s.tap_cell(row, col);
        frame = 1;
    }
    // Steps only the difference: after a tap, step_to(36) advances 35 frames. Targets must not go
    // backwards within one tap.
    void step_to(int target) {
        s.stage->step(target - frame);
        frame = target;
    }

    BombStage s;
};

// Opens three levels that ask for different numbers of bombs and finds five on the board each
// time, in the even columns of the top row. Only the labels follow the number asked.
TEST(Gameplay7, FiveBombsWithTheirCountdownsWhateverTheLevelAsks) {
    for (const int asked_level : {7, 29, 40}) {  // 2, 4 and 5 bombs asked
        SCOPED_TRACE("level " + std::to_string(asked_level));
        BombStage s{uint64_t(asked_level)};
        gameplay7& g = s.open(asked_level);
        ASSERT_NE(g.start_panel, nullptr);
        engine::Node* card = g.start_panel->get_child_by_name("Image_1");
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card->get_child_by_name("Button_2"), nullptr);
        const auto asked = labels(*g.start_panel, std::to_string(gameplay7::bomb));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0]->position(), (engine::Vec2{240, 250}));
        EXPECT_EQ(asked[0]->color(), (engine::Color3{0, 0, 255}));
        EXPECT_EQ(asked[0]->z_order(), 2000);
        ASSERT_EQ(labels(*g.start_panel, std::to_string(asked_level)).size(), 1u);
        EXPECT_EQ(labels(*g.start_panel, std::to_string(asked_level))[0]->position(),
                  (engine::Vec2{300, 570}));
        EXPECT_EQ(g.target_label, nullptr);
        ASSERT_NE(g.bomb_icon, nullptr);
        EXPECT_EQ(g.bomb_icon->texture(), "image/9.png");
        EXPECT_EQ(g.bomb_icon->position(), (engine::Vec2{200, 650}));
        EXPECT_EQ(g.bomb_icon->z_order(), 10);
        // The counter reads 0 while the start panel is up and takes the level's number only at the
        // start.
        EXPECT_EQ(g.bomb_count_label->string(), "0");

        s.start();
        EXPECT_EQ(g.bomb_count_label->string(), std::to_string(gameplay7::bomb));
        EXPECT_EQ(g.moves_label->string(), std::to_string(gameplay7::moves));
        size_t made = 0;
        for (int c = 0; c < 9; ++c) {
            const Balloon& top = s.piece(8, c);
            if (c % 2 == 1) {
                EXPECT_TRUE(orbelune::board::is_colour(top.kind)) << "column " << c;
                continue;
            }
            ASSERT_TRUE(is_bomb(top.kind)) << "column " << c;
            EXPECT_EQ(top.sprite->z_order(), 5);
            ASSERT_EQ(top.sprite->child_count(), 1u);
            // The label is a child of its bomb's sprite, so it travels with the bomb. The order
            // also fixes the indexes used by later tests: entry 0 belongs to column 0, entry 1 to
            // column 2, entry 2 to column 4.
            ASSERT_EQ(g.bomb_labels[made], top.sprite->children()[0].get())
                << "the countdowns in the order the bombs were made";
            EXPECT_EQ(g.bomb_labels[made]->string(), std::to_string(gameplay7::bomb_touch));
            EXPECT_EQ(g.bomb_labels[made]->position(), (engine::Vec2{25, 25}));
            EXPECT_FLOAT_EQ(g.bomb_labels[made]->scale(), 0.5f);
            ++made;
        }
        EXPECT_EQ(made, 5u);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 9; ++c)
                EXPECT_FALSE(is_bomb(s.piece(r, c).kind)) << r << ", " << c;
    }
}

TEST(Gameplay7, BoardSlidesInFromTheRightColumnByColumn) {
    BombStage s;
    gameplay7& g = s.open(level);
    s.stage->step(20);
    engine::Node* holder = g.start_panel->get_child_by_name("Image_1");
    s.tap_node(*holder->get_child_by_name("Button_2"));  // frame 1
    s.stage->step(11);                                   // the start fill runs in frame 12
    ASSERT_NE(g.grid[0][0], nullptr);
    const auto at = [&](int r, int c) { return s.piece(r, c).sprite->position(); };
    // Compares with a small tolerance, since a slide computed in floats may not end on the exact
    // centre.
    const auto in_place = [&](int r, int c) {
        const engine::Vec2 d = at(r, c) - cell_centre(r, c);
        return std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f;
    };
    EXPECT_EQ(at(4, 3), cell_centre(4, 3) + engine::Vec2({480, 0}));
    EXPECT_EQ(at(8, 8), cell_centre(8, 8) + engine::Vec2({480, 0})) << "bombs too";
    s.stage->step();
    EXPECT_TRUE(in_place(0, 0));
    EXPECT_TRUE(in_place(8, 0));
    EXPECT_FALSE(in_place(0, 1));
    s.stage->step(46);
    EXPECT_TRUE(in_place(8, 7));
    EXPECT_FALSE(in_place(0, 8)) << "the last column takes 0.8 s, whatever the row";
    EXPECT_FALSE(in_place(8, 8));
    s.stage->step();
    EXPECT_TRUE(in_place(0, 8));
    EXPECT_TRUE(in_place(8, 8));
}

// Taps a bomb first, which must cost nothing, then a pair, which must lower both counters by one
// and score 5 * 2 * 2 = 20.
TEST_F(BombLevel, PopsLowerMovesAndCountdownTogetherAndBombsNeverPop) {
    s.tap_cell(8, 0);
    EXPECT_EQ(gameplay7::moves, 30);
    EXPECT_EQ(gameplay7::bomb_touch, 30);
    EXPECT_EQ(s.effects("ViduvuzErivi.ogg"), 0) << "a bomb is not a colour";
    EXPECT_TRUE(s.input_on());

    auto rows = bomb_board(0);
    rows[8][0] = rows[8][1] = '0';  // a pair at (0, 0) and (0, 1)
    s.paint(rows);
    const size_t bursts_before = s.particles().size();
    s.tap_cell(0, 1);
    EXPECT_EQ(g().score, 20);
    EXPECT_EQ(gameplay7::moves, 29);
    EXPECT_EQ(gameplay7::bomb_touch, 29);
    EXPECT_EQ(g().moves_label->string(), "29");
    // All five bombs are still on the board here, so no entry is null and each can be read.
    for (engine::Label* countdown : g().bomb_labels)
        EXPECT_EQ(countdown->string(), "29");
    EXPECT_EQ(g().progress_bar->percent(), 1) << "20 points of a divisor of 20";
    // Each popped piece bursts and sends its empty picture flying.
    EXPECT_EQ(s.particles().size(), bursts_before + 2);
    const auto flying = s.sprites("image/blank.png", 50);
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->position(), cell_centre(0, 1)) << "the tapped piece first";
    EXPECT_EQ(flying[1]->position(), cell_centre(0, 0));

    // The later piece flies 0.1 + 0.3 + 2 * 0.7 s; then picture and burst are both gone.
    s.stage->step(106);
    EXPECT_EQ(s.sprites("image/blank.png", 50).size(), 1u);
    s.stage->step();
    EXPECT_TRUE(s.sprites("image/blank.png", 50).empty());
    EXPECT_EQ(s.particles().size(), bursts_before);
}

// Collects two bombs with two separate pops. The counter drops at the sweep, but the win is only
// decided when the refill lands, so the level is still running in the ten frames between.
TEST_F(BombLevel, LevelAskingForTwoIsWonAtTheRefillAfterTheSecondCollection) {
    s.paint(bomb_board(column(0)));
    tap(0, 0);  // the whole of column 0 below its bomb
    int points = g().score;
    ASSERT_EQ(points, 5 * 8 * 8);
    ASSERT_TRUE(is_bomb(s.piece(0, 0).kind)) << "the bomb sank in the frame of the tap";
    step_to(sweep_frames - 1);
    EXPECT_EQ(gameplay7::bomb, 2);
    step_to(sweep_frames);
    EXPECT_EQ(gameplay7::bomb, 1) << "the sweep 0.6 s after the settle";
    EXPECT_EQ(g().bomb_labels[0], nullptr);
    EXPECT_NE(g().bomb_labels[1], nullptr);
    EXPECT_FALSE(is_bomb(s.piece(0, 0).kind));
    // The collected bomb may have any of the three pictures, so the copies of all three are added
    // up.
    const auto copies = s.sprites("image/9.png", bomb_copy_z).size() +
                        s.sprites("image/10.png", bomb_copy_z).size() +
                        s.sprites("image/11.png", bomb_copy_z).size();
    EXPECT_EQ(copies, 1u) << "the collected bomb flies to the counter";
    step_to(landing_frames);
    // The flag is true while the level is being played and turns false when it ends, whether won
    // or lost.
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_EQ(g().bomb_count_label->string(), "1");
    EXPECT_EQ(g().bomb_count_label->opacity(), 255);
    // The copy flies for 60 frames after the sweep. Ten frames beyond that, the icon must still
    // show, because the counter stands at 1.
    step_to(sweep_frames + 60 + 10);
    EXPECT_EQ(g().bomb_icon->opacity(), 255) << "one still to find";

    s.paint(bomb_board(column(2)));
    tap(0, 2);
    // Read again after the second pop and before the win, so that the bonus of 200 * 28 = 5600 can
    // be told apart from the pop points.
    points = g().score;
    step_to(sweep_frames);
    EXPECT_EQ(gameplay7::bomb, 0);
    step_to(landing_frames - 1);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    step_to(landing_frames);
    EXPECT_FALSE(HelloWorld::level_cmplt) << "won at the first landing after the collection";
    EXPECT_EQ(bombs_on_board(), 3);
    EXPECT_EQ(g().bomb_labels[1], nullptr);
    EXPECT_NE(g().bomb_labels[2], nullptr);
    EXPECT_EQ(g().bomb_count_label->opacity(), 0);
    EXPECT_EQ(gameplay7::moves, 28);
    EXPECT_EQ(g().score, points + 200 * 28) << "200 points for every move left";
    EXPECT_EQ(HelloWorld::unlock_level, level);
    step_to(sweep_frames + 60);
    EXPECT_EQ(g().bomb_icon->opacity(), 0) << "hidden when the last copy lands";

    step_to(60 * 5);
    s.expect_win_recorded(level);
}

// Column 1 is filled as well because it joins columns 0 and 2 into one group, so a single tap
// drops both bombs to the bottom row. The counter goes from 1 to -1, which shows that a win means
// below 1 and not exactly 0.
TEST_F(BombLevel, TwoBombsInOneSweepTakeTheCounterBelowZeroAndHideIt) {
    gameplay7::bomb = 1;
    s.paint(bomb_board(column(0) | column(1) | column(2)));
    tap(0, 0);
    ASSERT_TRUE(is_bomb(s.piece(0, 0).kind));
    ASSERT_TRUE(is_bomb(s.piece(0, 2).kind));
    step_to(sweep_frames);
    EXPECT_EQ(gameplay7::bomb, -1);
    EXPECT_EQ(bombs_on_board(), 3);
    step_to(landing_frames);
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_TRUE(g().win_panel == nullptr && g().fail_panel == nullptr) << "the celebration runs";
    EXPECT_EQ(g().bomb_count_label->string(), "-1");
    EXPECT_EQ(g().bomb_count_label->opacity(), 0);
    step_to(sweep_frames + 60);
    EXPECT_EQ(g().bomb_icon->opacity(), 0);
}

// Sets moves and countdown to 1 and spends the last move on a pair that sinks no bomb. The loss is
// decided at the landing. The panel exists from that frame but stays at -1000 for a second, then
// drops in 18 frames.
TEST_F(BombLevel, LastMoveWithBombsMissingExplodesAndTheFailPanelComesASecondLater) {
    gameplay7::moves = 1;
    gameplay7::bomb_touch = 1;
    auto rows = bomb_board(0);
    rows[8][0] = rows[8][1] = '0';  // a pair at (0, 0) and (0, 1)
    s.paint(rows);
    tap(0, 0);
    step_to(landing_frames - 1);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    step_to(landing_frames);
    EXPECT_FALSE(HelloWorld::level_cmplt);
    ASSERT_NE(g().fail_panel, nullptr);
    EXPECT_EQ(g().fail_panel->position(), (engine::Vec2{0, -1000}));
    // The pop's own bursts may also be among the particles, so the explosion is picked out by its
    // place at (240, 400).
    engine::ParticleSystem* explosion = nullptr;
    for (engine::ParticleSystem* p : s.particles())
        if (p->position() == engine::Vec2{240, 400})
            explosion = p;
    ASSERT_NE(explosion, nullptr) << "the explosion at once";
    EXPECT_EQ(explosion->definition(), s.engine().resources().particles("image/explosion.plist"))
        << "its own definition, not the pops' light burst";
    EXPECT_GT(explosion->layers().size(), 1u) << "smoke, core and sparks";
    EXPECT_FLOAT_EQ(explosion->duration(), 2);
    EXPECT_FLOAT_EQ(explosion->life(), 1);
    EXPECT_FLOAT_EQ(explosion->scale(), 2);
    EXPECT_GT(explosion->z_order(), 2) << "drawn over the pieces";
    EXPECT_LT(explosion->z_order(), g().fail_panel->z_order()) << "and under the panel";
    EXPECT_EQ(s.effects("levelfail.ogg"), 0);
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);
    const auto missing = labels(*g().fail_panel, "2");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]->position(), (engine::Vec2{240, 250}));
    EXPECT_EQ(missing[0]->color(), (engine::Color3{0, 0, 255}));
    ASSERT_EQ(labels(*g().fail_panel, "7").size(), 1u);
    EXPECT_EQ(labels(*g().fail_panel, "7")[0]->position(), (engine::Vec2{300, 570}));

    step_to(landing_frames + 60);
    EXPECT_NEAR(g().fail_panel->position().y, -1000, 1e-2) << "it waits a second";
    // One frame before the end of the drop the panel is still short of its place and the sound
    // must not have played yet.
    step_to(landing_frames + 60 + 17);
    EXPECT_LT(g().fail_panel->position().y, 0);
    EXPECT_EQ(s.effects("levelfail.ogg"), 0);
    step_to(landing_frames + 60 + 18);
    EXPECT_NEAR(g().fail_panel->position().y, 0, 1e-2);
    EXPECT_EQ(s.effects("levelfail.ogg"), 1) << "sounds once the panel is in place";
    EXPECT_EQ(s.stage->audio().calls().back().pan, 0);

    engine::Node* replay =
        g().fail_panel->get_child_by_name("Image_1")->get_child_by_name("Button_2");
    s.tap_node(*replay);
    s.stage->step();
    // The counters are static and were left at the end of the lost game, so the replay has to set
    // them back to the level's values.
    EXPECT_EQ(gameplay7::bomb, 2);
    EXPECT_EQ(gameplay7::moves, 30);
    EXPECT_EQ(gameplay7::bomb_touch, 30);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    ASSERT_NE(s.find_scene(), nullptr);
    EXPECT_EQ(s.find_scene()->fail_panel, nullptr) << "a new scene";
}

// Wins with one pop worth 5 * 8 * 8 = 320 plus 200 for each of the 29 moves left, then taps a
// group that could pop.
TEST_F(BombLevel, NoTapCountsAfterAWin) {
    gameplay7::bomb = 1;
    s.paint(bomb_board(column(0)));
    tap(0, 0);
    step_to(landing_frames);
    ASSERT_FALSE(HelloWorld::level_cmplt);
    const int won_with = g().score;
    ASSERT_EQ(won_with, 320 + 200 * 29);
    // Input is on at this point, so the next tap is refused because the level has ended and not
    // because touches are blocked.
    ASSERT_TRUE(s.input_on());
    s.paint(bomb_board(column(4)));
    tap(0, 4);
    EXPECT_EQ(g().score, won_with);
    EXPECT_EQ(gameplay7::moves, 29);
    EXPECT_EQ(gameplay7::bomb_touch, 29);
    EXPECT_EQ(s.effects("ViduvuzErivi.ogg"), 1) << "only the winning pop";
    s.stage->step(60 * 5);
    s.expect_win_recorded(level);
}

// The group with the most cells under bombs (the larger one among equals): it sinks them most.
orbelune::board::Cell sinking_move(testing_support::house_bomb::Stage<gameplay7>& s) {
    // A column left at 0 gives no cell a row below it, so groups in columns without a bomb score
    // nothing here.
    std::array<int, 9> bomb_row{};  // per column, the row of its bomb; 0 when none above row 0
    for (int c = 0; c < 9; ++c)
        for (int r = 1; r < 9; ++r)
            if (is_bomb(s.piece(r, c).kind))
                bomb_row[size_t(c)] = r;
    // Counts the cells lower than the bomb of their own column, as each of them popped lets that
    // bomb fall one row.
    const auto under_bombs = [&](const std::vector<orbelune::board::Cell>& group) {
        return std::count_if(group.begin(), group.end(), [&](orbelune::board::Cell cell) {
            return cell.row < bomb_row[size_t(cell.col)];
        });
    };
    const auto groups = s.groups();
    // Pairs compare the cells under bombs first and the size second: 3 under bombs in a group of 3
    // beats 2 in a group of 9. There must be at least one group, since the result is dereferenced;
    // the caller checks that first.
    return std::max_element(groups.begin(), groups.end(),
                            [&](const auto& a, const auto& b) {
                                return std::pair(under_bombs(a), a.size()) <
                                       std::pair(under_bombs(b), b.size());
                            })
        ->front();
}

// Level 7 played to its end, sinking the bombs (which collects them) or popping the largest
// group each time (which runs out of moves).
TEST(Gameplay7, PlayThroughOfLevelSeven) {
    // Seed 35 collects the last bomb with the last move: a win with no bonus.
    for (uint64_t seed : {2u, 4u, 11u, 15u, 35u}) {
        // Odd seeds (11, 15, 35) sink the bombs and even ones (2, 4) pop the largest group.
        const bool sinking = seed % 2 == 1;
        SCOPED_TRACE("seed " + std::to_string(seed) + (sinking ? ", sinking" : ", largest"));
        BombStage s(seed);
        s.open_with_music(level);
        gameplay7& g = s.start();
        const auto bombs_on_board = [&] {
            int n = 0;
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c)
                    n += is_bomb(s.piece(r, c).kind);
            return n;
        };
        int points = 0, pops = 0;
        bool ended = false;
        while (!ended) {
            ASSERT_FALSE(s.groups().empty()) << "no group left after " << pops << " pops";
            const auto cell = sinking ? sinking_move(s) : s.groups().front().front();
            const int before = g.score;
            s.tap_cell(cell.row, cell.col);
            ++pops;
            // Only the gain in the frame of the tap is added. The win bonus comes later, at the
            // landing, and so stays out of this sum.
            points += g.score - before;
            ASSERT_EQ(gameplay7::moves, 30 - pops);
            ASSERT_EQ(gameplay7::bomb_touch, gameplay7::moves);
            // Watch every frame until input is back: the level ends in one of them.
            for (int i = 0; i < 120 && !s.input_on(); ++i) {
                s.stage->step();
                // Bombs on the board plus bombs collected must be five in every frame, so a bomb
                // has to leave the board in the same frame in which the counter drops.
                ASSERT_EQ(bombs_on_board() + (2 - gameplay7::bomb), 5) << "bombs go one by one";
            }
            ended = !HelloWorld::level_cmplt;
        }
        // Judged by the bombs and not by the moves, because a win with the last move also ends
        // with 0 moves.
        const bool won = gameplay7::bomb < 1;
        if (!won) {
            EXPECT_EQ(gameplay7::moves, 0) << "only running out of moves loses";
        }
        EXPECT_EQ(g.bomb_count_label->opacity(), won ? 0 : 255);
        EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::paused);
        // With no moves left the bonus is 200 * 0, so such a win scores just its pops.
        EXPECT_EQ(g.score, points + (won ? 200 * gameplay7::moves : 0));
        s.stage->step(60 * 5);
        engine::KeyValueStore& store = s.stage->store();
        EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);
        if (!won) {
            ASSERT_NE(g.fail_panel, nullptr);
            EXPECT_EQ(g.win_panel, nullptr);
            EXPECT_NEAR(g.fail_panel->position().y, 0, 1e-2);
            EXPECT_EQ(labels(*g.fail_panel, std::to_string(gameplay7::bomb)).size(), 1u);
            EXPECT_EQ(s.effects("levelfail.ogg"), 1);
            // The default of -1 comes back only if nothing else was stored, so a lost level must
            // not write a high score.
            EXPECT_EQ(store.get_int("HighScore", -1), -1);
            continue;
        }
        s.expect_win_recorded(level);
    }
}

}  // namespace
