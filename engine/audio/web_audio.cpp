/*
 * Forwards audio calls to the page's JavaScript functions. Names are first turned into asset paths
 * by resolve_, and one that gives an empty path does not reach the page; pause, resume and stop
 * pass straight through with no state kept here.
 */
#include "engine/audio/web_audio.h"

#include <cstdio>

// Defined by engine/platform/web_library.js.
extern "C" {
void orbelune_web_music_play(const char* path, int loop);
void orbelune_web_music_pause();
void orbelune_web_music_resume();
void orbelune_web_music_stop();
int orbelune_web_effect_play(const char* path, int loop, float pitch, float pan, float gain);
}

namespace engine {

void WebAudio::play_background_music(std::string_view file, bool loop) {
    const std::string path = resolve_(file);
    if (path.empty()) {
        std::fprintf(stderr, "orbelune: cannot play music %.*s: file not found\n", int(file.size()),
                     file.data());
        return;
    }
    // The pointer belongs to a local string, so the page must read the path before this call
    // returns.
    orbelune_web_music_play(path.c_str(), loop ? 1 : 0);
}

void WebAudio::pause_background_music() {
    orbelune_web_music_pause();
}

void WebAudio::resume_background_music() {
    orbelune_web_music_resume();
}

void WebAudio::stop_background_music() {
    orbelune_web_music_stop();
}

int WebAudio::play_effect(std::string_view file, bool loop, float pitch, float pan, float gain) {
    const std::string path = resolve_(file);
    // A missing effect gives id 0 without a message, while missing music is reported.
    if (path.empty())
        return 0;
    return orbelune_web_effect_play(path.c_str(), loop ? 1 : 0, pitch, pan, gain);
}

}  // namespace engine
