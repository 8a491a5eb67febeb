// A host for tests and headless runs: it has any chosen set of methods and keeps every call.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace engine {

class TestHost : public HostBridge {
  public:
    // Starts with every method of the given class; remove_method() takes one away.
    explicit TestHost(std::string class_path, std::set<std::string> methods);

    bool get_static_method_info(MethodInfo& info, std::string_view class_path,
                                std::string_view method, std::string_view signature) override;
    void call_static_void_method(const MethodInfo& info) override;
    void release_class_ref(const MethodInfo& info) override;

    void remove_method(const std::string& method) { methods_.erase(method); }
    void add_method(const std::string& method) { methods_.insert(method); }
    const std::vector<std::string>& calls() const { return calls_; }
    int count(std::string_view method) const;
    int lookups() const { return lookups_; }
    int releases() const { return releases_; }
    void clear() { calls_.clear(); }

  private:
    std::string class_path_;
    std::set<std::string> methods_;
    std::vector<std::string> calls_;
    int lookups_ = 0;
    int releases_ = 0;
};

}  // namespace engine
