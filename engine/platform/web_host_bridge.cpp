/*
 * A lookup asks the page whether it has the method and, if so, fills a MethodInfo with copies of
 * the names; a later call hands those two names back to the page.
 */
#include "engine/platform/web_host_bridge.h"

#include <string>

// Defined by engine/platform/web_library.js.
extern "C" {
int orbelune_web_host_has(const char* class_path, const char* method);
void orbelune_web_host_call(const char* class_path, const char* method);
}

namespace engine {

bool WebHostBridge::get_static_method_info(MethodInfo& info, std::string_view class_path,
                                           std::string_view method, std::string_view signature) {
    // Page methods take nothing and give nothing back.
    if (signature != "()V")
        return false;
    // A string_view need not end in a null byte, and the page's functions take C strings.
    const std::string cls(class_path), name(method);
    if (!orbelune_web_host_has(cls.c_str(), name.c_str()))
        return false;
    info.class_path = cls;
    info.method = name;
    info.signature = std::string(signature);
    // The call below goes by the two names and does not read this.
    info.handle = 1;
    return true;
}

void WebHostBridge::call_static_void_method(const MethodInfo& info) {
    orbelune_web_host_call(info.class_path.c_str(), info.method.c_str());
}

}  // namespace engine
