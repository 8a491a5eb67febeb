/*
 * Checks a mode in which popped pieces count down a counter for their colour and fly as copies to
 * that colour's icon. The tests open a level, overwrite the static counters where a case needs it,
 * paint a small group, tap it and step frames to watch the flight. A counter changes at the tap
 * but its label when the copies land, so the two are checked at different frames. The painted
 * kinds reach the counters as 3 for Green, 4 for Red and 0 for Yellow. A level is won once no
 * counter is above zero, and lost when the moves run out first.
 */
#include "modes/gameplay3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/label.h"
#include "engine/core/progress_bar.h"
#include "modes/colour_stage.h"

namespace {

namespace clock_fruit = testing_support::clock_fruit;
namespace colour = testing_support::colour;
using clock_fruit::label_at;
using clock_fruit::ModeStage;
using clock_fruit::text_at;
using colour::expect_near;
using colour::with;
using engine::Vec2;

constexpr int green_only = 4;      // Green 25 in 20 moves, divisor 20
constexpr int red_and_green = 15;  // Red 20, Green 20 in 20 moves
constexpr int all_three = 26;      // 20 of each in 20 moves
constexpr engine::Color3 blue{0, 0, 255};

// A pair of `kind` in the bottom-left corner of the quiet board.
colour::Board pair_of(char kind) {
    return with({{0, 0, kind}, {0, 1, kind}});
}

// The copies of a pop fly for 0.5 s.
constexpr int flight_frames = 30;

Vec2 heading_of_pop(ModeStage<gameplay3>& m) {
    // Ties the shared measurement to this mode's flight time, so the tests need to state only
    // where the copies are heading.
    return colour::heading_of_pop(m, flight_frames);
}

TEST(Gameplay3, AGreenOnlyLevelBuildsOneIconOnASmallTargetAndHidesTheOthersOnThePanel) {
    ModeStage<gameplay3> m;
    // Two stars for level 4, stored under 100 plus its index from zero; the panel then shows the
    // first two marks.
    m.stage().store().set_int("103", 2);
    gameplay3& s = m.open(green_only);
    EXPECT_EQ(s.background->texture(), "image/bg4.jpg");
    EXPECT_EQ(s.target_label, nullptr);
    ASSERT_NE(s.target_picture, nullptr);
    EXPECT_EQ(s.target_picture->position(), (Vec2{240, 670}));
    EXPECT_FLOAT_EQ(s.target_picture->scale(), 1.0f);

    ASSERT_NE(s.icon_grid, nullptr);
    EXPECT_EQ(s.icon_grid->position(), (Vec2{0, 0}));
    EXPECT_TRUE(s.icon_grid->running());
    EXPECT_EQ(s.icon_grid->waves().grid, (engine::GridSize{3, 3}));
    EXPECT_FLOAT_EQ(s.icon_grid->waves().duration, 1.5f);
    EXPECT_EQ(s.icon_grid->waves().waves, 2);
    EXPECT_FLOAT_EQ(s.icon_grid->waves().amplitude, 5);
    const auto icons = colour::icons(s);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->texture(), "image/4.png");
    expect_near(icons[0]->position(), {220, 590}, 1);  // drifting since the build
    EXPECT_EQ(icons[0]->z_order(), 20);
    EXPECT_FLOAT_EQ(icons[0]->scale(), 1.1f);
    EXPECT_EQ(icons[0]->anchor(), (Vec2{0, 0}));
    ASSERT_NE(s.green_label, nullptr);
    EXPECT_EQ(s.green_label->parent(), icons[0]);
    EXPECT_EQ(s.red_label, nullptr);
    EXPECT_EQ(s.yellow_label, nullptr);
    EXPECT_FALSE(s.red_green_asked);
    EXPECT_FALSE(s.all_colours_asked);

