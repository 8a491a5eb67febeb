/*
 * Checks which places find_focus_targets() offers to the focus: buttons a touch could reach,
 * buttons inside scrolling content, or the cells of a touch listener's grid. Each test builds a
 * small node tree in a running scene, searches the engine and examines the targets, the scroll
 * views returned beside them and the grid flag. For checks by name, found_names() orders the
 * result with a FocusNavigator and traces each target back to its button.
 */
#include "engine/core/focus_targets.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/button.h"
#include "engine/core/scroll_view.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

struct FocusTargetsTest : ::testing::Test {
    TestEngine t;
    Scene* scene = t.run_scene();

    Button* button(Node& parent, const char* name, Vec2 at, int z = 0) {
        auto b = Button::create(*t, "");
        b->set_content_size({80, 40});
        b->set_position(at);
        b->set_name(name);
        // The parent owns the button from here on; the returned pointer only lets a test adjust it
        // further.
        return parent.add(std::move(b), z);
    }
    // The names of the buttons found, in reading order.
    std::string found_names() {
        FocusNavigator nav;
        const FoundTargets found = find_focus_targets(*t);
        // Sorting into rows is asked for only when the targets are buttons, not the cells of a
        // grid.
        nav.set_targets(found.targets, !found.grid);
        std::string out;
        // A target's owner is a touch listener, so the name comes from the node which the
        // dispatcher lists with that listener. A target whose listener is not registered under the
        // scene adds nothing.
        for (const FocusTarget& target : nav.targets())
            for (const auto& [owner, listener] : t->event_dispatcher().touch_listeners(scene))
                if (listener == target.owner)
                    out += (out.empty() ? "" : " ") + owner->name();
        return out;
    }
};

TEST_F(FocusTargetsTest, OnlyButtonsThatATouchAtTheirCentreWouldReachCount) {
    button(*scene, "plain", {100, 700});
    button(*scene, "disabled", {240, 700})->set_enabled(false);
    button(*scene, "locked", {380, 700})->set_focus_role(FocusRole::skip);
    Node* hidden = scene->add(Node::create(*t));
    hidden->set_visible(false);
    button(*hidden, "in_hidden", {100, 500});
    button(*scene, "transparent", {240, 500})->set_opacity(0);
    button(*scene, "below_screen", {240, -100});  // a panel not slid in yet
    button(*scene, "covered", {100, 300});
    // Shifted by only (10, 5) against a size of 80 x 40, so it hides the centre of "covered" while
    // its own centre stays free.
    button(*scene, "cover", {110, 305}, 1);  // drawn above, over the other's centre
    button(*scene, "beside", {300, 300});
    // Rows come from the top: "plain" at y 700, then the row near y 300 from the left, with
    // "cover" at x 110 before "beside" at x 300.
    EXPECT_EQ(found_names(), "plain cover beside");
}

TEST_F(FocusTargetsTest, AButtonAnywhereInAScrollingWindowsContentCounts) {
    auto view = ScrollView::create(*t);
    view->set_content_size({480, 400});
    view->set_inner_size({480, 1600});
    ScrollView* scroll = scene->add(std::move(view));
    button(*scroll->inner_container(), "seen", {240, 100});
    // Far beyond the 400 units the window shows, yet it counts, unlike a button off the screen
    // that no scrolling could bring in.
    button(*scroll->inner_container(), "far_up", {240, 1500});
    const FoundTargets found = find_focus_targets(*t);
    ASSERT_EQ(found.targets.size(), 2u);
    EXPECT_EQ(found.scrolls[0], scroll);
    EXPECT_EQ(found.scrolls[1], scroll);
    EXPECT_FALSE(found.grid);
}

TEST_F(FocusTargetsTest, AGridCountsUnlessAButtonIsDrawnAboveIt) {
    Node* board = scene->add(Node::create(*t));
    TouchListener cells;
    cells.on_began = [](const Touch&) { return true; };
    // An area of 300 x 200 at (100, 100) in 2 rows and 3 columns gives cells of 100 x 100. The
    // main cell is row 1, column 2, counted from zero, so its origin is (100 + 2 * 100, 100 + 1 *
    // 100) = (300, 200) and its index is 1 * 3 + 2 = 5.
    cells.focus_grid = FocusGrid{{{100, 100}, {300, 200}}, 2, 3, 1, 2, {}};
    t->event_dispatcher().add_touch_listener(board, std::move(cells));
    button(*scene, "below_the_board", {240, 700}, -1);

    FoundTargets found = find_focus_targets(*t);
    ASSERT_TRUE(found.grid);
    ASSERT_EQ(found.targets.size(), 6u) << "2 rows x 3 columns, and no button below the board";
    int mains = 0;
    for (const FocusTarget& cell : found.targets) {
        EXPECT_FLOAT_EQ(cell.area.size.width, 100);
        EXPECT_FLOAT_EQ(cell.area.size.height, 100);
        if (cell.main) {
            ++mains;
            EXPECT_EQ(cell.cell, 1 * 3 + 2);
            EXPECT_FLOAT_EQ(cell.area.origin.x, 300);
            EXPECT_FLOAT_EQ(cell.area.origin.y, 200);
        }
    }
    EXPECT_EQ(mains, 1);

    Node* panel = scene->add(Node::create(*t), 10);
    button(*panel, "replay", {240, 400});
    found = find_focus_targets(*t);
    EXPECT_FALSE(found.grid) << "a panel's button above the board takes the focus";
    // The button below the board stays out even now that the grid no longer counts.
    EXPECT_EQ(found_names(), "replay");
}

TEST_F(FocusTargetsTest, NothingDuringATransition) {
    auto next = Scene::create(*t);
    button(*next, "next", {240, 400});
    t->replace_scene(std::move(next), TransitionKind::fade, 0.5f);
    t.step();
    ASSERT_TRUE(t->in_transition());
    EXPECT_TRUE(find_focus_targets(*t).targets.empty());
    // Enough steps to outlast the half-second fade; only then is the new scene's button found.
    t.step(40);
    ASSERT_FALSE(t->in_transition());
    EXPECT_EQ(find_focus_targets(*t).targets.size(), 1u);
}

}  // namespace
