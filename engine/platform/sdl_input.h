// SDL's mouse, finger, wheel and key events as the engine's input: the left mouse button and
// touch-screen fingers are one single touch (the first one down owns it until it is lifted),
// the wheel scrolls, and Escape, Backspace and the platform back button are the back key.
// Positions are taken inside the box the game is drawn in (the whole window, or a box of the
// game's shape in it).
#pragma once

#include <cstdint>

#include "engine/core/geometry.h"
#include "engine/platform/window_place.h"

union SDL_Event;
struct SDL_TouchFingerEvent;

namespace engine {

class Engine;

class SdlInput {
  public:
    // Queues what the event means for the game; false when it is not input.
    bool handle(const SDL_Event& event, Engine& engine);
    // Ends a touch in progress without a click (the app lost the focus).
    void cancel_touch(Engine& engine);
    bool touching() const { return source_ != Source::none; }
    // The game's box in window coordinates, and the window's size, as they are now.
    void set_box(PixelBox box, int window_width, int window_height) {
        box_ = box, window_width_ = window_width, window_height_ = window_height;
    }

  private:
    enum class Source { none, mouse, finger };
    void begin(Source source, int64_t finger, float x, float y, Engine& engine);
    void move(float x, float y, Engine& engine);
    void end(float x, float y, Engine& engine);
    Vec2 finger_point(const SDL_TouchFingerEvent& finger) const;
    // A point of the window, in the game's box.
    float box_x(float x) const { return x - float(box_.x); }
    float box_y(float y) const { return y - float(box_.y); }

    Source source_ = Source::none;
    int64_t finger_ = 0;
    int touch_id_ = 0;
    int next_id_ = 1;
    float last_x_ = 0, last_y_ = 0;
    PixelBox box_;
    int window_width_ = 0, window_height_ = 0;
};

}  // namespace engine
