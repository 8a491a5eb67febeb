// Music and effects through SDL_mixer. The device is opened on first use, so start-up never
// waits for it; with no device the game runs silent and says so once on standard error.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"

namespace engine {

class FileSystem;

class SdlAudio : public Audio {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Where sound files are found; the engine's file system, once the engine exists.
    void set_files(const FileSystem* files) { files_ = files; }
    // Opens the device now if it is not open yet (the loop calls this after the first frame).
    void open_device();
    bool silent() const { return silent_; }

    void play_background_music(std::string_view file, bool loop) override;
    void pause_background_music() override;
    void resume_background_music() override;
    void stop_background_music() override;
    int play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) override;

  private:
    bool ready();
    std::string path_of(std::string_view file) const;

    struct Sounds;
    const FileSystem* files_ = nullptr;
    bool tried_ = false;
    bool silent_ = false;
    bool paused_ = false;
    std::unique_ptr<Sounds> sounds_;
};

}  // namespace engine
