// Opens an address (a web page) with the desktop's own handler, without a shell.
#pragma once

#include <string>

namespace engine {

// True when the desktop accepted the address. Defined by the platform backend.
bool open_url(const std::string& url, std::string* error);

}  // namespace engine
