/*
 * Drives the level select screen on a headless game stage and checks which levels are open, the
 * stars hung on them, what goes into the store, the music, the back key, the scrolling and the way
 * back from a won level. Progress lives in static members of HelloWorld and in the stage's
 * key-value store, so a test sets both up first and then has the scene created, because creation
 * merges the two. Afterwards it reads the buttons back through the fixture's helpers, or taps and
 * drags and steps frames before looking at the running scene, the statics and the recorded calls.
 */
#include "progress/hello_world.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "app/mainpage.h"
#include "board/board_stage.h"
#include "engine/core/button.h"
#include "engine/core/label.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"
#include "engine/io/key_value_store.h"
#include "progress/progress_record.h"

namespace {

using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;

// Compared whole with a button's texture names, so it has to match the picture path the screen
// sets, space included.
constexpr const char* lock_picture = "image1/button lock.png";

// The game on its main menu as at a fresh start; the level select is then built on demand
// with whatever progress a test has put in place.
struct LevelSelect : ::testing::Test {
    // Declared before the stage, so the flag is on before the stage is built and is put back after
    // the stage is gone. The flag is static: without this, a test that turns it off would silence
    // the music for the tests that run after it.
    struct FreshMusicFlag {
        FreshMusicFlag() { mainpage::background_music = true; }
        ~FreshMusicFlag() { mainpage::background_music = true; }
    } flag;
    BoardStage s;

    engine::HeadlessStage& stage() { return *s.stage; }
    engine::KeyValueStore& store() { return stage().store(); }

    // The level select is expected as the first child of the running scene. Null when no scene
    // runs, the scene is empty or another screen is up, so tests also use it to tell whether the
    // screen was left. The scene owns the returned object.
    HelloWorld* showing() {
        engine::Scene* scene = stage().running_scene();
        return scene && scene->child_count() > 0
                   ? dynamic_cast<HelloWorld*>(scene->children()[0].get())
                   : nullptr;
    }
    // Replaces the running scene and steps one frame before looking it up. Statics and stored
    // values must be in place before this call; callers check the result for null before using it.
    HelloWorld* open() {
        stage().engine().replace_scene(HelloWorld::createScene(stage().engine()));
        stage().step();
        return showing();
    }

    // Demands every sign of the lock at once: the picture in both the normal and pressed state, no
    // disabled picture, font size 0 and no visible title. A button with just some of them does not
    // count as locked, so open_levels lists it and the comparison there fails.
    static bool locked(const engine::Button& b) {
        return b.normal_texture() == lock_picture && b.pressed_texture() == lock_picture &&
               b.disabled_texture().empty() && b.title_font_size() == 0 &&
               (!b.title_label() || !b.title_label()->visible());
    }
    // Looks at the title alone and is not the opposite of locked(): a button can fail both.
    static bool number_shown(const engine::Button& b) {
        return b.title_label() && b.title_label()->visible() && b.title_font_size() > 0;
    }
    // The star pictures hung on a button.
    static std::vector<engine::Sprite*> stars_on(const engine::Button& b) {
        // The search from the end is limited to position 0, which makes it a prefix test:
        // "star/3star.png" matches, "image1/level.png" does not.
        std::vector<engine::Sprite*> out;
        for (const auto& child : b.children())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                sprite && sprite->texture().rfind("star/", 0) == 0)
                out.push_back(sprite);
        return out;
    }
    // Indices of the open levels.
    static std::vector<int> open_levels(const HelloWorld& h) {
        // Indices count from 0, so level 1 is index 0. They come out ascending, which lets tests
        // compare the list directly with first_n.
        std::vector<int> out;
        for (int i = 0; i < 100; ++i)
            if (!locked(*h.level_buttons[size_t(i)]))
                out.push_back(i);
        return out;
    }
};

// Gives 0 to n - 1, so first_n(3) is {0, 1, 2}. Comparing it with open_levels checks both the
// number of open levels and that they have no gap.
std::vector<int> first_n(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i);
    return out;
}

