// Scene transitions: both scenes live while it runs; no input reaches either of them.
#pragma once

#include <memory>

namespace engine {

class Scene;

enum class TransitionKind {
    fade,                  // the old scene fades to black, the new one fades in from black
    fade_tiles_down_left,  // the old scene breaks into tiles that fade out toward the bottom-left
};

struct TransitionState {
    TransitionKind kind;
    float duration;
    double elapsed = 0;
    std::unique_ptr<Scene> from;
    // 0..1 through the transition.
    float progress() const {
        return duration > 0 ? float(elapsed < duration ? elapsed / duration : 1) : 1;
    }
};

}  // namespace engine
