/*
 * Makes a host call in three steps; a failed lookup returns false before anything is called or
 * released.
 */
#include "engine/platform/host_bridge.h"

namespace engine {

bool call_host_method(HostBridge& host, std::string_view class_path, std::string_view method,
                      std::string_view signature) {
    MethodInfo info;
    if (!host.get_static_method_info(info, class_path, method, signature))
        return false;
    host.call_static_void_method(info);
    host.release_class_ref(info);
    return true;
}

}  // namespace engine