    engine::Node& panel = *s.start_panel;
    // The panel holds a label and a picture for three colours even when one is asked for. The
    // unasked ones are hidden by opacity and not left out, so each lookup below has to succeed.
    // Green is the middle entry.
    struct Count {
        Vec2 at;
        const char* text;
        const char* picture;
        bool shown;
    };
    for (const Count& c :
         {Count{{110, 300}, "0", "Image_8", false}, Count{{245, 300}, "25", "Image_10", true},
          Count{{390, 300}, "0", "Image_9", false}}) {
        SCOPED_TRACE(c.picture);
        engine::Label* label = label_at(panel, c.at);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), c.text);
        EXPECT_EQ(label->color(), blue);
        EXPECT_EQ(label->opacity(), c.shown ? 255 : 0);
        ASSERT_NE(panel.get_child_by_name(c.picture), nullptr);
        EXPECT_EQ(panel.get_child_by_name(c.picture)->opacity(), c.shown ? 255 : 0);
    }
    EXPECT_EQ(text_at(panel, {300, 590}), "4");
    const auto two = testing_support::BoardStage::sprites_under(panel, "image1/star2.png");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0]->position(), (Vec2{240, 470}));
    EXPECT_EQ(testing_support::BoardStage::sprites_under(panel, "image1/star1.png")[0]->position(),
              (Vec2{130, 440}));

    EXPECT_EQ(s.green_label->string(), "0") << "written by the start fill";
    m.start();
    EXPECT_EQ(s.green_label->string(), "25");
    EXPECT_EQ(s.moves_label->string(), "20");
}

TEST(Gameplay3, TheBoardSlidesInFromTheRightAndTheIconsDriftAndRipple) {
    ModeStage<gameplay3> m;
    gameplay3& s = m.open(green_only);
    engine::Sprite* icon = colour::icons(s)[0];
    const Vec2 icon_then = icon->position();
    const float waves_then = s.icon_grid->progress();
    m.start();
    // Each piece starts 480 to the right of its cell, at its own height.
    const engine::Sprite& far = *m.piece(0, 8).sprite;
    EXPECT_FLOAT_EQ(far.position().y, 100);
    // The cell is at x 440, so the piece set out from 920. It has been sliding since the level
    // started, hence a lower bound of 840 and not an exact place.
    EXPECT_GT(far.position().x, 440 + 400);
    EXPECT_EQ(m.piece(0, 8).position, (Vec2{440, 100}));
    EXPECT_EQ(m.piece(0, 0).sprite->position(), (Vec2{40, 100})) << "no way to go";
    m.stage().step(120);
    EXPECT_EQ(m.piece(8, 8).sprite->position(), (Vec2{440, 500}));

    // The icon drifts by (-10, -5) over 5 s, back twice and out again: home after 20 s. The
    // grid's clock goes round every 1.5 s all the while.
    const float since = 16 + 120;  // the start (a tap and 15 frames) and the wait
    // 136 frames of a 300-frame drift have passed, so x should be about 4.53 and y about 2.27
    // below the first reading.
    EXPECT_NEAR(icon->position().x, icon_then.x - 10 * since / 300, 1e-3);
    EXPECT_NEAR(icon->position().y, icon_then.y - 5 * since / 300, 1e-3);
    // Progress wraps round at 1, so the later reading can be the smaller one; adding 1 keeps the
    // difference from going negative before fmod. 136 frames over a cycle of 90 give 1.511, which
    // leaves 0.511.
    EXPECT_NEAR(std::fmod(s.icon_grid->progress() - waves_then + 1, 1.0f),
                std::fmod(since / 90, 1.0f), 1e-3);
    // Brings the total since the first reading to 1200 frames, one full round of the drift. The
    // icon is therefore back where it was read, whatever part of the drift had already run by
    // then.
    m.stage().step(20 * 60 - int(since));
    EXPECT_NEAR(icon->position().x, icon_then.x, 1e-3);
    EXPECT_NEAR(icon->position().y, icon_then.y, 1e-3);
    EXPECT_TRUE(s.icon_grid->running());
}

