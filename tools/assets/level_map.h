// The level select map: eight pages stacked upward in the scroll view, each holding its
// level buttons on a winding path (rows from the bottom, direction alternating).
#pragma once

#include <string>
#include <vector>

namespace assets {

struct LevelButton {
    const char* name;  // button node name in the layout (these names are the binding)
    int level;         // level number shown on screen, 1..100
};

struct LevelPage {
    const char* name;  // page picture node
    std::vector<LevelButton> buttons;
};

const std::vector<LevelPage>& level_pages();

struct Slot {
    double x, y;  // centre in page coordinates (480 x 800, y up)
};
// Where the i-th of `count` buttons of a page sits.
std::vector<Slot> level_slots(int count);

inline constexpr double page_height = 800;

}  // namespace assets
