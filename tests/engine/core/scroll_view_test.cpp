#include "engine/core/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/button.h"
#include "support/test_engine.h"

// Readable failures; internal linkage so that no other test file can clash with it.
namespace engine {
static void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace engine

using namespace engine;
using testing_support::TestEngine;

namespace {

// A 480 x 400 window at y 100..500 onto 480 x 1200 of content, with a button low in the
// content (visible at the start) and one high up (outside the window until scrolled).
struct ScrollViewTest : ::testing::Test {
    TestEngine t;
    Scene* scene = t.run_scene();
    ScrollView* view = nullptr;
    Button* low = nullptr;
    Button* high = nullptr;
    int low_clicks = 0;
    int high_clicks = 0;

    void SetUp() override { build(ScrollDirection::vertical, {480, 1200}); }

    void build(ScrollDirection direction, Size inner) {
        if (view)
            view->remove_from_parent();
        auto v = ScrollView::create(*t);
        v->set_position(0, 100);
        v->set_content_size({480, 400});
        v->set_inner_size(inner);
        v->set_direction(direction);
        low = add_button(*v, {240, 200}, low_clicks);
        high = add_button(*v, {240, 1000}, high_clicks);
        view = scene->add(std::move(v));
        t.step();
    }
    Button* add_button(ScrollView& v, Vec2 at, int& clicks) {
        auto b = Button::create(*t, "");
        b->set_content_size({100, 50});
        b->set_position(at);
        b->add_click_listener([&clicks] { ++clicks; });
        return v.inner_container()->add(std::move(b));
    }
    // Where a button's centre is drawn now.
    static Vec2 centre(const Button& b) { return b.convert_to_world_space({50, 25}); }

    void touch(TouchPhase phase, Vec2 at, int id) { t->queue_input(TouchEvent{phase, at, id}); }
    // Press, move in even steps (one frame each), rest there for `hold` frames, release. The
    // default hold places the content: a finger that stops before it lifts leaves no glide.
    void drag(Vec2 from, Vec2 to, int id, int steps = 6, int hold = 8) {
        touch(TouchPhase::began, from, id);
        t.step();
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::moved, from + (to - from) * (float(i) / float(steps)), id);
            t.step();
        }
        for (int i = 0; i < hold; ++i)
            t.step();
        touch(TouchPhase::ended, to, id);
        t.step();
    }
    void flick(Vec2 from, Vec2 to, int id) { drag(from, to, id, 3, 0); }
    // Frames until nothing moves the content any more (at most 10 s).
    int settle() {
        int frames = 0;
        for (; frames < 600 && !view->at_rest(); ++frames)
            t.step();
        return frames;
    }
    void tap(Vec2 at, int id) {
        touch(TouchPhase::began, at, id);
        touch(TouchPhase::ended, at, id);
        t.step();
    }
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirectionAndSettlesWithinTheEnds) {
    struct Case {
        ScrollDirection direction;
        Size inner;
        Vec2 by;
        Vec2 offset;
    };
    const Case cases[] = {
        {ScrollDirection::vertical, {480, 1200}, {0, -300}, {0, -300}},
        {ScrollDirection::vertical, {480, 1200}, {0, 250}, {0, 0}},         // past the start
        {ScrollDirection::vertical, {480, 1200}, {0, -2000}, {0, -800}},    // past the end
        {ScrollDirection::vertical, {480, 1200}, {-200, -100}, {0, -100}},  // across: ignored
        {ScrollDirection::vertical, {480, 300}, {0, -200}, {0, 0}},         // nothing to scroll
        {ScrollDirection::horizontal, {1000, 400}, {-300, -100}, {-300, 0}},
        {ScrollDirection::horizontal, {1000, 400}, {-900, 0}, {-520, 0}},
    };
    int id = 1;
    for (const Case& c : cases) {
        build(c.direction, c.inner);
        const Vec2 from{30, 480};  // on the window, off both buttons
        drag(from, from + c.by, id++);
        EXPECT_LT(settle(), 600) << "never came to rest";
        EXPECT_EQ(view->content_offset(), c.offset) << "drag by " << c.by.x << ", " << c.by.y;
    }
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsAndNeverClicksIt) {
    const Vec2 start = centre(*low);
    drag(start, start + Vec2{0, -150}, 1);
    EXPECT_EQ(view->content_offset(), (Vec2{0, -150})) << "the button handed the drag over";
    EXPECT_EQ(low_clicks, 0);

    // Away and back to where it began, released on the button: still a drag.
    const Vec2 now = centre(*low);
    touch(TouchPhase::began, now, 2);
    touch(TouchPhase::moved, now + Vec2{0, 40}, 2);
    touch(TouchPhase::moved, now, 2);
    touch(TouchPhase::ended, now, 2);
    t.step();
    EXPECT_EQ(low_clicks, 0);
    EXPECT_FALSE(low->pressed());

    // A wobble within the slop is still a tap.
    const Vec2 here = centre(*low);
    touch(TouchPhase::began, here, 3);
    touch(TouchPhase::moved, here + Vec2{0, Button::drag_slop - 2}, 3);
    touch(TouchPhase::ended, here + Vec2{0, Button::drag_slop - 2}, 3);
    t.step();
    EXPECT_EQ(low_clicks, 1);
}

