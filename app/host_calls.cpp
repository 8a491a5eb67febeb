/*
 * Fixes the class and the "()V" signature, so callers choose only a method name.
 */
#include "app/host_calls.h"

#include "engine/core/engine.h"
#include "engine/platform/host_bridge.h"

namespace orbelune {

bool call_host(engine::Engine& engine, std::string_view method) {
    return engine::call_host_method(engine.host(), host_activity, method, "()V");
}

}  // namespace orbelune
