// The bridge to the host activity: look up a static method by class path, name and
// signature, call it only when the lookup succeeded, then release the class reference.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct MethodInfo {
    std::string class_path;
    std::string method;
    std::string signature;
    int handle = 0;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;
    virtual bool get_static_method_info(MethodInfo& info, std::string_view class_path,
                                        std::string_view method, std::string_view signature) = 0;
    virtual void call_static_void_method(const MethodInfo& info) = 0;
    virtual void release_class_ref(const MethodInfo& info) = 0;
};

// The three steps every caller makes; returns whether the lookup succeeded.
bool call_host_method(HostBridge& host, std::string_view class_path, std::string_view method,
                      std::string_view signature = "()V");

}  // namespace engine
