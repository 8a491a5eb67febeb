// Keyboard and gamepad play for any backend. The backend turns its keys and pad into moves
// and presses here and draws ring() above the scene; a press becomes a touch queued on the
// engine at the focused centre, the same input a click gives, so the game never hears of
// keys. Targets are found afresh from the running scene (focus_targets.h). The focus shows
// from the first key or pad press until the mouse is used: each new screen then shows it on
// its main target at once. It is not drawn while the game takes no input.
#pragma once

#include <optional>

#include "engine/core/focus_navigator.h"
#include "engine/core/focus_targets.h"

namespace engine {

class Engine;
class Scene;

class FocusControl {
  public:
    explicit FocusControl(Engine& engine) : engine_(engine) {}

    void move(FocusMove move);
    // A pad's direction: moves now, and again while it is held (see tick).
    void hold(FocusMove move);
    void release(FocusMove move);
    void tick(double seconds);
    // Enter, Space or the pad's A went down / came up: a touch begins and ends at the focused
    // centre. While the focus is hidden (the mouse was used) a press only shows it.
    void press();
    void release_press();
    // The mouse or a finger was used: the focus hides, and a press in progress is cancelled.
    void pointer_used();
    // A press in progress ends without a click, and a held direction stops: their key or
    // pad button may never come up (the window lost the keyboard, the pad was unplugged).
    void let_go();
    // Once a frame, after the engine's step and before drawing.
    void update();

    struct Ring {
        Rect area;  // design space
        float corner_radius;
    };
    // Where to draw the ring: round what the focus is on, inside the screen by `band` (how
    // far the ring's lines reach outside its area); nothing while hidden or while the game
    // takes no input.
    std::optional<Ring> ring(float band = 0) const;
    const FocusNavigator& navigator() const { return nav_; }

    static constexpr double repeat_delay = 0.4;
    static constexpr double repeat_interval = 0.12;

  private:
    void refresh();
    void reveal();
    void keys_used();

    Engine& engine_;
    FocusNavigator nav_;
    FoundTargets found_;
    const Scene* scene_ = nullptr;
    std::optional<int> touch_;
    Vec2 touch_at_;
    int next_touch_id_ = -1;  // below the ids of real touches, which count up from 1
    std::optional<FocusMove> held_;
    double held_for_ = 0, next_repeat_ = 0;
    bool keys_in_use_ = false;  // a key or the pad since the mouse was last used
};

}  // namespace engine