// The layout titles each button with its level number, which the binding table never reads:
// a button bound to the wrong launcher shows up here.
TEST_F(LevelSelect, EveryButtonIsBoundInLevelOrderToItsOwnLauncher) {
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    for (int i = 0; i < 100; ++i) {
        engine::Button* b = h->level_buttons[size_t(i)];
        ASSERT_NE(b, nullptr) << "level " << i + 1;
        // Locked buttons must keep their title label too, hidden but with the right number, since
        // the text is compared for all 100.
        ASSERT_NE(b->title_label(), nullptr) << "level " << i + 1;
        EXPECT_EQ(b->title_label()->string(), std::to_string(i + 1));
        // Cleared before each click, so that a button that records nothing cannot pass on a value
        // left by an earlier one.
        HelloWorld::current_level = -1;
        b->click();  // locked except level 1: only records the choice
        EXPECT_EQ(HelloWorld::current_level, i) << "button " << b->name();
    }
}

TEST_F(LevelSelect, FreshStoreOpensOnlyLevelOneWithNoStars) {
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(open_levels(*h), first_n(1));
    EXPECT_TRUE(number_shown(*h->level_buttons[0]));
    EXPECT_EQ(h->level_buttons[0]->normal_texture(), "image1/level.png");
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(stars_on(*h->level_buttons[size_t(i)]).empty()) << "level " << i + 1;
    for (int i = 1; i < 100; ++i)
        EXPECT_FALSE(number_shown(*h->level_buttons[size_t(i)])) << "level " << i + 1;
    // The default of -1 tells a key that was never written from a stored 0.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(store().get_int(orbelune::star_key(i), -1), 0) << "every star key written";
}

