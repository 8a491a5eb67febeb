#include <SDL.h>

#include "engine/platform/open_url.h"

namespace engine {

bool open_url(const std::string& url, std::string* error) {
    // SDL hands the address to the desktop's opener directly (no shell parses it).
    if (SDL_OpenURL(url.c_str()) == 0)
        return true;
    if (error)
        *error = SDL_GetError();
    return false;
}

}  // namespace engine
