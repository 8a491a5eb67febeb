// The audio interface the game talks to: looping background music and one-shot effects.
// Backends: SDL_mixer for the desktop, a recording one for tests and tools.
#pragma once

#include <string_view>

namespace engine {

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play_background_music(std::string_view file, bool loop) = 0;
    virtual void pause_background_music() = 0;
    virtual void resume_background_music() = 0;
    virtual void stop_background_music() = 0;
    // Pan: -1 left, 0 centre, 1 right. Returns an id for the playing effect (0 if none).
    virtual int play_effect(std::string_view file, bool loop, float pitch, float pan,
                            float gain) = 0;
};

}  // namespace engine
