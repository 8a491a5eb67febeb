// What keyboard and gamepad focus can land on in the running scene, found without knowing the
// game: the enabled, visible buttons that a touch at their centre would reach (on screen, or
// anywhere in the content of their scrolling window), or, when no such button is drawn above
// it, the cells of the topmost touch listener that declares a focus grid. A scene says no more
// than that grid and its buttons' focus roles. Nothing during a transition: no input reaches
// either scene then.
#pragma once

#include <vector>

#include "engine/core/focus_navigator.h"

namespace engine {

class Engine;
class ScrollView;

struct FoundTargets {
    std::vector<FocusTarget> targets;
    std::vector<ScrollView*> scrolls;  // per target: the scrolling window it sits in, or null
    bool grid = false;
};

FoundTargets find_focus_targets(Engine& engine);

}  // namespace engine
