// The host bridge in the browser: the host classes are objects of the page (see the page's
// `host` in the runtime's options), looked up by class path and method name. A method the
// page's object lacks is a failed lookup, as on a phone.
#pragma once

#include "engine/platform/host_bridge.h"

namespace engine {

class WebHostBridge : public HostBridge {
  public:
    bool get_static_method_info(MethodInfo& info, std::string_view class_path,
                                std::string_view method, std::string_view signature) override;
    void call_static_void_method(const MethodInfo& info) override;
    void release_class_ref(const MethodInfo&) override {}
};

}  // namespace engine