TEST_F(LevelSelect, UnlockMergeDecidesTheOpenLevelsAndStoresTheHigherValue) {
    struct Case {
        int in_memory;
        int stored;  // -1: never written
        int open;    // levels 1..open are open
        int stored_after;
    };
    // The higher value wins and opens one level more than its number, up to the 100 there are.
    // With 10 in memory and 4 stored, indices 0 to 10 are open, which is 11 levels, and 10 is
    // stored; with 0 and 6 the store wins and 7 are open. With 0 and no stored value there is
    // nothing higher to write, so the key stays absent.
    const Case cases[] = {
        {0, -1, 1, -1}, {10, -1, 11, 10}, {10, 4, 11, 10},
        {0, 6, 7, 6},   {99, 3, 100, 99}, {100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        // Each case gets a stage and store of its own, or a HighScore written by one case would
        // take part in the merge of the next.
        BoardStage fresh;
        HelloWorld::unlock_level = c.in_memory;
        if (c.stored >= 0)
            fresh.stage->store().set_int("HighScore", c.stored);
        fresh.stage->engine().replace_scene(HelloWorld::createScene(fresh.stage->engine()));
        fresh.stage->step();
        auto* h = dynamic_cast<HelloWorld*>(fresh.stage->running_scene()->children()[0].get());
        ASSERT_NE(h, nullptr);
        const std::string what = std::to_string(c.in_memory) + " / " + std::to_string(c.stored);
        EXPECT_EQ(open_levels(*h), first_n(c.open)) << what;
        // A key never written counts as -1 here, below any value in memory, so the first case
        // expects 0.
        EXPECT_EQ(HelloWorld::unlock_level, std::max(c.in_memory, c.stored)) << what;
        EXPECT_EQ(fresh.stage->store().get_int("HighScore", -1), c.stored_after) << what;
    }
}

TEST_F(LevelSelect, StarsShowTheBestOfStoreAndThisRunOverOpenLevelsOnly) {
    struct Case {
        int level;  // index
        int stored;
        int this_run;
        const char* shown;  // null: no star picture
        int stored_after;
    };
    // Each row uses a different level, so one screen serves them all. Level index 2 has 1 star
    // stored and 3 from this run: 3 are shown and written back. Index 3 has them the other way
    // round and keeps its 3. The damaged and the locked row must leave their stored values
    // untouched.
    const Case cases[] = {
        {1, 2, 0, "star/2star.png", 2}, {2, 1, 3, "star/3star.png", 3},
        {3, 3, 1, "star/3star.png", 3}, {4, 0, 1, "star/1star.png", 1},
        {5, 0, 0, nullptr, 0},          {6, 7, 0, nullptr, 7},  // damaged value: nothing shown
        {50, 3, 0, nullptr, 3},                                 // locked: the lock and no stars
    };
    // Opens indices 0 to 10, which covers the rows 1 to 6 and leaves index 50 locked.
    HelloWorld::unlock_level = 10;
    for (const Case& c : cases) {
        store().set_int(orbelune::star_key(c.level), c.stored);
        HelloWorld::no_of_stars[size_t(c.level)] = c.this_run;
    }
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    for (const Case& c : cases) {
        engine::Button& b = *h->level_buttons[size_t(c.level)];
        const std::vector<engine::Sprite*> marks = stars_on(b);
        // Checked ahead of the early continue, so the rows without a picture have their stored
        // value verified as well.
        EXPECT_EQ(store().get_int(orbelune::star_key(c.level), -1), c.stored_after)
            << "level " << c.level + 1;
        if (!c.shown) {
            EXPECT_TRUE(marks.empty()) << "level " << c.level + 1;
            continue;
        }
        ASSERT_EQ(marks.size(), 1u) << "level " << c.level + 1;
        EXPECT_EQ(marks[0]->texture(), c.shown);
        // Centred over the button's top edge, in its own coordinates.
        EXPECT_FLOAT_EQ(marks[0]->position().x, b.content_size().width / 2);
        EXPECT_FLOAT_EQ(marks[0]->position().y, b.content_size().height + 2);
        EXPECT_FLOAT_EQ(marks[0]->scale(), 0.7f);
        EXPECT_TRUE(number_shown(b)) << "open levels keep their number";
    }
    EXPECT_TRUE(locked(*h->level_buttons[50]));
}

TEST_F(LevelSelect, AClickOnALockedLevelChangesOnlyTheChosenLevel) {
    // Opens indices 0 to 3, which makes index 4, tapped below, the first locked level.
    HelloWorld::unlock_level = 3;
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    // These copies are taken after the screen is open, because opening it writes the star keys
    // itself.
    const auto stored = store().values();
    const int writes = store().writes();
    const auto stars = HelloWorld::no_of_stars;
    const auto best = HelloWorld::best_score;
    const int divisor = HelloWorld::score_divident;
    const bool in_play = HelloWorld::level_cmplt;
    const int target = gameplay4::target, moves = gameplay4::moves;
    // Opening the screen has already started the music, so the recorded calls are dropped here and
    // what is left at the end comes from the tap.
    stage().audio().clear();
    stage().host().clear();

    s.tap_node(*h->level_buttons[4]);
    stage().step(5);
    EXPECT_EQ(HelloWorld::current_level, 4);
    EXPECT_EQ(showing(), h) << "the level select stays";
    EXPECT_FALSE(stage().engine().in_transition());
    EXPECT_EQ(HelloWorld::unlock_level, 3);
    EXPECT_EQ(HelloWorld::no_of_stars, stars);
    EXPECT_EQ(HelloWorld::best_score, best);
    EXPECT_EQ(HelloWorld::score_divident, divisor);
    EXPECT_EQ(HelloWorld::level_cmplt, in_play);
    EXPECT_EQ(gameplay4::target, target);
    EXPECT_EQ(gameplay4::moves, moves);
    EXPECT_EQ(store().values(), stored);
    // The write count also catches a value rewritten unchanged, which comparing the contents would
    // miss.
    EXPECT_EQ(store().writes(), writes);
    EXPECT_TRUE(stage().audio().calls().empty());
    EXPECT_TRUE(stage().host().calls().empty());
}

TEST_F(LevelSelect, MusicStartsOnlyWhenTheFlagIsOn) {
    for (const bool on : {true, false}) {
        mainpage::background_music = on;
        // Without this the pointer set in the round with music on would still be there in the
        // round with it off, where null is expected.
        HelloWorld::audio = nullptr;
        stage().audio().clear();
        ASSERT_NE(open(), nullptr);
        const auto& calls = stage().audio().calls();
        if (on) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, engine::AudioCall::Kind::play_music);
            EXPECT_EQ(calls[0].file, "gamemusic.ogg");
            EXPECT_TRUE(calls[0].loop);
            EXPECT_EQ(HelloWorld::audio, &stage().engine().audio());
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(HelloWorld::audio, nullptr);
        }
    }
}

