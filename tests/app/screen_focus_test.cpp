// Keyboard focus on the game's own screens: what it can land on, in which order, where it
// first shows, and that a press reaches the game as a tap would. The focus is driven as the
// desktop loop drives it: a move or press, then a frame, then update().
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/board_stage.h"
#include "engine/core/label.h"
#include "engine/core/scroll_view.h"
#include "engine/platform/focus_control.h"
#include "progress/progress_record.h"

namespace {

using engine::FocusMove;
using testing_support::BoardStage;
using testing_support::no_groups;
using testing_support::put;

engine::Vec2 centre(const engine::Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

struct ScreenFocus : ::testing::Test {
    BoardStage s;
    engine::HeadlessStage& stage = *s.stage;
    engine::FocusControl focus{stage.engine()};

    void frame(int frames = 1) {
        stage.step(frames);
        focus.update();
    }
    void move(FocusMove m, int times = 1) {
        for (int i = 0; i < times; ++i)
            focus.move(m);
        frame();
    }
    void press() {
        focus.press();
        focus.release_press();
        frame();
    }
    void settle_transition() {
        for (int i = 0; i < 120 && stage.engine().in_transition(); ++i)
            frame();
        frame();
    }
    // The node that owns a focus target (a button; the board's layer for a cell).
    engine::Node* owner_of(const engine::FocusTarget& target) {
        for (const auto& [owner, listener] :
             stage.engine().event_dispatcher().touch_listeners(stage.running_scene()))
            if (listener == target.owner)
                return owner;
        return nullptr;
    }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (const auto& target : focus.navigator().targets()) {
            engine::Node* owner = owner_of(target);
            names.push_back(owner ? owner->name() : "?");
        }
        return names;
    }
    std::string focused() {
        const engine::FocusTarget* at = focus.navigator().current();
        engine::Node* owner = at ? owner_of(*at) : nullptr;
        return owner ? owner->name() : "";
    }
    HelloWorld* level_select() {
        engine::Scene* scene = stage.running_scene();
        return scene && scene->child_count() > 0
                   ? dynamic_cast<HelloWorld*>(scene->children()[0].get())
                   : nullptr;
    }
    // The level (1..100) of the focused button on the level select; 0 for none.
    int focused_level() {
        HelloWorld* select = level_select();
        const engine::FocusTarget* at = focus.navigator().current();
        if (!select || !at)
            return 0;
        for (int i = 0; i < orbelune::level_count; ++i)
            if (select->level_buttons[size_t(i)] == owner_of(*at))
                return i + 1;
        return 0;
    }
};

TEST_F(ScreenFocus, MainMenuShowsPlayFirstAndReadsTopDown) {
    EXPECT_FALSE(focus.ring()) << "hidden until a key is used";
    move(FocusMove::up);
    EXPECT_EQ(focused(), "Button_13") << "the first arrow shows the play button";
    // The settings fan is folded under its button: only what a tap could reach counts.
    EXPECT_EQ(order(), (std::vector<std::string>{"privacy", "Button_13", "Button_14"}));
    move(FocusMove::down);
    EXPECT_EQ(focused(), "Button_14");
    move(FocusMove::up, 2);
    EXPECT_EQ(focused(), "privacy");

    // Pressing settings opens the fan: its buttons join the order once they are out.
    move(FocusMove::down, 2);
    ASSERT_EQ(focused(), "Button_14");
    press();
    frame(60);
    EXPECT_GT(order().size(), 3u) << "the fanned buttons are reachable";
    EXPECT_EQ(focused(), "Button_14") << "the focus stays where it was";

    // Play through the keyboard leads to the level select, where the focus shows at once.
    move(FocusMove::up, 4);
    while (focused() != "Button_13" && focus.navigator().current())
        move(FocusMove::right);
    ASSERT_EQ(focused(), "Button_13");
    press();
    settle_transition();
    ASSERT_NE(level_select(), nullptr) << "play pressed by key opened the level select";
    frame(2);
    ASSERT_TRUE(focus.ring()) << "keys in use: the new screen shows the focus without a key";
    EXPECT_EQ(focused_level(), HelloWorld::unlock_level + 1)
        << "on its main target, the highest unlocked level";
}

TEST_F(ScreenFocus, LevelSelectMovesOverUnlockedLevelsAndScrollsToThem) {
    HelloWorld::unlock_level = 12;  // levels 1 to 13 are open
    stage.engine().replace_scene(orbelune::make_level_select(stage.engine()));
    frame(2);
    move(FocusMove::down);
    EXPECT_EQ(focused_level(), 13) << "the first arrow shows the highest unlocked level";
    std::vector<int> levels;
    for (const auto& target : focus.navigator().targets())
        for (int i = 0; i < orbelune::level_count; ++i)
            if (level_select()->level_buttons[size_t(i)] == owner_of(target))
                levels.push_back(i + 1);
    EXPECT_EQ(levels.size(), 13u) << "exactly the unlocked levels, no locked one";
    for (int level : levels)
        EXPECT_LE(level, 13);

    // Down to the lowest row of the list: the view follows and keeps the focus in sight.
    auto* scroll = dynamic_cast<engine::ScrollView*>(stage.find("Scroll"));
    ASSERT_NE(scroll, nullptr);
    const float offset_before = scroll->content_offset().y;
    move(FocusMove::down, 8);
    const auto ring = focus.ring();
    ASSERT_TRUE(ring);
    EXPECT_NE(scroll->content_offset().y, offset_before) << "the list scrolled";
    EXPECT_GE(ring->area.origin.y, 0) << "the focused level is on screen";
    EXPECT_LE(ring->area.origin.y + ring->area.size.height, 800);

    const int chosen = focused_level();
    ASSERT_GE(chosen, 1);
    press();
    settle_transition();
    ASSERT_NE(s.scene(), nullptr) << "Enter opened level " << chosen;
}

TEST_F(ScreenFocus, StartPanelThenBoardCellsThenTheLevelEndPanel) {
    s.open_level(1);
    frame(20);
    move(FocusMove::left);
    ASSERT_EQ(order(), (std::vector<std::string>{"Button_1"})) << "the start panel's button";
    press();
    frame(120);

    // In play the focus is a cell of the board: the start button went, so it moved on to the
    // board's centre; it stops at the edges.
    const auto centre_ring = focus.ring();
    ASSERT_TRUE(centre_ring);
    EXPECT_EQ(orbelune::board::hit_cell(centre(centre_ring->area)), (orbelune::board::Cell{4, 4}));
    EXPECT_EQ(focus.navigator().targets().size(), 81u);
    move(FocusMove::right, 9);
    move(FocusMove::down, 2);
    EXPECT_EQ(orbelune::board::hit_cell(centre(focus.ring()->area)), (orbelune::board::Cell{2, 8}));

    // Enter pops the group under the focus, in the frame of the key, as a tap would.
    auto rows = no_groups();
    put(rows, 2, 8, '0');
    put(rows, 2, 7, '0');
    s.paint(rows);
    gameplay4* scene = s.scene();
    ASSERT_NE(scene, nullptr);
    scene->score = 100;
    gameplay4::moves = 1;  // the last move: the fail panel follows
    press();
    EXPECT_GT(scene->score, 100) << "the pair popped";
    s.wait_for_input();
    frame(40);
    ASSERT_NE(scene->fail_panel, nullptr);
    EXPECT_EQ(focused(), scene->settings().fail_button.button)
        << "the panel's button takes the focus from the covered board";
}

TEST_F(ScreenFocus, TheWinPanelReadsItsButtonsInOrderAndLeadsOn) {
    s.open_level(1);
    s.start();
    frame();
    auto rows = no_groups();
    put(rows, 4, 4, '0');
    put(rows, 4, 5, '0');
    s.paint(rows);
    gameplay4* scene = s.scene();
    ASSERT_NE(scene, nullptr);
    scene->score = 2980;  // the pair makes the target
    move(FocusMove::up);  // started by a tap: the first key shows the centre cell
    press();
    s.wait_for_input();
    frame(30);
    EXPECT_FALSE(focus.ring()) << "no ring during the celebration: no key does anything then";
    frame(60 * 4 + 10);  // the rest of the celebration, then the panel slides in
    ASSERT_NE(scene->win_panel, nullptr) << "the key's pop won the level";

    // The panel's buttons as a player reads them: top row first, left to right.
    std::vector<engine::Button*> buttons;
    std::vector<engine::Node*> todo = {scene->win_panel};
    while (!todo.empty()) {
        engine::Node* n = todo.back();
        todo.pop_back();
        if (auto* b = dynamic_cast<engine::Button*>(n))
            buttons.push_back(b);
        for (const auto& c : n->children())
            todo.push_back(c.get());
    }
    ASSERT_EQ(buttons.size(), 2u) << "replay and the level list";
    auto at = [](engine::Button* b) {
        const engine::Size size = b->content_size();
        return b->convert_to_world_space({size.width / 2, size.height / 2});
    };
    std::sort(buttons.begin(), buttons.end(), [&](engine::Button* a, engine::Button* b) {
        return std::abs(at(a).y - at(b).y) > 10 ? at(a).y > at(b).y : at(a).x < at(b).x;
    });
    EXPECT_EQ(order(), (std::vector<std::string>{buttons[0]->name(), buttons[1]->name()}))
        << "only the panel's buttons: the board beneath is covered";

    // The level list leads to the level select.
    while (focused() != "Button_2" && focus.navigator().current())
        move(FocusMove::right);
    ASSERT_EQ(focused(), "Button_2");
    press();
    settle_transition();
    EXPECT_NE(level_select(), nullptr) << "the level list button pressed by key";
}

}  // namespace
