// The folder of the desktop game's settings: $XDG_CONFIG_HOME/orbelune, else
// ~/.config/orbelune. It holds host.conf (the addresses the buttons open) and window.conf.
#pragma once

#include <filesystem>

namespace orbelune {

// Empty when neither variable is set (nothing is read or written then).
std::filesystem::path config_folder();

}  // namespace orbelune
