/*
 * Notes calls instead of making sound, so tests can look at what was asked for. Each playback
 * method passes an AudioCall through record(), while the music state and the effect ids live
 * outside that list and stay right when recording is off.
 */
#include "engine/audio/recording_audio.h"

#include <algorithm>

namespace engine {

void RecordingAudio::record(AudioCall call) {
    if (recording_)
        calls_.push_back(std::move(call));
}

void RecordingAudio::play_background_music(std::string_view file, bool loop) {
    music_ = std::string(file);
    state_ = MusicState::playing;
    record({AudioCall::Kind::play_music, music_, loop});
}

void RecordingAudio::pause_background_music() {
    // Only playing music can become paused, so a pause and resume after a stop leave the state
    // stopped.
    if (state_ == MusicState::playing)
        state_ = MusicState::paused;
    record({AudioCall::Kind::pause_music, {}});
}

void RecordingAudio::resume_background_music() {
    if (state_ == MusicState::paused)
        state_ = MusicState::playing;
    record({AudioCall::Kind::resume_music, {}});
}

void RecordingAudio::stop_background_music() {
    state_ = MusicState::stopped;
    record({AudioCall::Kind::stop_music, {}});
}

int RecordingAudio::play_effect(std::string_view file, bool loop, float pitch, float pan,
                                float gain) {
    record({AudioCall::Kind::effect, std::string(file), loop, pitch, pan, gain});
    // Ids count up from 1 even when recording is off, since 0 means that no effect plays.
    return next_id_++;
}

int RecordingAudio::effect_count(std::string_view file) const {
    return int(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
        return c.kind == AudioCall::Kind::effect && c.file == file;
    }));
}

}  // namespace engine