TEST_F(LevelSelect, BackKeyFadesToTheMainMenuAndOtherKeysDoNothing) {
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    // The other key has to come first, since the back key leaves the screen under test.
    stage().release_key(engine::key::back + 1);
    EXPECT_EQ(showing(), h);
    EXPECT_FALSE(stage().engine().in_transition());
    stage().release_key(engine::key::back);
    // No frame is stepped after the key, so the fade is seen at its start, when the running scene
    // is already the main menu.
    const engine::TransitionState* t = stage().engine().transition();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, engine::TransitionKind::fade);
    EXPECT_FLOAT_EQ(t->duration, 1.0f);
    engine::Scene* scene = stage().running_scene();
    EXPECT_TRUE(dynamic_cast<mainpage*>(scene->children()[0].get()));
}

// The pages scroll under the finger; a drag that starts on a level never opens it.
TEST_F(LevelSelect, DraggingThePagesRevealsHigherLevelsWithoutOpeningOne) {
    // Opens levels 1 to 31, so that level 23 can be played once it has been scrolled into view.
    HelloWorld::unlock_level = 30;
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    auto* scroll = dynamic_cast<engine::ScrollView*>(stage().find("Scroll"));
    ASSERT_NE(scroll, nullptr);
    engine::Button& level1 = *h->level_buttons[0];
    const engine::Vec2 on_level1 = level1.convert_to_world_space(
        {level1.content_size().width / 2, level1.content_size().height / 2});
    HelloWorld::current_level = -1;
    stage().drag(on_level1, on_level1 - engine::Vec2{0, 100}, 20, 10);
    // The pages follow the finger one to one: 100 units down gives -100, and the 700 of the next
    // drag bring it to -800.
    EXPECT_EQ(scroll->content_offset().y, -100);
    EXPECT_EQ(HelloWorld::current_level, -1) << "the drag started on level 1 but opened nothing";
    EXPECT_EQ(showing(), h);

    // The rest of a page further, the page of levels 13 to 24 fills the window: a tap on
    // level 23 opens it.
    stage().drag({240, 750}, {240, 50}, 20, 10);
    const float offset = scroll->content_offset().y;
    EXPECT_EQ(offset, -800);
    engine::Button& level23 = *h->level_buttons[22];
    // Worked out after the scrolling, because the button's place in the window moves with the
    // pages. The two checks below make sure the tap lands inside the window.
    const engine::Vec2 on_level23 = level23.convert_to_world_space(
        {level23.content_size().width / 2, level23.content_size().height / 2});
    ASSERT_GT(on_level23.y, 0) << "offset " << offset;
    ASSERT_LT(on_level23.y, 800) << "offset " << offset;
    s.tap_node(level23);
    stage().step();
    EXPECT_EQ(HelloWorld::current_level, 22);
    ASSERT_NE(s.scene(), nullptr) << "level 23 is a score target level";
    EXPECT_EQ(gameplay4::target, 4500);
}

