/*
 * Turns SDL key and game controller events into calls on FocusControl, and tells the caller
 * through the return value whether the event is used up. Arrow keys move the focus once per key
 * event and lean on the system's repeat, while the pad's directions and left stick go through hold
 * and release, so FocusControl repeats them itself. Pointer events only hide the focus and are
 * passed on. Controllers are opened as SDL reports them and stay in controllers_ until they are
 * unplugged or this object goes.
 */
#include "engine/platform/sdl_focus_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/focus_control.h"

namespace engine {

namespace {

// By where the keys sit, so W A S D are the same four keys on any keyboard layout.
std::optional<FocusMove> key_move(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return FocusMove::up;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return FocusMove::down;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return FocusMove::left;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return FocusMove::right;
        default:
            return std::nullopt;
    }
}

// Matched by what the key types, not by where it sits as in key_move.
bool is_press_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE;
}

std::optional<FocusMove> pad_move(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return FocusMove::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return FocusMove::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return FocusMove::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return FocusMove::right;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlFocusInput::SdlFocusInput() {
    // A failure here is not fatal: the keyboard still works, and the destructor then leaves the
    // subsystem alone.
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlFocusInput::~SdlFocusInput() {
    // Controllers are closed while the subsystem that owns them is still running.
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlFocusInput::handle(const SDL_Event& e, FocusControl& focus, Engine& engine) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handle_key(e, focus);
        case SDL_MOUSEMOTION:
            // A motion event that reports no movement must not hide the focus from someone playing
            // by keyboard.
            if (e.motion.xrel != 0 || e.motion.yrel != 0)
                focus.pointer_used();
            // Returning false lets the same event go on to the ordinary pointer input.
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
            focus.pointer_used();
            return false;
        default:
            return handle_controller(e, focus, engine);
    }
}

bool SdlFocusInput::handle_key(const SDL_Event& e, FocusControl& focus) {
    // Ctrl, Alt and the system key make shortcuts of these keys: they are not for the game.
    if (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))
        return false;
    const bool down = e.type == SDL_KEYDOWN;
    if (const auto move = key_move(e.key.keysym.scancode)) {
        if (down)
            focus.move(*move);  // held keys repeat at the system's rate
        // The key's release is used up too, though it does nothing, so the game sees neither half.
        return true;
    }
    if (!is_press_key(e.key.keysym.sym))
        return false;
    // Repeats of a held key start no second press, but they still count as handled.
    if (down && !e.key.repeat)
        focus.press();
    else if (!down)
        focus.release_press();
    return true;
}

bool SdlFocusInput::handle_controller(const SDL_Event& e, FocusControl& focus, Engine& engine) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, the form SDL_GameControllerOpen takes.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here `which` is the instance id, not the device index.
            auto gone = std::find_if(controllers_.begin(), controllers_.end(), [&](auto* c) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
            });
            if (gone != controllers_.end()) {
                SDL_GameControllerClose(*gone);
                controllers_.erase(gone);
                // Its A or a direction may have been down: they will never come up.
                focus.let_go();
                // Without this, the next lean in the remembered direction would look like no
                // change and be ignored.
                stick_x_.reset(), stick_y_.reset();
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const Uint8 button = e.cbutton.button;
            if (const auto move = pad_move(button)) {
                down ? focus.hold(*move) : focus.release(*move);
            } else if (button == SDL_CONTROLLER_BUTTON_A) {
                down ? focus.press() : focus.release_press();
            } else if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK) {
                // Goes straight to the engine as the back key, with press and release passed on
                // separately, whether or not the focus is shown.
                engine.queue_input(KeyEvent{key::back, down});
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick(stick_x_, e.caxis.value, FocusMove::left, FocusMove::right, focus);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // negative is up
                stick(stick_y_, e.caxis.value, FocusMove::up, FocusMove::down, focus);
            return true;
        default:
            return false;
    }
}

// A stick leaning past `stick_on` holds its direction until it comes back inside `stick_off`,
// so a stick resting near the line does not flicker.
void SdlFocusInput::stick(std::optional<FocusMove>& held, int value, FocusMove negative,
                          FocusMove positive, FocusControl& focus) {
    // Starting from the held direction means a value between the two thresholds changes nothing: a
    // leaning stick keeps its hold, and a resting one does not start one.
    std::optional<FocusMove> now = held;
    if (value <= -stick_on)
        now = negative;
    else if (value >= stick_on)
        now = positive;
    else if (value > -stick_off && value < stick_off)
        now.reset();
    // A stick sends many events while it leans; without this check each would call hold again and
    // move the focus once more.
    if (now == held)
        return;
    // A swing from left to right in a single event releases left before it holds right.
    if (held)
        focus.release(*held);
    held = now;
    if (held)
        focus.hold(*held);
}

}  // namespace engine
