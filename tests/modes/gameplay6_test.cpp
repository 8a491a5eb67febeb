/*
 * Checks a mode that is won by filling a house: popped pieces send copies flying to it, their
 * landing grows it according to the score, and once full it sets a dog walking towards it. The win
 * comes one frame after the dog arrives, so score, house, dog and result change at different
 * frames, and the tests step to each in turn. Running out of moves can end the level while copies
 * or dog are still on their way. The fixture gives such tests a started level on a known board,
 * and they then set the score, the moves or the divisor they need.
 */
#include "modes/gameplay6.h"

#include <gtest/gtest.h>

#include "engine/core/armature.h"
#include "engine/core/progress_bar.h"
#include "engine/io/key_value_store.h"
#include "modes/house_bomb_stage.h"
#include "progress/progress_record.h"

namespace {

using testing_support::house_bomb::label_count;
using testing_support::house_bomb::labels;
using testing_support::house_bomb::lone_board;
using testing_support::house_bomb::Rows;
using HouseStage = testing_support::house_bomb::Stage<gameplay6>;

constexpr int level = 6;  // divisor 20, 30 moves
constexpr int copy_flight_frames = 30;
// At 60 frames a second the flight lasts 0.5 s and the walk 7.5 s, in which the dog goes from x 30
// to x 380.
constexpr int walk_frames = 450;
// The depth of the flying copies, used to tell them from board pieces that have the same picture.
constexpr int copy_z = 100;

// The lone board with a pair of 0s at (0, 0) and (0, 1), and a group of six 0s in row 4.
constexpr Rows pair_board = {"123412341", "341234123", "123412341", "341234123", "000000341",
                             "341234123", "123412341", "341234123", "003412341"};

// Puts each test into a started level on pair_board. The audio record is emptied last, so the
// effect counts in the tests begin at zero.
struct HouseLevel : ::testing::Test {
    void SetUp() override {
        s.open(level);
        s.start();
        s.paint(pair_board);
        s.stage->audio().clear();
    }
    // Asks the stage on each call, because a replay puts another scene in place and a reference
    // kept from before would not follow it.
    gameplay6& g() { return s.scene(); }
    float dog_x() { return g().dog_armature->position().x; }

