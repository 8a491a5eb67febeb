#include "app/config_folder.h"

#include <cstdlib>

namespace orbelune {

std::filesystem::path config_folder() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as for the data folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "orbelune";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "orbelune";
    return {};
}

}  // namespace orbelune
