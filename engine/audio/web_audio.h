// Music and effects through the browser's Web Audio, which also decodes the OGG files (off
// the main thread). Sound files are named as the game names them and found along the
// search paths by `resolve`; the page's runtime (web_runtime.js) does the playing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"

namespace engine {

class WebAudio : public Audio {
  public:
    // The asset path of a sound name, or "" when there is no such sound.
    using Resolve = std::function<std::string(std::string_view name)>;
    explicit WebAudio(Resolve resolve) : resolve_(std::move(resolve)) {}

    void play_background_music(std::string_view file, bool loop) override;
    void pause_background_music() override;
    void resume_background_music() override;
    void stop_background_music() override;
    int play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) override;

  private:
    Resolve resolve_;
};

}  // namespace engine
