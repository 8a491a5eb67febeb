/*
 * Checks moving a focus ring between buttons by key or pad and pressing the focused one.
 * FocusControl turns a press into a touch on the engine, so a click arrives through the ordinary
 * input path once a frame has run. The first key while the ring is hidden just shows it, on the
 * main button if there is one, and later keys move or press. Pointer use and a new scene hide it
 * again.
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

// The buttons are centred at x 60, 180, 300 and 420, so the tests name a button by its x, and
// clicks has one counter per button in the same order. The engine is declared first because the
// scene and the focus control are made from it.
struct FocusControlTest : ::testing::Test {
    TestEngine t;
    Scene* scene = t.run_scene();
    FocusControl focus{*t};
    int clicks[4] = {};

    // Four buttons in a row; the third is the main one.
    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            auto b = Button::create(*t, "");
            b->set_content_size({80, 40});
            b->set_position(60.0f + 120.0f * float(i), 400);
            // The index is captured by value, since the loop variable is gone by the time a click
            // arrives.
            b->add_click_listener([this, i] { ++clicks[i]; });
            if (i == 2)
                b->set_focus_role(FocusRole::main);
            scene->add(std::move(b));
        }
    }
    // A key went down and up, and a frame ran.
    void press() {
        focus.press();
        focus.release_press();
        t.step();
        focus.update();
    }
    // Gives -1 while the ring is hidden, which matches none of the buttons.
    int focused_x() {
        const auto ring = focus.ring();
        return ring ? int(centre(ring->area).x) : -1;
    }
};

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
    press();
    t->event_dispatcher().set_enabled(true);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(FocusControlTest, TheMouseHidesTheFocusAndCancelsAPressInProgress) {
    // With the ring hidden, this shows it at 300 and does not go on to 420.
    focus.move(FocusMove::right);
    ASSERT_EQ(focused_x(), 300);
    focus.press();
    // Comes between press and release on purpose: the later release must find nothing to complete.
    focus.pointer_used();
    focus.release_press();
    t.step();
    focus.update();
    EXPECT_EQ(clicks[2], 0) << "the press was cancelled";
    EXPECT_FALSE(focus.ring());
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
    // One press is enough to click here, because letting go left the ring visible.
    press();
    EXPECT_EQ(clicks[2], 1) << "nothing is left stuck down";
}

TEST_F(FocusControlTest, ANewScreenStartsHidden) {
    focus.move(FocusMove::right);
    ASSERT_TRUE(focus.ring());
    Scene* next = t.run_scene();
    auto b = Button::create(*t, "");
    b->set_content_size({80, 40});
    b->set_position(240, 100);
    next->add(std::move(b));
    // The update after the scene change is what hides the ring; the next move then finds the new
    // scene's single button, though it has no main role.
    focus.update();
    EXPECT_FALSE(focus.ring());
    focus.move(FocusMove::up);
    EXPECT_EQ(focused_x(), 240);
}

TEST_F(FocusControlTest, AHeldPadDirectionRepeatsAfterADelay) {
    // Starting from 180 leaves two steps of room to the right, one for the immediate move and one
    // for the repeat.
    focus.move(FocusMove::left);  // shows it on the third button
    focus.move(FocusMove::left);
    ASSERT_EQ(focused_x(), 180);
    focus.hold(FocusMove::right);
    EXPECT_EQ(focused_x(), 300) << "moves at once";
    focus.tick(FocusControl::repeat_delay - 0.01);
    EXPECT_EQ(focused_x(), 300);
    // The two ticks add up to 0.01 past the delay, enough for one repeat.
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
    // Three pages of 800 make up the 2400, with a button centred on each at y 400, 1200 and 2000.
    view->set_inner_size({480, 2400});
    ScrollView* scroll = scene->add(std::move(view));
    int clicked = 0;
    for (int i = 0; i < 3; ++i) {
        auto b = Button::create(*t, "");
        b->set_content_size({100, 100});
        b->set_position(240, 400.0f + 800.0f * float(i));  // one a page
        // Stores the index plus one, so 0 still means that no button was clicked.
        b->add_click_listener([&clicked, i] { clicked = i + 1; });
        if (i == 0)
            b->set_focus_role(FocusRole::main);
        scroll->inner_container()->add(std::move(b));
    }
    FocusControl focus(*t);
    // The first move shows the ring on the bottom button, and the next two climb to the second and
    // third.
    focus.move(FocusMove::up);
    focus.move(FocusMove::up);
    focus.move(FocusMove::up);
    const auto ring = focus.ring();
    ASSERT_TRUE(ring);
    // The third button reaches up to 2050, so the content has to shift by at least 1250 to fit it
    // into a view 800 high.
    EXPECT_LT(scroll->content_offset().y, -1000) << "scrolled up to the third page";
    EXPECT_GE(ring->area.origin.y, 0);
    EXPECT_LE(ring->area.origin.y + ring->area.size.height, 800) << "all of it in view";
    focus.press();
    focus.release_press();
    t.step();
    EXPECT_EQ(clicked, 3) << "the press reached the button it scrolled to";
}

}  // namespace