// The pages move as a phone's list: a flick glides on, slows down and rests where its speed
// carries it, with the scroll bar showing while they move; one toward the first page runs
// past its end and springs back to rest exactly on it.
TEST_F(LevelSelect, AFlickGlidesThePagesOnAndTheyRestWhereItsSpeedCarriesThem) {
    ASSERT_NE(open(), nullptr);
    auto* scroll = dynamic_cast<engine::ScrollView*>(stage().find("Scroll"));
    ASSERT_NE(scroll, nullptr);
    const engine::Sprite* bar = scroll->scroll_bar();
    ASSERT_NE(bar, nullptr) << "the layout gives the pages a scroll bar";
    EXPECT_FALSE(bar->visible()) << "no bar before anything moves";

    stage().drag({240, 600}, {240, 300}, 3);  // down, quickly: the higher levels come down
    const float v0 = scroll->velocity().y, x0 = scroll->content_offset().y;
    // At 60 frames a second, 300 units in four frames are 4500 units a second; the limit leaves
    // room below that.
    EXPECT_LT(v0, -3000) << "300 units in four frames";
    EXPECT_LT(x0, -300);
    // Both hold the previous frame's values, so each step must go strictly further and strictly
    // slower.
    float speed = -v0, travelled = x0;
    int frames = 0;
    // The cap of 600 frames, ten seconds, ends the loop if the pages never come to rest.
    for (; frames < 600 && !scroll->at_rest(); ++frames) {
        stage().step();
        EXPECT_TRUE(bar->visible() && bar->opacity() == 255) << "frame " << frames;
        EXPECT_LT(scroll->content_offset().y, travelled) << "still gliding, frame " << frames;
        EXPECT_LT(-scroll->velocity().y, speed) << "slowing down, frame " << frames;
        travelled = scroll->content_offset().y, speed = -scroll->velocity().y;
    }
    // A speed that shrinks to the fraction d each second covers v0 * -1 / ln(d) in total, so this
    // factor turns the starting speed into the distance left. A d of 0.5, for example, would give
    // about 1.44 seconds' worth of v0.
    const float glide_time = -1 / std::log(engine::ScrollView::glide_decay_per_second);
    const float rest = scroll->content_offset().y;
    EXPECT_NEAR(rest, x0 + v0 * glide_time, 3) << "after " << frames << " frames";
    EXPECT_GT(frames, 120) << "it slows down over seconds, not at once";
    // The formula holds for a glide that no edge cuts short, so the resting place must lie clear
    // of the far end.
    EXPECT_GT(rest, scroll->min_offset().y) << "within the pages";
    stage().step(60);
    EXPECT_FALSE(bar->visible()) << "the bar fades once the pages rest";
    EXPECT_EQ(scroll->content_offset().y, rest);

    // Starting 200 units from the first page, the 200 unit drag uses up that distance and the
    // remaining speed carries the pages past the end.
    scroll->set_content_offset({0, -200});
    stage().drag({240, 300}, {240, 500}, 3);  // up, toward the first page
    float furthest = scroll->content_offset().y;
    for (frames = 0; frames < 600 && !scroll->at_rest(); ++frames) {
        stage().step();
        furthest = std::max(furthest, scroll->content_offset().y);
    }
    EXPECT_GT(furthest, 0) << "runs past the first page";
    EXPECT_LT(furthest, 150) << "but not far";
    EXPECT_EQ(scroll->content_offset().y, 0) << "and springs back to rest on it";
}

// A won level, then the win panel's level-list button: the new screen shows the unlock and
// the stars of the win.
TEST_F(LevelSelect, ReturningFromAWonLevelShowsTheNewUnlockAndStars) {
    HelloWorld* h = open();
    ASSERT_NE(h, nullptr);
    s.tap_node(*h->level_buttons[0]);
    stage().step();
    ASSERT_NE(s.scene(), nullptr);
    s.start();
    auto rows = no_groups();
    // Two equal neighbours in the bottom row form the pair that is tapped below.
    put(rows, 0, 0, '0');
    put(rows, 0, 1, '0');
    s.paint(rows);
    // Set after the start and before the tap, so the pair's points are added on top of it.
    s.scene()->score = 2980;  // the pair reaches 3000: a win with 39 moves left, 3 stars
    s.tap_cell(0, 0);
    s.wait_for_input();
    stage().step(60 * 5);
    ASSERT_NE(s.scene()->win_panel, nullptr);

    s.tap_node(*s.scene()->win_panel->get_child_by_name("Button_2"));
    stage().step();
    // The win led to a newly built screen, so its buttons are read from here and no longer through
    // h.
    HelloWorld* again = showing();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(open_levels(*again), first_n(2));
    EXPECT_TRUE(number_shown(*again->level_buttons[1]));
    const auto marks = stars_on(*again->level_buttons[0]);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->texture(), "star/3star.png");
    EXPECT_TRUE(stars_on(*again->level_buttons[1]).empty());
    // The stored number is the index of the highest open level: 1 means indices 0 and 1, the two
    // levels found open above.
    EXPECT_EQ(store().get_int("HighScore", -1), 1);
    EXPECT_EQ(store().get_int("100", -1), 3);
}

}  // namespace
