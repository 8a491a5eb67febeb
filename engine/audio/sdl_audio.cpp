/*
 * Plays music and effects through SDL_mixer, opening the device on demand. Both play methods go
 * through ready(), which tries the device once and remembers the outcome; pause, resume and stop
 * act on the mixer only if that attempt succeeded. One music track is held at a time, while
 * effects are kept by name until the destructor frees them.
 */
#include "engine/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/io/file_system.h"

namespace engine {

struct SdlAudio::Sounds {
    // The transparent comparison lets find() take a string_view without building a string first.
    std::map<std::string, Mix_Chunk*, std::less<>> effects;  // null: could not be loaded
    std::string music_name;
    Mix_Music* music = nullptr;
};

SdlAudio::SdlAudio() : sounds_(std::make_unique<Sounds>()) {}

SdlAudio::~SdlAudio() {
    // If the device was not opened there is nothing loaded and no mixer to close.
    if (!tried_ || silent_)
        return;
    // Playback stops before the chunks and music it reads from are freed, and both go before the
    // mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (sounds_->music)
        Mix_FreeMusic(sounds_->music);
    for (auto& [name, chunk] : sounds_->effects)
        if (chunk)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::open_device() {
    (void)ready();
}

bool SdlAudio::ready() {
    if (tried_)
        return !silent_;
    // Set before the attempt, so a failure is final: later calls return at once and the message is
    // not repeated.
    tried_ = true;
    const char* why = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        why = SDL_GetError();
    else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        why = Mix_GetError();
    if (why) {
        silent_ = true;
        std::fprintf(stderr, "orbelune: no audio device (%s); running silent\n", why);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    return true;
}

std::string SdlAudio::path_of(std::string_view file) const {
    // With no file system set, the name itself serves as the path. An empty result means not
    // found, and the callers test for it.
    if (!files_)
        return std::string(file);
    const auto path = files_->full_path(file);
    return path ? path->string() : std::string();
}

void SdlAudio::play_background_music(std::string_view file, bool loop) {
    if (!ready())
        return;
    // The same track is restarted without loading it again. A track that failed leaves a null
    // pointer, so asking for it again retries the load.
    if (sounds_->music_name != file || !sounds_->music) {
        Mix_HaltMusic();
        if (sounds_->music)
            Mix_FreeMusic(sounds_->music);
        sounds_->music = nullptr;
        sounds_->music_name = std::string(file);
        const std::string path = path_of(file);
        // Music is streamed: opening it decodes nothing yet.
        sounds_->music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        if (!sounds_->music) {
            std::fprintf(stderr, "orbelune: cannot play music %.*s: %s\n", int(file.size()),
                         file.data(), path.empty() ? "file not found" : Mix_GetError());
            return;
        }
    }
    Mix_PlayMusic(sounds_->music, loop ? -1 : 1);
    paused_ = false;
}

void SdlAudio::pause_background_music() {
    paused_ = true;
    // Unlike ready(), this test does not open the device just to pause nothing.
    if (tried_ && !silent_)
        Mix_PauseMusic();
}

void SdlAudio::resume_background_music() {
    paused_ = false;
    if (tried_ && !silent_)
        Mix_ResumeMusic();
}

void SdlAudio::stop_background_music() {
    if (tried_ && !silent_)
        Mix_HaltMusic();
}

int SdlAudio::play_effect(std::string_view file, bool loop, float /*pitch*/, float pan,
                          float gain) {
    // SDL_mixer has no pitch control; the game only ever asks for 1.0.
    if (!ready())
        return 0;
    auto it = sounds_->effects.find(file);
    if (it == sounds_->effects.end()) {
        const std::string path = path_of(file);
        Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
        if (!chunk)
            std::fprintf(stderr, "orbelune: cannot play effect %.*s: %s\n", int(file.size()),
                         file.data(), path.empty() ? "file not found" : Mix_GetError());
        // Failures are stored as null too, so a missing effect is looked up and reported once.
        it = sounds_->effects.emplace(std::string(file), chunk).first;
    }
    if (!it->second)
        return 0;
    // For a channel the count is of extra repeats, so 0 plays once; for music above, 1 does.
    const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0)
        return 0;
    Mix_Volume(channel, int(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Balance: -1 is the left speaker only, 1 the right only, 0 both at full level.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: at 0.5 the left gets 128 and the right stays at
    // 255.
    const auto left = Uint8(std::lround(255 * std::min(1.0f, 1 - p)));
    const auto right = Uint8(std::lround(255 * std::min(1.0f, 1 + p)));
    Mix_SetPanning(channel, left, right);
    // Channels count from 0, which callers read as failure, so channel 0 becomes id 1.
    return channel + 1;
}

}  // namespace engine