TEST_F(ScrollViewTest, APlainTapClicksOnlyWhatTheWindowShows) {
    tap(centre(*low), 1);
    EXPECT_EQ(low_clicks, 1);
    tap(centre(*high), 2);  // drawn above the window: not touchable there
    EXPECT_EQ(high_clicks, 0);

    drag({30, 480}, {30, -170}, 3);  // brings the high button into the window
    EXPECT_EQ(view->content_offset(), (Vec2{0, -650}));
    tap(centre(*high), 4);
    EXPECT_EQ(high_clicks, 1);
    EXPECT_EQ(low_clicks, 1);
}

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAndGivesWayLessAndLessPastAnEnd) {
    touch(TouchPhase::began, {30, 300}, 1);
    t.step();
    float last_beyond = 0;
    for (float y : {250.0f, 150.0f, 0.0f, -100.0f}) {  // 50 up to 400 units down
        touch(TouchPhase::moved, {30, y}, 1);
        t.step();
        EXPECT_EQ(view->content_offset().y, y - 300) << "under the finger, at " << y;
    }
    for (float y : {400.0f, 500.0f, 700.0f, 1100.0f}) {  // 100 to 800 past the start
        touch(TouchPhase::moved, {30, y}, 1);
        t.step();
        const float beyond = view->content_offset().y, finger = y - 300;
        EXPECT_GT(beyond, last_beyond) << "still follows, at " << y;
        EXPECT_LT(beyond, finger * 0.9f) << "with resistance, at " << y;
        last_beyond = beyond;
    }
    EXPECT_LT(last_beyond, 400) << "never half a window past the end";
    for (int i = 0; i < 10; ++i)
        t.step();
    EXPECT_GT(view->content_offset().y, 0) << "held there while the finger stays";
    touch(TouchPhase::ended, {30, 1100}, 1);
    t.step();
    settle();
    EXPECT_EQ(view->content_offset().y, 0) << "springs back to the start when let go";
}

// A flick glides on, slows down and comes to rest where its speed carries it; one toward
// an end runs past it and springs back to rest exactly there.
TEST_F(ScrollViewTest, AFlickGlidesOnAndSpringsBackFromTheEnd) {
    flick({30, 480}, {30, 420}, 1);  // 60 units in 4 frames' time: about 900 a second
    const float v0 = view->velocity().y, x0 = view->content_offset().y;
    EXPECT_LT(v0, -700);
    EXPECT_GT(v0, -1100);
    float speed = -v0;
    int frames = 0;
    while (!view->at_rest() && frames++ < 600) {
        t.step();
        EXPECT_LE(-view->velocity().y, speed) << "slows down, frame " << frames;
        speed = -view->velocity().y;
    }
    const float glide_time = -1 / std::log(ScrollView::glide_decay_per_second);
    EXPECT_NEAR(view->content_offset().y, x0 + v0 * glide_time, 3);
    EXPECT_GT(frames, 60) << "a glide, not a jump";

    view->set_content_offset({0, -700});
    flick({30, 300}, {30, 200}, 2);  // toward the far end, 100 units away
    float furthest = 0;
    while (!view->at_rest() && frames++ < 1200) {
        t.step();
        furthest = std::min(furthest, view->content_offset().y);
    }
    EXPECT_LT(furthest, -800) << "runs past the end";
    EXPECT_GT(furthest, -1000) << "but not far";
    EXPECT_EQ(view->content_offset().y, -800) << "and rests exactly on it";
}

TEST_F(ScrollViewTest, ATouchStopsAGlideAndClicksNothing) {
    view->set_content_offset({0, -300});
    flick({30, 200}, {30, 330}, 1);
    ASSERT_GT(view->velocity().y, 500);
    t.step(3);
    const Vec2 on_low = centre(*low);
    touch(TouchPhase::began, on_low, 2);
    t.step();
    const float caught = view->content_offset().y;
    EXPECT_EQ(view->velocity().y, 0);
    touch(TouchPhase::ended, on_low, 2);
    t.step();
    settle();
    EXPECT_EQ(view->content_offset().y, caught) << "the list stays where the touch stopped it";
    EXPECT_EQ(low_clicks, 0) << "stopping the list is not a click";
    tap(centre(*low), 3);
    EXPECT_EQ(low_clicks, 1) << "on a list at rest a tap clicks";
}

// The mouse reuses one touch id for every press: a drag handed over by a button must not
// restart from where an earlier drag with that id began.
TEST_F(ScrollViewTest, DragsHandedOverWithTheSameTouchIdAddUp) {
    drag(centre(*low), centre(*low) + Vec2{0, -100}, 7);
    drag(centre(*low), centre(*low) + Vec2{0, -50}, 7);
    EXPECT_EQ(view->content_offset(), (Vec2{0, -150}));
    drag({30, 480}, {30, 460}, 7);
    drag(centre(*low), centre(*low) + Vec2{0, -30}, 7);
    EXPECT_EQ(view->content_offset(), (Vec2{0, -200}));
    EXPECT_EQ(low_clicks, 0);
}

TEST_F(ScrollViewTest, WheelMovesByItsStepInsideTheWindowOnly) {
    const auto wheel = [&](Vec2 at, float amount) {
        t->queue_input(ScrollEvent{at, amount});
        t.step();
    };
    wheel({240, 300}, 2);  // away from the player: what lies above comes down
    EXPECT_EQ(view->content_offset(), (Vec2{0, -2 * ScrollView::wheel_step}));
    wheel({240, 300}, -1);
    EXPECT_EQ(view->content_offset(), (Vec2{0, -ScrollView::wheel_step}));
    wheel({240, 700}, 3);  // above the window
    EXPECT_EQ(view->content_offset(), (Vec2{0, -ScrollView::wheel_step}));
    wheel({240, 300}, 100);
    EXPECT_EQ(view->content_offset(), (Vec2{0, -800})) << "stops at the end";
    wheel({240, 300}, -100);
    EXPECT_EQ(view->content_offset(), (Vec2{0, 0})) << "and at the start";
}

}  // namespace