    HouseStage s;
};

TEST(Gameplay6, BuildPlacesTheHouseAndTheStandingDogAndNoTarget) {
    HouseStage s;
    // Keys count levels from zero. Two stored stars mean that the third mark must be missing from
    // the list checked below.
    s.stage->store().set_int(orbelune::star_key(level - 1), 2);
    gameplay6& g = s.open(level);
    EXPECT_EQ(g.background->texture(), "image/bbbggg.jpg");
    ASSERT_NE(g.house, nullptr);
    EXPECT_EQ(g.house->texture(), "image/ghar.png");
    EXPECT_EQ(g.house->anchor(), (engine::Vec2{0, 0}));
    EXPECT_EQ(g.house->position(), (engine::Vec2{400, 540}));
    EXPECT_FLOAT_EQ(g.house->scale(), 0.1f);
    ASSERT_NE(g.dog_armature, nullptr);
    EXPECT_EQ(g.dog_armature->parent(), &g) << "the dog stands in the scene, not in its layout";
    EXPECT_EQ(g.dog_armature->name(), "ArmatureNode_1");
    EXPECT_EQ(g.dog_armature->anchor(), (engine::Vec2{1, 1}));
    EXPECT_EQ(g.dog_armature->position(), (engine::Vec2{30, 540}));
    EXPECT_FLOAT_EQ(g.dog_armature->scale(), 0.2f);
    EXPECT_FALSE(g.dog_armature->playing());
    EXPECT_TRUE(g.dog_armature->has_animation("walking"));
    EXPECT_EQ(g.target_label, nullptr);
    EXPECT_TRUE(s.sprites("image/target.png").empty());

    ASSERT_NE(g.start_panel, nullptr);
    EXPECT_NE(g.start_panel->get_child_by_name("card"), nullptr) << "the house start panel";
    ASSERT_EQ(label_count(*g.start_panel), 1u) << "only the level number";
    ASSERT_EQ(labels(*g.start_panel, "6").size(), 1u);
    EXPECT_EQ(labels(*g.start_panel, "6")[0]->position(), (engine::Vec2{300, 580}));
    std::vector<engine::Vec2> marks;
    for (const char* picture : {"image1/star1.png", "image1/star2.png", "image1/star3.png"})
        for (const auto& child : g.start_panel->children())
            if (auto* mark = dynamic_cast<engine::Sprite*>(child.get());
                mark && mark->texture() == picture)
                marks.push_back(mark->position());
    EXPECT_EQ(marks, (std::vector<engine::Vec2>{{135, 440}, {245, 470}}));

    s.start();
    EXPECT_EQ(g.moves_label->string(), "30");
}

TEST(Gameplay6, TheHouseGrowsWithTheScoreAndIsFullAt55TimesTheDivisor) {
    HouseStage s;
    gameplay6& g = s.open(level);
    // The expected scale is 0.1 plus a hundredth for each divisor's worth of score, held at 0.65.
    // The quotient is not cut to a whole number: 1099 / 20 is 54.95 and gives 0.6495, just short
    // of full, while 1100 / 20 is 55 and fills the house.
    struct Case {
        int divisor, score;
        float scale;
        bool full;
    };
    const Case cases[] = {
        {20, 0, 0.1f, false},
        {20, 55 * 20 - 1, 0.6495f, false},
        {20, 55 * 20, 0.65f, true},
        {25, 55 * 25, 0.65f, true},
        {35, 55 * 35 - 1, 0.6497143f, false},
        {35, 55 * 35, 0.65f, true},
        {20, 60 * 20, 0.65f, true},  // never beyond full size
    };
    for (const Case& c : cases) {
        HelloWorld::score_divident = c.divisor;
        g.score = c.score;
        // grow_house raises this flag when the house is full, so it is cleared here to keep one
        // case from deciding the next.
        g.house_full = false;
        g.grow_house();
        EXPECT_NEAR(g.house_scale, c.scale, 1e-5) << c.score << " / " << c.divisor;
        EXPECT_FLOAT_EQ(g.house->scale(), g.house_scale);
        EXPECT_EQ(g.house_full, c.full) << c.score << " / " << c.divisor;
    }
}

TEST_F(HouseLevel, PoppedPiecesFlyIntoTheHouseWhichGrowsWhenTheyLand) {
    // With a divisor of 18, the six 0s lift the score from 50 to 60 times the divisor.
    HelloWorld::score_divident = 18;
    // The score is written directly, so the house has to be grown by hand to match it: 50 divisors
    // give 0.1 + 0.5 = 0.6.
    g().score = 50 * 18;
    g().grow_house();
    ASSERT_FALSE(g().house_full);
    const size_t particles_before = s.particles().size();
    s.tap_cell(4, 0);
    // Six pieces pay 5 * 6 * 6 = 180, which is ten divisors of 18.
    EXPECT_EQ(g().score, 60 * 18);
    EXPECT_EQ(gameplay6::moves, 29);
    EXPECT_EQ(g().progress_bar->percent(), 60) << "the bar counts in divisors";
    EXPECT_EQ(s.particles().size(), particles_before) << "no burst on the board";
    const auto copies = s.sprites("image/1.png", copy_z);
    ASSERT_EQ(copies.size(), 6u) << "a copy of the group's colour per piece";
    for (engine::Sprite* copy : copies) {
        ASSERT_EQ(copy->child_count(), 1u);
        auto* trail = dynamic_cast<engine::ParticleSystem*>(copy->children()[0].get());
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->position(), (engine::Vec2{25, 0}));
        EXPECT_FLOAT_EQ(trail->scale(), 0.15f);
        EXPECT_FLOAT_EQ(trail->life(), 0.5f);
    }
    EXPECT_NEAR(g().house_scale, 0.6f, 1e-6) << "the house waits for the copies";

    // The tap took one frame, so 14 more make half of the flight. The midpoint between (40, 300)
    // and (430, 540) is (235, 420).
    s.stage->step(copy_flight_frames / 2 - 1);
    // Half-way from the tapped cell (40, 300) to 30 right of the house's corner.
    EXPECT_NEAR(copies[0]->position().x, 235, 1e-2);
    EXPECT_NEAR(copies[0]->position().y, 420, 1e-2);
    // Frame 29 of 30: the copies are still in the air, so the dog must not have set out yet.
    s.stage->step(copy_flight_frames / 2 - 1);
    EXPECT_FALSE(g().dog_armature->playing());
    s.stage->step();
    EXPECT_TRUE(s.sprites("image/1.png", copy_z).empty());
    EXPECT_FLOAT_EQ(g().house->scale(), 0.65f);
    // Filling the house raises the flag and sending the dog takes it back, so false here does not
    // mean that the house is short of full size.
    EXPECT_FALSE(g().house_full) << "the dog has been sent";
    EXPECT_TRUE(g().dog_armature->playing());
    EXPECT_EQ(g().dog_armature->current_animation(), "walking");
    EXPECT_EQ(s.effects("monkey1.ogg"), 1) << "once when the house fills";
    EXPECT_EQ(s.stage->audio().calls().back().pan, 0);
    // A full house does not end the level by itself; that waits for the dog.
    EXPECT_TRUE(HelloWorld::level_cmplt);
}

