/*
 * Queues touch and key events on a test engine and checks which of three listeners react: a
 * button, a touch listener for the whole board beneath it, and a keyboard listener. SetUp()
 * registers all three on the running scene, and each one only changes a counter in the fixture.
 * Queued events do nothing until a step or deliver_input() runs, so the tests read the counters
 * only after one of these.
 */
#include "engine/core/event_dispatcher.h"

#include <gtest/gtest.h>

#include "engine/core/button.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

struct EventsTest : ::testing::Test {
    TestEngine t;
    // Must stay below t: members are initialised in declaration order, and this initialiser
    // already calls into the engine.
    Scene* scene = t.run_scene();
    int board_touches = 0;
    int clicks = 0;
    int keys = 0;

    void SetUp() override {
        // A board-wide listener below, a swallowing button on top.
        TouchListener board;
        board.on_began = [this](const Touch&) {
            ++board_touches;
            return true;
        };
        t->event_dispatcher().add_touch_listener(scene, std::move(board));
        auto button = Button::create(*t, "");
        button->set_content_size({100, 50});
        button->set_position(240, 400);
        button->add_click_listener([this] { ++clicks; });
        scene->add_child(std::move(button), 10);
        KeyboardListener k;
        // Adds the code itself rather than one, so the sum tells which key was released and
        // whether it came twice.
        k.on_released = [this](int code) { keys += code; };
        t->event_dispatcher().add_keyboard_listener(scene, std::move(k));
    }
    void tap(Vec2 p) {
        // Both phases are queued before the one step, so a whole tap is handled in a single frame.
        t->queue_input(TouchEvent{TouchPhase::began, p, 1});
        t->queue_input(TouchEvent{TouchPhase::ended, p, 1});
        t.step();
    }
};

TEST_F(EventsTest, SwallowingButtonAboveTheBoardTakesTheTouch) {
    tap({240, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board_touches, 0);
    // This point is far outside the 100 x 50 button at (240, 400), so the touch falls through to
    // the board.
    tap({20, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board_touches, 1);
}

TEST_F(EventsTest, DispatcherSwitchedOffLetsNothingThrough) {
    t->event_dispatcher().set_enabled(false);
    tap({240, 400});
    tap({20, 20});
    t->queue_input(KeyEvent{key::back, false});
    t.step();
    EXPECT_EQ(clicks + board_touches + keys, 0);
    t->event_dispatcher().set_enabled(true);
    t->queue_input(KeyEvent{key::back, false});
    t.step();
    // Equal to a single code: the release queued while the dispatcher was off was dropped, not
    // kept for later, or the sum would be twice this.
    EXPECT_EQ(keys, key::back);
}

TEST_F(EventsTest, DragOffAButtonDoesNotClick) {
    t->queue_input(TouchEvent{TouchPhase::began, {240, 400}, 2});
    t->queue_input(TouchEvent{TouchPhase::moved, {240, 440}, 2});
    // The release is only 10 units from the press, after a move 40 units away, so comparing just
    // the two end points would wrongly give a click.
    t->queue_input(TouchEvent{TouchPhase::ended, {240, 410}, 2});
    t.step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventsTest, InvisibleButtonIsNotTouched) {
    // The fixture keeps no pointer to the button and finds it as the scene's last child, so a
    // child added after it in SetUp() could make this cast wrong.
    static_cast<Button*>(scene->children().back().get())->set_visible(false);
    tap({240, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(board_touches, 1);
}

TEST_F(EventsTest, NoInputReachesEitherSceneDuringATransition) {
    t->replace_scene(Scene::create(*t), TransitionKind::fade, 1.0f);
    t.step();
    ASSERT_TRUE(t->in_transition());
    tap({240, 400});
    t->queue_input(KeyEvent{key::back, false});
    t.step();
    EXPECT_EQ(clicks + board_touches + keys, 0);
    // Together with the steps above, 61 more outlast the one-second fade.
    t.step(61);
    EXPECT_FALSE(t->in_transition());
}

// A browser opens a window only inside the player's own event: a tap delivered at once runs
// the button's click there, before any step; what a step would not deliver now waits for one.
TEST_F(EventsTest, InputDeliveredAtOnceClicksBeforeTheNextStepAndWaitsWhereAStepWould) {
    const auto press = [this] {
        t->queue_input(TouchEvent{TouchPhase::began, {240, 400}, 3});
        t->queue_input(TouchEvent{TouchPhase::ended, {240, 400}, 3});
        t->deliver_input();
    };
    const uint64_t frames = t->frame_count();
    press();
    EXPECT_EQ(clicks, 1);
    // An unchanged frame count shows that the click came from deliver_input() and not from a
    // hidden step.
    EXPECT_EQ(t->frame_count(), frames);
    t.step();
    EXPECT_EQ(clicks, 1) << "a tap delivered at once was delivered again by the step";

    t->stop_animation();  // in the background: held until the game runs again
    press();
    EXPECT_EQ(clicks, 1);
    t->start_animation();
    t.step();
    EXPECT_EQ(clicks, 2);

    t->replace_scene(Scene::create(*t), TransitionKind::fade, 1.0f);
    t.step();
    ASSERT_TRUE(t->in_transition());
    press();  // held, and then dropped by the step as any input during a transition
    t.step();
    EXPECT_EQ(clicks, 2);
    // Each press was at the button's position, so none of them may have reached the board, not
    // even the held ones.
    EXPECT_EQ(board_touches, 0);
}

}  // namespace
