// Input as small value types: a touch (one finger or the left mouse button) or a key.
#pragma once

#include <variant>

#include "engine/core/geometry.h"

namespace engine {

enum class TouchPhase { began, moved, ended, cancelled };

struct TouchEvent {
    TouchPhase phase;
    Vec2 location;  // design space
    int id = 0;
};

struct KeyEvent {
    int code;
    bool pressed;  // false: released
};

struct ScrollEvent {
    Vec2 location;  // design space, where the wheel turned
    float amount;   // positive: the wheel turned away from the player, to see what lies above
};

using InputEvent = std::variant<TouchEvent, KeyEvent, ScrollEvent>;

// The engine's key codes that the game and platforms use.
namespace key {
inline constexpr int back = 6;  // Escape, Backspace and the platform back button
inline constexpr int f11 = 100;
}  // namespace key

struct Touch {
    int id;
    Vec2 location;        // design space, now
    Vec2 start_location;  // design space, where the touch began
};

}  // namespace engine
