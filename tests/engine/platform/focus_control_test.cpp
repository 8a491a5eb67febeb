/*
 * Drives a FocusControl by hand through key presses, moves, pointer use and clock ticks, and
 * checks where its ring lies and which buttons were clicked. The tests need no window: the test
 * engine runs a scene, a press is made of press() and release_press(), and a frame from step()
 * follows before clicks are counted. Buttons stand at known centres, so the middle of the ring
 * tells which one has the focus. The first key after hiding only shows the focus, so many tests
 * spend one move or press on waking it.
 */
#include "engine/platform/focus_control.h"

#include <gtest/gtest.h>

#include "engine/core/button.h"
#include "engine/core/scroll_view.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

Vec2 centre(const Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// Members are built in the order written: the engine first, then its scene, then the focus control
// that is given the engine. Keep that order when adding members.
struct FocusControlTest : ::testing::Test {
    TestEngine t;
    Scene* scene = t.run_scene();
    FocusControl focus{*t};
    int clicks[4] = {};

    // Four buttons in a row; the third is the main one.
    void SetUp() override {
        // The centres are at x = 60, 180, 300 and 420, all at y = 400. Tests name a button by that
        // x, and clicks[i] counts for the same i, so 300 goes with clicks[2].
        for (int i = 0; i < 4; ++i) {
            auto b = Button::create(*t, "");
            b->set_content_size({80, 40});
            b->set_position(60.0f + 120.0f * float(i), 400);
            b->add_click_listener([this, i] { ++clicks[i]; });
            if (i == 2)
                b->set_focus_role(FocusRole::main);
            scene->add(std::move(b));
        }
    }
    // A key went down and up, and a frame ran.
    void press() {
        // Both halves of the key come before the single frame, so one call stands for one whole
        // tap.
        focus.press();
        focus.release_press();
        t.step();
        focus.update();
    }
    // Gives -1 while the ring is hidden, a value that is no button's centre, so a comparison with
    // a real x fails cleanly instead of reading an empty optional.
    int focused_x() {
        const auto ring = focus.ring();
        return ring ? int(centre(ring->area).x) : -1;
    }
};

// The focus starts hidden, so two presses are needed for one click on the main button. The move
// left then goes from 300 to 180, and with the ring already shown a single press clicks there.
TEST_F(FocusControlTest, APressIsATouchAtTheFocusedCentreAndTheFirstOnlyShowsTheFocus) {
    press();
    EXPECT_EQ(focused_x(), 300) << "shown on the main button";
    EXPECT_EQ(clicks[2], 0) << "the first press only shows the focus";
    press();
    EXPECT_EQ(clicks[2], 1);
    focus.move(FocusMove::left);
    press();
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[0] + clicks[3], 0);

    // The game switched input off (a pop settling): the touch is lost, as a click would be.
    t->event_dispatcher().set_enabled(false);
    // The focus is still on the button at 180, whose count is already 1, so a touch that got
    // through would make it 2.
    press();
    t->event_dispatcher().set_enabled(true);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(FocusControlTest, TheMouseHidesTheFocusAndCancelsAPressInProgress) {
    focus.move(FocusMove::right);
    ASSERT_EQ(focused_x(), 300);
    focus.press();
    // The pointer is used between the two halves of the press, so the release that follows has
    // nothing to complete.
    focus.pointer_used();
    focus.release_press();
    t.step();
    focus.update();
    EXPECT_EQ(clicks[2], 0) << "the press was cancelled";
    EXPECT_FALSE(focus.ring());
    // From 300 a real step right would end at 420. Finding 300 shows that this key only woke the
    // focus.
    focus.move(FocusMove::right);
    EXPECT_EQ(focused_x(), 300) << "the next key shows it on the main button again";
}

TEST_F(FocusControlTest, LettingGoEndsAPressWithoutAClickAndTheNextOneWorks) {
    focus.move(FocusMove::right);
    focus.press();
    focus.let_go();  // the window lost the keyboard with Enter down
    focus.release_press();
    t.step();
    focus.update();
    EXPECT_EQ(clicks[2], 0);
    EXPECT_TRUE(focus.ring()) << "the focus stays where it was";
    // The ring never went away, so this press clicks at once, unlike the first press on a hidden
    // focus.
    press();
    EXPECT_EQ(clicks[2], 1) << "nothing is left stuck down";
}

TEST_F(FocusControlTest, OnceKeysAreUsedEveryNewScreenShowsTheFocusUntilTheMouseMoves) {
    // Each new screen has one button, without the main role, so 240 is the only centre the ring
    // can have. The button is added before update(), which gives the focus something to land on.
    auto next_screen = [this] {
        Scene* next = t.run_scene();
        auto b = Button::create(*t, "");
        b->set_content_size({80, 40});
        b->set_position(240, 100);
        next->add(std::move(b));
        focus.update();
    };
    focus.move(FocusMove::right);
    ASSERT_TRUE(focus.ring());
    next_screen();
    EXPECT_EQ(focused_x(), 240) << "shown on the new screen without a key to wake it";
    press();
    EXPECT_TRUE(focus.ring());

    focus.pointer_used();
    next_screen();
    EXPECT_FALSE(focus.ring()) << "after the mouse, a new screen starts hidden";
    // With a single button no move could lead elsewhere, so the ring at 240 is simply the focus
    // coming back into view.
    focus.move(FocusMove::up);
    EXPECT_EQ(focused_x(), 240) << "the first key shows it, and moves nothing";
}

TEST_F(FocusControlTest, TheRingIsHiddenWhileTheGameTakesNoInput) {
    focus.move(FocusMove::right);
    ASSERT_TRUE(focus.ring());
    t->event_dispatcher().set_enabled(false);  // a pop settling
    // No update() or frame runs between the switch and this call, so ring() itself must take the
    // dispatcher's state into account.
    EXPECT_FALSE(focus.ring());
    t->event_dispatcher().set_enabled(true);
    EXPECT_EQ(focused_x(), 300) << "back where it was";
}

TEST(FocusControlRing, DrawnInsideTheScreenAndRoundWhatIsDrawnOnAButton) {
    TestEngine t;
    Scene* scene = t.run_scene();
    // A button at the screen's top-right corner, with a star drawn over its top edge.
    auto corner = Button::create(*t, "");
    corner->set_content_size({60, 60});
    // The button covers 420 to 480 across and 740 to 800 up, touching two edges of the 480 x 800
    // screen. A ring drawn outside it would leave the screen, so with a margin of 5 the area has
    // to stop at 475 and 795.
    corner->set_position(450, 770);
    corner->set_focus_role(FocusRole::main);
    auto star = Node::create(*t);
    star->set_content_size({40, 40});
    star->set_position(30, 62);  // centred over the top edge, as the level buttons' stars
    corner->add_child(std::move(star));
    Button* button = scene->add(std::move(corner));
    FocusControl focus(*t);
    focus.move(FocusMove::up);
    const auto ring = focus.ring(5);
    ASSERT_TRUE(ring);
    const Rect r = ring->area;
    EXPECT_GE(r.origin.x, 5);
    EXPECT_GE(r.origin.y, 5);
    EXPECT_LE(r.origin.x + r.size.width, 475) << "the ring's lines end inside the screen";
    EXPECT_LE(r.origin.y + r.size.height, 795);

    // Away from the edges the ring goes round the star too.
    button->set_position(240, 400);
    focus.update();
    const auto round = focus.ring(5);
    ASSERT_TRUE(round);
    // In steps: 370 is the button's lower edge, 432 the star's centre and 452 its top, with y
    // growing upwards. The button alone ends at 430, so a ring that ignored the star could stop
    // short of this.
    const float star_top = 400 - 30 + 62 + 20;
    EXPECT_GT(round->area.origin.y + round->area.size.height, star_top) << "above the star";
    EXPECT_LT(round->area.origin.y, 370) << "below the button";
}

TEST(FocusControlRing, HiddenOverAGridThatTakesNoTouchesNow) {
    TestEngine t;
    Scene* scene = t.run_scene();
    Node* board = scene->add(Node::create(*t));
    bool in_play = true;
    TouchListener cells;
    cells.on_began = [](const Touch&) { return true; };
    // The condition captures in_play by reference, so changing the variable below changes its
    // answer without adding the listener again. The 450 units shared by 9 make cells of 50.
    cells.focus_grid = FocusGrid{{{0, 0}, {450, 450}}, 9, 9, 4, 4, [&in_play] { return in_play; }};
    t->event_dispatcher().add_touch_listener(board, std::move(cells));
    FocusControl focus(*t);
    focus.move(FocusMove::up);
    ASSERT_TRUE(focus.ring());
    in_play = false;  // the level has ended: its celebration takes no touches
    focus.update();
    EXPECT_FALSE(focus.ring());
}

TEST_F(FocusControlTest, AHeldPadDirectionRepeatsAfterADelay) {
    focus.move(FocusMove::left);  // shows it on the third button
    focus.move(FocusMove::left);
    ASSERT_EQ(focused_x(), 180);
    focus.hold(FocusMove::right);
    EXPECT_EQ(focused_x(), 300) << "moves at once";
    // Stops 0.01 short of the delay, so no repeat is due yet. The next tick of 0.02 brings the
    // total to 0.01 past it, enough for one more step from 300 to 420.
    focus.tick(FocusControl::repeat_delay - 0.01);
    EXPECT_EQ(focused_x(), 300);
    focus.tick(0.02);
    EXPECT_EQ(focused_x(), 420) << "then again after the delay";
    focus.release(FocusMove::right);
    focus.tick(1);
    EXPECT_EQ(focused_x(), 420);
}

TEST(FocusControlScroll, MovingOntoAButtonOutOfViewScrollsItIn) {
    TestEngine t;
    Scene* scene = t.run_scene();
    auto view = ScrollView::create(*t);
    view->set_content_size({480, 800});
    view->set_inner_size({480, 2400});
    ScrollView* scroll = scene->add(std::move(view));
    int clicked = 0;
    for (int i = 0; i < 3; ++i) {
        auto b = Button::create(*t, "");
        b->set_content_size({100, 100});
        b->set_position(240, 400.0f + 800.0f * float(i));  // one a page
        // Numbered from 1, so that 0 still means no click at all.
        b->add_click_listener([&clicked, i] { clicked = i + 1; });
        if (i == 0)
            b->set_focus_role(FocusRole::main);
        scroll->inner_container()->add(std::move(b));
    }
    FocusControl focus(*t);
    // The first move only shows the focus on the main button at y = 400; the other two take it to
    // 1200 and then 2000. That last button reaches up to 2050, so an offset of -1250 brings its
    // top down to the view's 800.
    focus.move(FocusMove::up);
    focus.move(FocusMove::up);
    focus.move(FocusMove::up);
    const auto ring = focus.ring();
    ASSERT_TRUE(ring);
    EXPECT_LT(scroll->content_offset().y, -1000) << "scrolled up to the third page";
    EXPECT_GE(ring->area.origin.y, 0);
    EXPECT_LE(ring->area.origin.y + ring->area.size.height, 800) << "all of it in view";
    focus.press();
    focus.release_press();
    t.step();
    EXPECT_EQ(clicked, 3) << "the press reached the button it scrolled to";
}

}  // namespace
