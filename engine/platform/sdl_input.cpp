/*
 * Sorts SDL events in handle and queues what they mean on the engine. Mouse and finger share one
 * touch state: begin claims it, handle calls move and end only for events that match its owner,
 * and end or cancel_touch frees it. Points go from window to box to design coordinates, so set_box
 * must have been given the current sizes first.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include "engine/core/engine.h"

namespace engine {

namespace {

bool is_back_key(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

// Finger positions come 0..1 over the window.
Vec2 SdlInput::finger_point(const SDL_TouchFingerEvent& f) const {
    // Still in window coordinates: 0.25 across a window 480 wide gives 120, and box_x takes the
    // box's offset off later.
    return {f.x * float(window_width_), f.y * float(window_height_)};
}

bool SdlInput::handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A key's auto-repeat returns true with nothing queued, so holding Escape gives one
            // down and one up. The first press or the release of another key returns false.
            if (!is_back_key(e.key.keysym.sym) || e.key.repeat)
                return e.key.repeat != 0;
            engine.queue_input(KeyEvent{key::back, e.type == SDL_KEYDOWN});
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthesised mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            begin(Source::mouse, 0, float(e.button.x), float(e.button.y), engine);
            return true;
        case SDL_MOUSEMOTION:
            // Motion counts only while the mouse owns the touch; plain hovering returns false.
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::mouse)
                return false;
            move(float(e.motion.x), float(e.motion.y), engine);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                source_ != Source::mouse)
                return false;
            end(float(e.button.x), float(e.button.y), engine);
            return true;
        case SDL_FINGERDOWN: {
            const Vec2 p = finger_point(e.tfinger);
            // Returns true even when begin ignores the finger because another touch is in
            // progress.
            begin(Source::finger, int64_t(e.tfinger.fingerId), p.x, p.y, engine);
            return true;
        }
        case SDL_FINGERMOTION:
            if (source_ != Source::finger || int64_t(e.tfinger.fingerId) != finger_)
                return false;
            move(finger_point(e.tfinger).x, finger_point(e.tfinger).y, engine);
            return true;
        case SDL_FINGERUP:
            if (source_ != Source::finger || int64_t(e.tfinger.fingerId) != finger_)
                return false;
            end(finger_point(e.tfinger).x, finger_point(e.tfinger).y, engine);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return false;
            // The precise value keeps the fractions of smooth scrolling. A flipped wheel reports
            // the opposite sign, so -1.5 becomes 1.5 here.
            float amount = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                amount = -amount;
            // A purely sideways scroll has no vertical part and queues nothing.
            if (amount == 0)
                return false;
            const Vec2 at = engine.window_to_design(
                {box_x(float(e.wheel.mouseX)), box_y(float(e.wheel.mouseY))});
            engine.queue_input(ScrollEvent{at, amount});
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::begin(Source source, int64_t finger, float x, float y, Engine& engine) {
    // One touch at a time: a second finger (or the mouse while a finger is down) is ignored.
    if (source_ != Source::none)
        return;
    source_ = source;
    finger_ = finger;
    // A fresh id for each touch, counted from 1; its moved, ended or cancelled events carry the
    // same one.
    touch_id_ = next_id_++;
    // Kept in window coordinates, before the box is taken off, because cancel_touch has no event
    // to read a position from and converts this point with the box of that moment.
    last_x_ = x, last_y_ = y;
    engine.queue_input(
        TouchEvent{TouchPhase::began, engine.window_to_design({box_x(x), box_y(y)}), touch_id_});
}

void SdlInput::move(float x, float y, Engine& engine) {
    last_x_ = x, last_y_ = y;
    engine.queue_input(
        TouchEvent{TouchPhase::moved, engine.window_to_design({box_x(x), box_y(y)}), touch_id_});
}

void SdlInput::end(float x, float y, Engine& engine) {
    engine.queue_input(
        TouchEvent{TouchPhase::ended, engine.window_to_design({box_x(x), box_y(y)}), touch_id_});
    source_ = Source::none;
}

void SdlInput::cancel_touch(Engine& engine) {
    // With no touch in progress nothing is queued, so a second call in a row is harmless.
    if (source_ == Source::none)
        return;
    engine.queue_input(TouchEvent{TouchPhase::cancelled,
                                  engine.window_to_design({box_x(last_x_), box_y(last_y_)}),
                                  touch_id_});
    source_ = Source::none;
}

}  // namespace engine
