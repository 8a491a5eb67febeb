/*
 * Ends level 1 by popping a prepared pair and checks what a win or a fail leaves behind. Each test
 * sets the score and the moves just before the tap, so the pop itself decides the level. A win
 * adds the moves bonus and stores the progress at once, then shows its panel about 4 s later with
 * the stars; a fail shows its panel without that wait and stores no best score. Results are read
 * from the scene, from HelloWorld's statics, from the store and from the recorded audio and host
 * calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/board_stage.h"
#include "engine/io/key_value_store.h"
#include "engine/io/store_file.h"

namespace {

using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;

// Level 1 in play with a pair of colour 0 at the bottom left, ready to pop for 20 points.
void open_with_pair(BoardStage& s) {
    // As the level select leaves it when the music is on.
    HelloWorld::audio = &s.stage->engine().audio();
    HelloWorld::audio->play_background_music("gamemusic.ogg", true);
    s.open_level(1);
    s.start();
    auto rows = no_groups();
    put(rows, 0, 0, '0');
    put(rows, 0, 1, '0');
    // Painting comes after the start, since the pieces it changes exist only once the board has
    // been filled.
    s.paint(rows);
    // Forgets the calls made while opening and starting, so the counts in the tests begin at zero
    // with the pop.
    s.stage->audio().clear();
    s.stage->host().clear();
}

class LevelEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        open_with_pair(s);
        scene = s.scene();
        ASSERT_NE(scene, nullptr);
    }
    // Pops the pair with the score and moves set just before, and lets the refill land.
    void pop_pair(int score_before, int moves_before) {
        // The pop adds 20 points and takes one move, so 2980 and 13 become 3000 and 12 before the
        // level is judged against the target of 3000.
        scene->score = score_before;
        gameplay4::moves = moves_before;
        s.tap_cell(0, 0);
        s.wait_for_input();
    }
    // Reads through win_panel, so a test must have asserted that the panel exists before calling
    // it.
    int stars_shown() {
        int n = 0;
        for (const char* mark : {"image1/star1.png", "image1/star2.png", "image1/star3.png"})
            n += int(BoardStage::sprites_under(*scene->win_panel, mark).size());
        return n;
    }

    BoardStage s;
    gameplay4* scene = nullptr;
};

TEST_F(LevelEnd, AWinAddsTheMovesBonusCelebratesAndRecordsTheProgress) {
    pop_pair(2980, 13);  // 3000 with 12 moves left
    // The flag turns false when the level ends, on a win and on a fail alike, and is true again in
    // a freshly replayed scene.
    EXPECT_FALSE(HelloWorld::level_cmplt);
    // The bonus is 100 points for each move left: 12 x 100 = 1200 on top of the 3000.
    EXPECT_EQ(scene->score, 3000 + 1200);
    EXPECT_EQ(HelloWorld::unlock_level, 1);
    EXPECT_EQ(s.stage->store().get_int("HighScore", -1), 1) << "stored at once";
    EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::paused);
    EXPECT_TRUE(s.stage->engine().event_dispatcher().enabled());
    EXPECT_EQ(scene->fail_panel, nullptr);

    // The panel is due 240 frames after the win. Stopping 50 short allows for frames pop_pair
    // already spent waiting for input; the 60 steps further down then pass the mark.
    s.stage->step(60 * 4 - 50);
    EXPECT_EQ(scene->win_panel, nullptr) << "the panel comes 4 s after the win";
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 0);
    s.stage->step(60);
    ASSERT_NE(scene->win_panel, nullptr);
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);
    EXPECT_EQ(s.stage->audio().effect_count("win.ogg"), 1);
    EXPECT_EQ(BoardStage::labels_under(*scene->win_panel, "4200").size(), 2u)
        << "the score and the best score";
    // The level number, shown next to the two scores.
    EXPECT_EQ(BoardStage::labels_under(*scene->win_panel, "1").size(), 1u);
    EXPECT_EQ(scene->score_label->string(), "4200") << "the head-up score includes the bonus";
    EXPECT_EQ(HelloWorld::best_score[0], 4200);
    EXPECT_EQ(s.stage->store().get_int("0", -1), 4200);
    EXPECT_EQ(HelloWorld::no_of_stars[0], 3) << "4200 / 20 = 210";
    EXPECT_EQ(stars_shown(), 3);
    EXPECT_EQ(s.stage->audio().effect_count("star3.ogg"), 0) << "half a second later";
    s.stage->step(30);
    EXPECT_EQ(s.stage->audio().effect_count("star3.ogg"), 1);
    // The blasters that fire during the celebration must not change the result already recorded,
    // neither the 12 moves nor the 4200 points.
    EXPECT_EQ(gameplay4::moves, 12) << "blasts spend no moves";
    EXPECT_EQ(scene->score, 4200) << "and score nothing";
}

// What a game started after a kill would read: the file on disk, not the running store.
engine::StoreValues stored_on_disk(BoardStage& s) {
    // Opened in binary so the bytes are parsed as written. If there is no file yet, the text stays
    // empty.
    std::ifstream in(s.stage.data_dir() / "progress.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return engine::parse_store_text(text.str()).values;
}

TEST(LevelEndStore, TheWinIsOnDiskBeforeThePanelAndNeverLowersABetterRecord) {
    struct Case {
        const char* what;
        int stored_stars, stored_best;  // 0: nothing stored
        int expected_stars, expected_best;
    };
    // 2980 + 20 for the pair + 100 for the one move left, divisor 20: q = 155, three stars;
    // with divisor 50, q = 62, one star.
    for (const Case& c :
         {Case{"first win", 0, 0, 3, 3100}, Case{"weaker than the record", 3, 9000, 3, 9000}}) {
        SCOPED_TRACE(c.what);
        BoardStage t;
        open_with_pair(t);
        // The second case puts a better record on disk before the win. Its divisor of 50 makes the
        // new win worth 62, one star, so both the stored 3 stars and the stored 9000 points are
        // higher than what the win brings.
        if (c.stored_best) {
            t.stage->store().set_int("100", c.stored_stars);
            t.stage->store().set_int("0", c.stored_best);
            t.stage->store().flush();
            t.stage->step();
            HelloWorld::score_divident = 50;
        }
        t.scene()->score = 2980;
        gameplay4::moves = 2;
        t.tap_cell(0, 0);
        t.wait_for_input();
        ASSERT_FALSE(HelloWorld::level_cmplt);
        // Only a few frames after the pop and well before the panel's 4 s, so a value found on
        // disk now was written by the win and not by the panel.
        t.stage->step(3);
        ASSERT_EQ(t.scene()->win_panel, nullptr) << "still celebrating";
        // Kept as a snapshot and compared once more after the panel is up, to show that the panel
        // changes nothing on disk.
        const engine::StoreValues disk = stored_on_disk(t);
        EXPECT_EQ(disk.count("100") ? disk.at("100") : 0, c.expected_stars);
        EXPECT_EQ(disk.count("0") ? disk.at("0") : 0, c.expected_best);
        EXPECT_EQ(disk.count("HighScore") ? disk.at("HighScore") : 0, 1);

        t.stage->step(60 * 5);
        ASSERT_NE(t.scene()->win_panel, nullptr);
        // On a first win the score and the best score are both 3100, which gives two labels.
        // Against the stored record the score is 3100 and the best 9000, so 9000 appears once.
        EXPECT_EQ(
            BoardStage::labels_under(*t.scene()->win_panel, std::to_string(c.expected_best)).size(),
            c.stored_best ? 1u : 2u)
            << "the panel shows the same best score";
        EXPECT_EQ(stored_on_disk(t), disk) << "the panel found nothing to raise";
    }
}

TEST(LevelEndOnTheLastMove, DecidesOnTheTargetExactly) {
    struct Case {
        int score_before;
        bool won;
        int final_score;
    };
    // The pair adds 20: 2980 reaches the target of 3000 exactly and wins, 2979 stops at 2999 and
    // fails.
    for (const Case& c : {Case{2980, true, 3000}, Case{2979, false, 2999}}) {
        BoardStage t;
        open_with_pair(t);
        t.scene()->score = c.score_before;
        // The pop uses up this move, so a win has 0 moves left and a bonus of 0; the final score
        // is then the bare score compared with the target.
        gameplay4::moves = 1;
        t.tap_cell(0, 0);
        t.wait_for_input();
        EXPECT_FALSE(HelloWorld::level_cmplt);
        EXPECT_EQ(t.scene()->score, c.final_score) << "no bonus on the last move";
        EXPECT_EQ(t.scene()->fail_panel != nullptr, !c.won) << c.score_before;
        EXPECT_EQ(HelloWorld::unlock_level, c.won ? 1 : 0) << c.score_before;
    }
}

TEST_F(LevelEnd, AFailShowsTheTargetAndTheScoreReached) {
    // 100 + 20 = 120 points with no moves left, far below the target, so the pop ends the level as
    // a fail.
    pop_pair(100, 1);
    ASSERT_NE(scene->fail_panel, nullptr);
    // Input is back but the panel is still at its starting place below the screen; the 20 steps
    // further down let it slide to y = 0.
    EXPECT_EQ(scene->fail_panel->position(), (engine::Vec2{0, -1000}));
    EXPECT_EQ(scene->fail_panel->z_order(), 5000);
    for (const char* text : {"1", "3000", "120"})
        EXPECT_EQ(BoardStage::labels_under(*scene->fail_panel, text).size(), 1u) << text;
    EXPECT_EQ(s.stage->audio().effect_count("levelfail.ogg"), 1);
    EXPECT_EQ(s.stage->audio().calls().back().pan, 0);
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1);
    EXPECT_EQ(s.stage->audio().music_state(), engine::RecordingAudio::MusicState::paused);
    EXPECT_EQ(HelloWorld::unlock_level, 0);
    EXPECT_EQ(s.stage->store().get_int("0", -1), -1) << "a fail records no best score";
    s.stage->step(20);
    EXPECT_NEAR(scene->fail_panel->position().y, 0, 1e-3) << "slid in";
    // 400 frames run past the 240 after which a win panel would come, so a win started by mistake
    // would show here.
    s.stage->step(400);
    EXPECT_EQ(scene->win_panel, nullptr);
    EXPECT_EQ(s.stage->host().count("fullPageAd"), 1) << "the level ends once";
}

TEST(WinPanel, StarsFollowTheQuotientOfTheFinalScore) {
    struct Case {
        int divisor, stars;
        const char* sound;
    };
    // The final score is 3000 + 100 for the one move left.
    const Case cases[] = {{30, 3, "star3.ogg"}, {31, 2, "star2.ogg"}, {40, 2, "star2.ogg"},
                          {41, 1, "star1.ogg"}, {60, 1, "star1.ogg"}, {61, 0, nullptr}};
    for (const Case& c : cases) {
        BoardStage t;
        open_with_pair(t);
        HelloWorld::score_divident = c.divisor;
        t.scene()->score = 2980;
        gameplay4::moves = 2;
        t.tap_cell(0, 0);
        // 420 frames cover the 4 s before the panel and leave time for the stars to grow to full
        // size and for the star sound.
        t.stage->step(60 * 7);
        gameplay4* g = t.scene();
        ASSERT_NE(g->win_panel, nullptr) << c.divisor;
        EXPECT_EQ(HelloWorld::no_of_stars[0], c.stars) << c.divisor;
        int shown = 0;
        for (const char* mark : {"image1/star1.png", "image1/star2.png", "image1/star3.png"})
            for (engine::Sprite* m : BoardStage::sprites_under(*g->win_panel, mark)) {
                ++shown;
                EXPECT_FLOAT_EQ(m->scale(), 1) << c.divisor << " grown";
            }
        EXPECT_EQ(shown, c.stars) << c.divisor;
        // One sound stands for the whole result: three stars play star3.ogg alone, and zero stars
        // play none of the three.
        int star_sounds = 0;
        for (const char* sound : {"star1.ogg", "star2.ogg", "star3.ogg"})
            star_sounds += t.stage->audio().effect_count(sound);
        EXPECT_EQ(star_sounds, c.stars ? 1 : 0) << c.divisor;
        if (c.sound) {
            EXPECT_EQ(t.stage->audio().effect_count(c.sound), 1) << c.divisor;
        }
    }
}

TEST_F(LevelEnd, WinningALowerLevelOrALowerScoreKeepsTheRecord) {
    // Winning level 1 would give 1, so the 9 shows that the unlocked level is only ever raised by
    // a win. The stored 9000 does the same for the best score against the 3100 scored here.
    HelloWorld::unlock_level = 9;
    s.stage->store().set_int("0", 9000);
    pop_pair(2980, 2);
    s.stage->step(60 * 5);
    ASSERT_NE(scene->win_panel, nullptr);
    EXPECT_EQ(HelloWorld::unlock_level, 9);
    EXPECT_EQ(s.stage->store().get_int("0", -1), 9000);
    // The static takes over the better stored value, so the panel and the store agree.
    EXPECT_EQ(HelloWorld::best_score[0], 9000);
    EXPECT_EQ(BoardStage::labels_under(*scene->win_panel, "9000").size(), 1u)
        << "the panel shows the stored best";
    EXPECT_EQ(BoardStage::labels_under(*scene->win_panel, "3100").size(), 1u);
}

}  // namespace
