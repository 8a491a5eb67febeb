// Calls to the host activity. Each looks the static method up first and is skipped, silently,
// when the lookup fails.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace orbelune {

inline constexpr std::string_view host_activity = "com/quenfold/orbelune/AppActivity";

// Returns whether the lookup succeeded (and so the method was called).
bool call_host(engine::Engine& engine, std::string_view method);

}  // namespace orbelune
