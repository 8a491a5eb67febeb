// SDL's keyboard and game controllers as focus moves (focus_control.h): the arrow keys and
// W A S D move, Enter and Space press; a controller's pad or left stick moves, A presses, and
// B or Back is the back key. Using the mouse or a finger hides the focus. Controllers are
// opened through SDL's game controller interface as they are plugged in.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/focus_navigator.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class Engine;
class FocusControl;

class SdlFocusInput {
  public:
    // Starts SDL's game controller subsystem; without it only the keyboard works.
    SdlFocusInput();
    ~SdlFocusInput();
    SdlFocusInput(const SdlFocusInput&) = delete;
    SdlFocusInput& operator=(const SdlFocusInput&) = delete;

    // True when the event was the focus's alone; mouse and finger events only hide the
    // focus and are left for the touch input.
    bool handle(const SDL_Event& event, FocusControl& focus, Engine& engine);
    size_t controllers() const { return controllers_.size(); }

    // How far (of 32767) the stick must lean to move, and come back to stop.
    static constexpr int stick_on = 16000;
    static constexpr int stick_off = 8000;

  private:
    bool handle_key(const SDL_Event& event, FocusControl& focus);
    bool handle_controller(const SDL_Event& event, FocusControl& focus, Engine& engine);
    void stick(std::optional<FocusMove>& held, int value, FocusMove negative, FocusMove positive,
               FocusControl& focus);

    bool subsystem_ = false;
    std::vector<SDL_GameController*> controllers_;
    std::optional<FocusMove> stick_x_, stick_y_;
};

}  // namespace engine