TEST(Gameplay3, APopCountsItsColourAtOnceAndTheLabelFollowsTheLandingCopies) {
    ModeStage<gameplay3> m;
    gameplay3& s = m.open(green_only);
    m.start();
    // The three pieces of kind 3 touch each other and pay 5 * 3 * 3 = 45. The kind 4 stands away
    // from them with no neighbour of its own kind.
    colour::paint(m, with({{0, 0, '3'}, {0, 1, '3'}, {1, 0, '3'}, {4, 4, '4'}}));
    m.tap_cell(4, 4);  // a lone tap: nothing spent, nothing counted
    EXPECT_EQ(gameplay3::moves, 20);
    EXPECT_EQ(gameplay3::Red, 0);
    EXPECT_TRUE(colour::copies(s).empty());

    m.tap_cell(0, 0);
    EXPECT_EQ(gameplay3::Green, 22);
    EXPECT_EQ(gameplay3::moves, 19);
    EXPECT_EQ(s.moves_label->string(), "19");
    EXPECT_EQ(s.score, 45);
    // 45 / 20 is 2.25, and the bar takes the whole part.
    EXPECT_FLOAT_EQ(s.progress_bar->percent(), 2) << "45 points at 20 a percent";
    EXPECT_EQ(m.stage().audio().effect_count("ViduvuzErivi.ogg"), 1);
    EXPECT_EQ(m.bursts(), 0) << "copies in place of bursts";
    const auto copies = colour::copies(s);
    ASSERT_EQ(copies.size(), 3u);
    for (engine::Sprite* copy : copies) {
        EXPECT_EQ(copy->texture(), "image/4.png");
        EXPECT_EQ(copy->anchor(), (Vec2{0.5f, 0.5f}));
    }
    EXPECT_EQ(s.green_label->string(), "25") << "until the copies land";
    // The tap itself took one frame, so 28 more make 29, one short of the landing.
    m.stage().step(28);
    EXPECT_EQ(s.green_label->string(), "25");
    m.stage().step();  // the thirtieth frame: all three land together
    EXPECT_TRUE(colour::copies(s).empty());
    EXPECT_EQ(s.green_label->string(), "22");
}

