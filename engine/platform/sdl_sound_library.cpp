#include "engine/platform/sdl_sound_library.h"

#if defined(ORBELUNE_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace engine {

#if defined(ORBELUNE_ALSA)
namespace {
void drop_alsa_error(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

void silence_sound_library_errors() {
#if defined(ORBELUNE_ALSA)
    // SDL opens the same libasound at run time, so the handler is the one it reports through.
    snd_lib_error_set_handler(&drop_alsa_error);
#endif
}

}  // namespace engine
