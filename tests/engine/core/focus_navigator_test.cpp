#include "engine/core/focus_navigator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A screen like a menu: one small button at the top right, three across the middle (the
// middle one is the main one), one at the bottom. Each target's owner is its name.
struct Screen {
    std::map<std::string, std::string> names;  // owner storage
    std::vector<FocusTarget> targets;

    void add(const std::string& name, float cx, float cy, float w, float h, bool main = false) {
        const std::string& key = names.emplace(name, name).first->second;
        const Rect area{{cx - w / 2, cy - h / 2}, {w, h}};
        targets.push_back({&key, 0, area, main, area});
    }
    std::string name_of(const FocusTarget* t) const {
        return t ? *static_cast<const std::string*>(t->owner) : "-";
    }
};

Screen menu() {
    Screen s;
    s.add("S", 240, 100, 90, 90);
    s.add("C", 380, 400, 100, 60);
    s.add("B", 240, 400, 100, 60, true);
    s.add("A", 100, 410, 100, 80);  // a little higher, still in the middle row
    s.add("P", 420, 700, 50, 50);
    return s;
}

FocusMove move_of(char c) {
    switch (c) {
        case 'U':
            return FocusMove::up;
        case 'D':
            return FocusMove::down;
        case 'L':
            return FocusMove::left;
        default:
            return FocusMove::right;
    }
}

TEST(FocusNavigator, ButtonsAreReadInRowsAndArrowsMoveBetweenThem) {
    const struct {
        const char* moves;
        const char* focused;
    } cases[] = {
        {"", "-"},      // hidden until the first move
        {"R", "B"},     // the first move only shows it, on the main target
        {"RR", "C"},    // then left and right step through the row
        {"RL", "A"},    //
        {"RU", "P"},    // up: the row above, whatever its x
        {"RD", "S"},    // down: the row below
        {"RLL", "P"},   // left of a row's first runs on to the end of the row above
        {"RRR", "S"},   // right of a row's last runs on to the start of the row below
        {"RUU", "P"},   // nothing above the top row: it stays
        {"RDD", "S"},   //
        {"RUL", "P"},   // nothing before the first target
        {"RDR", "S"},   // nothing after the last
        {"RUDD", "S"},  // from P down to the middle row's nearest (C), then down again
        {"RUD", "C"},   //
        {"RDUL", "A"},  // from S up lands on the nearest across: B
    };
    for (const auto& c : cases) {
        const Screen s = menu();
        FocusNavigator nav;
        nav.set_targets(s.targets, true);
        for (const char* m = c.moves; *m; ++m)
            nav.move(move_of(*m));
        EXPECT_EQ(s.name_of(nav.current()), c.focused) << "moves " << c.moves;
    }
    FocusNavigator nav;
    const Screen s = menu();
    nav.set_targets(s.targets, true);
    std::string order;
    for (const FocusTarget& t : nav.targets())
        order += s.name_of(&t);
    EXPECT_EQ(order, "PABCS") << "reading order: rows from the top, each from the left";
}

TEST(FocusNavigator, AGridStopsAtItsEdgesAndTheLeftOfTwoAsNearWins) {
    Screen s;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            s.add(std::string(1, char('a' + row * 3 + col)), 50.0f * col, 50.0f * row, 50, 50,
                  row == 1 && col == 1);
    const struct {
        const char* moves;
        const char* focused;
    } cases[] = {{"U", "e"},  {"UR", "f"},  {"URR", "f"}, {"UL", "d"},  {"ULL", "d"},
                 {"UU", "h"}, {"UUU", "h"}, {"UD", "b"},  {"UDD", "b"}, {"UULD", "d"}};
    for (const auto& c : cases) {
        FocusNavigator nav;
        nav.set_targets(s.targets, false);
        for (const char* m = c.moves; *m; ++m)
            nav.move(move_of(*m));
        EXPECT_EQ(s.name_of(nav.current()), c.focused) << "moves " << c.moves;
    }
    Screen two;
    two.add("left", 100, 100, 40, 40);
    two.add("right", 200, 100, 40, 40);
    two.add("top", 150, 300, 40, 40, true);
    FocusNavigator nav;
    nav.set_targets(two.targets, true);
    nav.move(FocusMove::down);
    nav.move(FocusMove::down);
    EXPECT_EQ(two.name_of(nav.current()), "left");
}

TEST(FocusNavigator, TheFocusFollowsItsTargetAndFallsBackToTheMainOne) {
    Screen s = menu();
    FocusNavigator nav;
    nav.set_targets(s.targets, true);
    nav.move(FocusMove::right);
    nav.move(FocusMove::right);
    ASSERT_EQ(s.name_of(nav.current()), "C");

    // C moves (a button sliding along): the focus stays on it.
    for (FocusTarget& t : s.targets)
        if (s.name_of(&t) == "C")
            t.area.origin.y -= 250;
    nav.set_targets(s.targets, true);
    EXPECT_EQ(s.name_of(nav.current()), "C");
    EXPECT_FLOAT_EQ(nav.current()->area.origin.y, 120);

    // C goes: back to the main target, still shown.
    std::erase_if(s.targets, [&](const FocusTarget& t) { return s.name_of(&t) == "C"; });
    nav.set_targets(s.targets, true);
    EXPECT_EQ(s.name_of(nav.current()), "B");

    // Nothing to focus for a while (a panel slides in): hidden from view, shown again after.
    nav.set_targets({}, true);
    EXPECT_EQ(nav.current(), nullptr);
    EXPECT_TRUE(nav.shown());
    nav.set_targets(s.targets, true);
    EXPECT_EQ(s.name_of(nav.current()), "B");

    // Hidden (the mouse was used): targets come and go without showing it.
    nav.move(FocusMove::left);
    ASSERT_EQ(s.name_of(nav.current()), "A");
    nav.hide();
    nav.set_targets(s.targets, true);
    EXPECT_EQ(nav.current(), nullptr);
    nav.show();
    EXPECT_EQ(s.name_of(nav.current()), "B") << "it shows again on the main target";

    nav.forget();
    nav.set_targets(s.targets, true);
    nav.move(FocusMove::left);
    EXPECT_EQ(s.name_of(nav.current()), "B") << "a new screen starts on its main target";
}

TEST(FocusNavigator, WithoutAMainTargetTheFirstInReadingOrderIsIt) {
    Screen s;
    s.add("low", 100, 100, 40, 40);
    s.add("high", 300, 500, 40, 40);
    FocusNavigator nav;
    nav.set_targets(s.targets, true);
    nav.move(FocusMove::down);
    EXPECT_EQ(s.name_of(nav.current()), "high");
    FocusNavigator empty;
    empty.set_targets({}, true);
    empty.move(FocusMove::up);
    EXPECT_EQ(empty.current(), nullptr);
}

}  // namespace