// A counter that falls to 1 shows it; one that reaches 0 or goes past it hides its label for
// good, and once it is done the copies leave by the bottom.
TEST(Gameplay3, ACounterAtOneShowsAndAtZeroOrBelowHidesItsLabel) {
    // `text` is what the label holds after the landing. A counter that ends at 0 or below does not
    // rewrite its label, which keeps the starting count of 2 at opacity 0. `heading` is a point by
    // the icon while the counter still runs and a point on the bottom edge once it is done.
    struct Case {
        int green;
        int popped;
        const char* text;
        bool shown;
        Vec2 heading;
    };
    for (const Case c : {Case{3, 2, "1", true, {245, 650}}, Case{2, 2, "2", false, {265, 0}},
                         Case{2, 3, "2", false, {265, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.green << " less " << c.popped);
        ModeStage<gameplay3> m;
        gameplay3& s = m.open(green_only);
        // Written after the open, which sets the level's own count, and before the start, which
        // puts the counter into the label. The hidden cases rely on this order, as their label
        // still reads 2 at the end.
        gameplay3::Green = c.green;
        m.start();
        colour::Board board = pair_of('3');
        if (c.popped == 3)
            board = with({{1, 0, '3'}}, board);
        colour::paint(m, board);
        m.tap_cell(0, 0);
        EXPECT_EQ(gameplay3::Green, c.green - c.popped);
        const auto copies = colour::copies(s);
        ASSERT_EQ(copies.size(), size_t(c.popped));
        m.stage().step(14);
        // Half of the 30 flight frames have run, so twice the way covered from the tapped cell
        // gives the target. For a target of (245, 650) the copy should now be near (142.5, 375).
        expect_near(Vec2{40, 100} + (copies.front()->position() - Vec2{40, 100}) * 2, c.heading);
        m.stage().step(15);
        EXPECT_EQ(s.green_label->string(), c.text);
        EXPECT_EQ(s.green_label->opacity(), c.shown ? 255 : 0);
    }
}

TEST(Gameplay3, OtherColoursGoBelowZeroUnseenAndTheFailPanelShowsOnlyGreen) {
    ModeStage<gameplay3> m;
    gameplay3& s = m.open(green_only);
    m.start();
    // Neither colour is asked for, so both counters start at 0 and count as done: even the first
    // pop sends its copies to the bottom. Settling after each pop lets the next board be painted
    // on pieces at rest.
    for (const char kind : {'4', '0'}) {
        colour::paint(m, pair_of(kind));
        expect_near(heading_of_pop(m), {265, 0});
        m.settle();
    }
    EXPECT_EQ(gameplay3::Red, -2);
    EXPECT_EQ(gameplay3::Yellow, -2);
    EXPECT_EQ(colour::icons(s).size(), 1u);
    // Despite its name the flag is true while the level is in play. Counters below zero do not end
    // the level as long as Green is short.
    EXPECT_TRUE(HelloWorld::level_cmplt);

    gameplay3::moves = 1;
    colour::paint(m, pair_of('3'));
    m.tap_cell(0, 0);
    m.settle();
    ASSERT_FALSE(HelloWorld::level_cmplt);
    ASSERT_NE(s.fail_panel, nullptr);
    engine::Node& panel = *s.fail_panel;
    // The picture left visible for green is Image_9 here, whereas on the start panel it is
    // Image_10; the names do not carry over between the two panels.
    EXPECT_EQ(panel.get_child_by_name("Image_9")->opacity(), 255);
    EXPECT_EQ(panel.get_child_by_name("Image_8")->opacity(), 0);
    EXPECT_EQ(panel.get_child_by_name("Image_10")->opacity(), 0);
    struct Count {
        Vec2 at;
        const char* text;
        bool shown;
    };
    // The labels of the unasked colours exist with their real counts of -2 and are hidden by
    // opacity alone. Green shows 25 - 2 = 23.
    for (const Count& c : {Count{{105, 300}, "-2", false}, Count{{240, 300}, "23", true},
                           Count{{385, 300}, "-2", false}}) {
        engine::Label* label = label_at(panel, c.at);
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->string(), c.text);
        EXPECT_EQ(label->color(), blue);
        EXPECT_EQ(label->opacity(), c.shown ? 255 : 0) << c.text;
    }
    EXPECT_EQ(text_at(panel, {300, 590}), "4");
    EXPECT_EQ(m.stage().audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(m.stage().host().count("fullPageAd"), 1);
}

TEST(Gameplay3, RedAndGreenStandCloserUntilAYellowPopSendsTheirCopiesToTheWidePlaces) {
    ModeStage<gameplay3> m;
    gameplay3& s = m.open(red_and_green);
    EXPECT_TRUE(s.red_green_asked);
    EXPECT_FALSE(s.all_colours_asked);
    EXPECT_FLOAT_EQ(s.target_picture->scale(), 1.5f);
    const auto icons = colour::icons(s);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->texture(), "image/4.png") << "green first";
    // Placed where the table says, and drifting from there since the build.
    expect_near(icons[0]->position(), {260, 580}, 1);
    EXPECT_EQ(icons[1]->texture(), "image/0.png");
    expect_near(icons[1]->position(), {160, 580}, 1);
    m.start();

    struct Pop {
        char kind;
        Vec2 heading;
    };
    // The order of this list matters. Red and Green are popped once before and once after the
    // Yellow pop, which takes that counter from 0 to -2, and the same colours then head for other
    // places although both are still short. The early targets lie 25 to the right of their icons:
    // 160 + 25 = 185 for Red and 260 + 25 = 285 for Green.
    for (const Pop& p : {Pop{'4', {185, 580}}, Pop{'3', {285, 580}}, Pop{'0', {265, 0}},
                         Pop{'4', {155, 560}}, Pop{'3', {245, 650}}}) {
        SCOPED_TRACE(p.kind);
        colour::paint(m, pair_of(p.kind));
        expect_near(heading_of_pop(m), p.heading);
        m.settle();
    }
    // Two pops of two pieces each take both asked colours from 20 to 16.
    EXPECT_EQ(gameplay3::Red, 16);
    EXPECT_EQ(gameplay3::Green, 16);
    EXPECT_EQ(gameplay3::Yellow, -2);
    EXPECT_EQ(s.red_label->string(), "16");
    EXPECT_EQ(s.yellow_label, nullptr);
}

// The last needed pieces win even on the last move, which pays nothing; moves left pay 100.
TEST(Gameplay3, TheLastNeededPiecesWinAndEachMoveLeftPaysAHundred) {
    for (const int moves : {1, 5}) {
        SCOPED_TRACE(moves);
        ModeStage<gameplay3> m;
        gameplay3& s = m.open(all_three);
        EXPECT_TRUE(s.all_colours_asked);
        // One counter at 0, one below it and one that the pair brings down to 0 cover the ways of
        // being done. A negative count has to pass as done, or this level could not be won.
        gameplay3::Red = 0;
        gameplay3::Yellow = -1;
        gameplay3::Green = 2;
        gameplay3::moves = moves;
        m.start();
        colour::paint(m, pair_of('3'));
        m.tap_cell(0, 0);
        m.settle();
        EXPECT_FALSE(HelloWorld::level_cmplt);
        EXPECT_EQ(s.fail_panel, nullptr);
        // The move of the tap is already spent when the bonus is paid: starting from 1 move the
        // score is 20, and from 5 moves it is 20 + 4 * 100 = 420.
        const int final_score = 20 + 100 * (moves - 1);
        EXPECT_EQ(s.score, final_score);
        m.stage().step(5 * 60);
        ASSERT_NE(s.win_panel, nullptr);
        EXPECT_EQ(text_at(*s.win_panel, {300, 327}), std::to_string(final_score));
        // The best score is stored by the level's index from zero, here 25, while the unlocked
        // level on the next line is the level's own number, 26.
        EXPECT_EQ(m.stage().store().get_int(orbelune::best_score_key(all_three - 1)), final_score);
        EXPECT_EQ(HelloWorld::unlock_level, all_three);
    }
}

TEST(Gameplay3, ReplayAfterAFailStartsFromTheLevelsCountsNotTheFailsOnes) {
    ModeStage<gameplay3> m;
    m.open(all_three);
    // One pop now ends the level and leaves values that differ from the level's own: Red at 18 and
    // the moves at 0.
    gameplay3::moves = 1;
    m.start();
    colour::paint(m, pair_of('4'));
    m.tap_cell(0, 0);
    m.settle();
    EXPECT_EQ(gameplay3::Red, 18);
    EXPECT_EQ(gameplay3::moves, 0);
    gameplay3& again = m.replay();
    // The counters are statics and outlive the failed scene, so the new scene has to fill them
    // again. Without that, Red would start the replay at 18.
    EXPECT_EQ(gameplay3::Red, 20);
    EXPECT_EQ(gameplay3::Green, 20);
    EXPECT_EQ(gameplay3::Yellow, 20);
    EXPECT_EQ(gameplay3::moves, 20);
    EXPECT_EQ(again.level_red, 20);
    EXPECT_EQ(again.level_moves, 20);
    EXPECT_EQ(again.score, 0);
    EXPECT_TRUE(HelloWorld::level_cmplt);
    EXPECT_EQ(colour::icons(again).size(), 3u);
    EXPECT_EQ(m.stage().audio().music_state(), engine::RecordingAudio::MusicState::playing);
}

TEST(Gameplay3, BackKeyLeavesWithoutALogLineThroughAOneSecondFade) {
    clock_fruit::expect_quiet_back_key<gameplay3>(green_only);
}

// Both levels are played with the same three seeds. The first function gives the bonus of 100 for
// each move left; the second holds when the moves stand at exactly 0, since this mode leaves them
// there when they run out.
TEST(Gameplay3, PlayThroughEndsWithAConsistentPanelAndStore) {
    // The first level of the mode, won or lost by the seed, and the first asking for all three.
    for (const int played : {green_only, all_three})
        colour::expect_play_through<gameplay3>(
            played, {1, 2, 3}, [](const gameplay3&) { return 100 * gameplay3::moves; },
            [](const gameplay3&) { return gameplay3::moves == 0; });
}

}  // namespace