TEST_F(HouseLevel, DogWalksToTheHouseAndWinsOneFrameAfterArrivingWithTheMovesBonus) {
    HelloWorld::audio = &s.engine().audio();
    HelloWorld::audio->play_background_music("gamemusic.ogg", true);
    // One pair short of a full house: 1080 and the pair's 20 make 1100, which is 55 * 20.
    g().score = 55 * 20 - 20;
    int frame = 1;  // frames since the tap's, which is frame 1
    // Steps and counts together, so that `frame` can be compared with the lengths of flight and
    // walk. The second tap below takes a frame of its own outside this helper and is counted by
    // hand.
    const auto step = [&](int frames) {
        s.stage->step(frames);
        frame += frames;
    };
    s.tap_cell(0, 0);
    ASSERT_EQ(gameplay6::moves, 29);
    step(copy_flight_frames - 1);
    ASSERT_TRUE(g().dog_armature->playing());

    // Taps while the dog walks do nothing, though input is back on.
    step(20);
    ASSERT_TRUE(s.input_on());
    ASSERT_GT(dog_x(), 30);
    s.paint(pair_board);
    s.tap_cell(4, 0);
    ++frame;
    EXPECT_EQ(g().score, 1100);
    EXPECT_EQ(gameplay6::moves, 29);
    EXPECT_EQ(s.effects("ViduvuzErivi.ogg"), 1) << "only the first pop";

    // The effect count is compared frame by frame to find exactly when the sound plays. The flight
    // ends at frame 30, so the arrival is due at 30 + 450 = 480 and the win at 481; the loop runs
    // to 490 so that a repeat would show up as well.
    std::vector<int> monkey_frames;
    while (frame < copy_flight_frames + walk_frames + 10) {
        const int before = s.effects("monkey1.ogg");
        step(1);
        if (s.effects("monkey1.ogg") > before)
            monkey_frames.push_back(frame);
    }
    EXPECT_EQ(dog_x(), 380) << "the walk ends exactly at the house";
    EXPECT_EQ(monkey_frames, (std::vector<int>{copy_flight_frames + walk_frames,
                                               copy_flight_frames + walk_frames + 1}))
        << "the arrival and, one frame later, the win";
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::paused);
    EXPECT_FALSE(g().dog_armature->playing());
    // The tap during the walk cost no move, so 29 are paid: 1100 + 2900 = 4000.
    EXPECT_EQ(g().score, 1100 + 29 * 100);
    EXPECT_EQ(HelloWorld::unlock_level, level);

    s.stage->step(60 * 4 + 20);
    s.expect_win_recorded(level);
    EXPECT_EQ(HelloWorld::no_of_stars[size_t(level - 1)], 3);
    EXPECT_EQ(s.effects("monkey1.ogg"), 3);

    // Replayed from the win panel: the old scene's dog still stands at its house in the
    // frame of the click, but the level that replaces it is in play.
    ASSERT_NE(g().win_panel, nullptr);
    s.tap_node(*g().win_panel->get_child_by_name("Button_1"));
    s.stage->step();
    EXPECT_TRUE(HelloWorld::level_cmplt) << "the replayed level takes taps";
    EXPECT_EQ(gameplay6::moves, 30);
    EXPECT_EQ(s.effects("monkey1.ogg"), 3) << "no end test in the old scene";
}

TEST_F(HouseLevel, LastMoveThatWouldFillTheHouseLosesAndTheLateWalkEndsNothing) {
    // The pair brings the score to the full 1100 at the tap, but the house grows only when the
    // copies land at frame 30. The check for moves comes sooner and decides the level.
    gameplay6::moves = 1;
    g().score = 55 * 20 - 20;
    s.tap_cell(0, 0);
    EXPECT_EQ(g().score, 1100);
    // The per-frame check after the tap ends it, while the copies are still on their way.
    EXPECT_FALSE(HelloWorld::level_cmplt);
    EXPECT_FALSE(s.sprites("image/1.png", copy_z).empty());
    // The tap takes the count from 1 to 0, and the loss then turns it into -1.
    EXPECT_EQ(gameplay6::moves, -1);
    ASSERT_NE(g().fail_panel, nullptr);
    EXPECT_NE(g().fail_panel->get_child_by_name("card"), nullptr) << "the house fail panel";
    ASSERT_EQ(label_count(*g().fail_panel), 1u) << "only the level number";
    ASSERT_EQ(labels(*g().fail_panel, "6").size(), 1u);
    EXPECT_EQ(labels(*g().fail_panel, "6")[0]->position(), (engine::Vec2{300, 570}));
    EXPECT_EQ(s.effects("levelfail.ogg"), 1);
    EXPECT_EQ(s.effects("monkey1.ogg"), 1) << "once on the loss";
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);

    s.stage->step(copy_flight_frames);
    EXPECT_FLOAT_EQ(g().house->scale(), 0.65f);
    EXPECT_TRUE(g().dog_armature->playing()) << "the copies still fill the house";
    // One for the loss and one for the house filling up. The arrival adds no third, because the
    // level is already over by then.
    EXPECT_EQ(s.effects("monkey1.ogg"), 2);
    // Covers the whole walk and 5 s beyond it, long enough for a late win to show itself.
    s.stage->step(walk_frames + 60 * 5);
    EXPECT_EQ(dog_x(), 380);
    EXPECT_EQ(s.effects("monkey1.ogg"), 2) << "no end test at the arrival";
    EXPECT_EQ(s.effects("levelfail.ogg"), 1);
    EXPECT_EQ(g().win_panel, nullptr);
    // Unchanged at 5; a win of this level would have raised it to 6.
    EXPECT_EQ(HelloWorld::unlock_level, level - 1);
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);

    s.tap_node(*g().fail_panel->get_child_by_name("Button_1"));
    s.stage->step();
    EXPECT_EQ(gameplay6::moves, 30) << "the replay starts with the launch moves";
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_EQ(s.scene().dog_armature->position(), (engine::Vec2{30, 540}));
}

