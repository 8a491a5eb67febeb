// SDL's mouse, finger, wheel and key events as the engine's input: the left mouse button and
// touch-screen fingers are one single touch (the first one down owns it until it is lifted),
// the wheel scrolls, and Escape, Backspace and the platform back button are the back key.
#pragma once

#include <cstdint>

union SDL_Event;

namespace engine {

class Engine;

class SdlInput {
  public:
    // Queues what the event means for the game; false when it is not input.
    bool handle(const SDL_Event& event, Engine& engine);
    // Ends a touch in progress without a click (the app lost the focus).
    void cancel_touch(Engine& engine);
    bool touching() const { return source_ != Source::none; }

  private:
    enum class Source { none, mouse, finger };
    void begin(Source source, int64_t finger, float x, float y, Engine& engine);
    void move(float x, float y, Engine& engine);
    void end(float x, float y, Engine& engine);

    Source source_ = Source::none;
    int64_t finger_ = 0;
    int touch_id_ = 0;
    int next_id_ = 1;
    float last_x_ = 0, last_y_ = 0;
};

}  // namespace engine
