// The sound library SDL plays through on Linux (ALSA) prints its own errors on standard error,
// eight lines on a machine without a sound card, before SDL falls back to another output or
// to none. The game says nothing of a missing sound card; a developer's run may still want
// to see them.
#pragma once

namespace engine {

// Drops ALSA's error lines for the rest of the process; does nothing without ALSA.
void silence_sound_library_errors();

}  // namespace engine