TEST_F(HouseLevel, BackKeyFadesOutInOneSecondWithoutALogLine) {
    // Clearing first makes the empty log below speak for the key release alone.
    s.stage->clear_log();
    s.stage->release_key(engine::key::back);
    EXPECT_TRUE(s.stage->log_lines().empty());
    ASSERT_TRUE(s.engine().in_transition());
    EXPECT_FLOAT_EQ(s.engine().transition()->duration, 1.0f);
}

// Level 6 played to its end, popping the largest group each time (which fills the house), or
// the smallest (which runs out of moves).
TEST(Gameplay6, PlayThroughOfLevelSix) {
    for (uint64_t seed : {1u, 2u, 3u, 7u, 99u}) {
        // Odd seeds pop the largest groups, so seed 2 is the one that plays the smallest.
        const bool largest = seed % 2 == 1;
        SCOPED_TRACE("seed " + std::to_string(seed) + (largest ? ", largest" : ", smallest"));
        HouseStage s(seed);
        s.open_with_music(level);
        gameplay6& g = s.start();
        int points = 0, pops = 0;
        // Stops at the end of the level or as soon as the dog has left its place at x 30. Taps
        // during the walk neither score nor cost a move, so going on would put `pops` out of step
        // with the moves.
        while (HelloWorld::level_cmplt && g.dog_armature->position().x == 30) {
            const auto groups = s.groups();
            ASSERT_FALSE(groups.empty()) << "no group left after " << pops << " pops";
            const auto cell = (largest ? groups.front() : groups.back()).front();
            const int before = g.score;
            s.tap_cell(cell.row, cell.col);
            ++pops;
            // Adds up what each pop paid while the level is in play. The bonus comes later, at the
            // win, and is added separately in the final check.
            points += g.score - before;
            // A lost level reads -1 moves from the frame of its last move.
            ASSERT_EQ(gameplay6::moves, pops < 30 ? 30 - pops : -1);
            // After the thirtieth pop the label reads 0 while the counter reads -1, so the label
            // is compared with the pops and not with the counter.
            ASSERT_EQ(g.moves_label->string(), std::to_string(30 - pops));
            s.wait_for_input();
        }
        // A won level still has the walk of 7.5 s ahead, and 9 s leave some room for it. A lost
        // level has ended already and passes straight through.
        for (int i = 0; i < 60 * 9 && HelloWorld::level_cmplt; ++i)
            s.stage->step();
        ASSERT_FALSE(HelloWorld::level_cmplt) << "the level ended";
        s.stage->step(60 * 5);
        engine::KeyValueStore& store = s.stage->store();
        const bool won = g.win_panel != nullptr;

        // Both panels or neither would make the two sides equal, so this demands exactly one.
        EXPECT_NE(won, g.fail_panel != nullptr) << "one panel";
        EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::paused);
        EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);
        if (!won) {
            EXPECT_EQ(pops, 30) << "only running out of moves loses";
            EXPECT_EQ(gameplay6::moves, -1);
            EXPECT_EQ(store.get_int("HighScore", -1), -1);
            continue;
        }
        // The dog sets out only for a full house, which takes 55 divisors of 20, or 1100 points,
        // before any bonus.
        EXPECT_GE(points, 55 * 20);
        EXPECT_EQ(g.score, points + 100 * gameplay6::moves);
        EXPECT_EQ(g.dog_armature->position().x, 380);
        s.expect_win_recorded(level);
    }
}

}  // namespace
