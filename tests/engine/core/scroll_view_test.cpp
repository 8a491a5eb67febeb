#include "engine/core/scroll_view.h"

#include <gtest/gtest.h>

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
    // Press, move in even steps (one frame each), release.
    void drag(Vec2 from, Vec2 to, int id, int steps = 6) {
        touch(TouchPhase::began, from, id);
        t.step();
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::moved, from + (to - from) * (float(i) / float(steps)), id);
            t.step();
        }
        touch(TouchPhase::ended, to, id);
        t.step();
    }
    void tap(Vec2 at, int id) {
        touch(TouchPhase::began, at, id);
        touch(TouchPhase::ended, at, id);
        t.step();
    }
};

TEST_F(ScrollViewTest, DragMovesTheContentAlongItsDirectionAndStopsAtTheEnds) {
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
