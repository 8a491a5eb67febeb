// An audio backend that plays nothing and keeps every call, for tests and headless tools.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

struct AudioCall {
    enum class Kind { play_music, pause_music, resume_music, stop_music, effect };
    Kind kind;
    std::string file;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
};

class RecordingAudio : public Audio {
  public:
    enum class MusicState { stopped, playing, paused };

    void play_background_music(std::string_view file, bool loop) override;
    void pause_background_music() override;
    void resume_background_music() override;
    void stop_background_music() override;
    int play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    MusicState music_state() const { return state_; }
    const std::string& music_file() const { return music_; }
    // How many times an effect was played since the last clear().
    int effect_count(std::string_view file) const;
    // Keeps no call list, only the music state: for long headless runs.
    void set_recording(bool on) { recording_ = on; }

  private:
    void record(AudioCall call);
    std::vector<AudioCall> calls_;
    MusicState state_ = MusicState::stopped;
    std::string music_;
    bool recording_ = true;
    int next_id_ = 1;
};

}  // namespace engine
