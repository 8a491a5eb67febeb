/*
 * Answers method lookups from a set that can change between calls, and records calls, lookups and
 * releases for later inspection. Clearing the calls leaves both counters running.
 */
#include "engine/platform/test_host.h"

#include <algorithm>

namespace engine {

TestHost::TestHost(std::string class_path, std::set<std::string> methods)
    : class_path_(std::move(class_path)), methods_(std::move(methods)) {}

bool TestHost::get_static_method_info(MethodInfo& info, std::string_view class_path,
                                      std::string_view method, std::string_view signature) {
    ++lookups_;
    // Failed lookups are counted too, and leave info unchanged.
    if (class_path != class_path_ || signature != "()V" || !methods_.count(std::string(method)))
        return false;
    info = {std::string(class_path), std::string(method), std::string(signature), 1};
    return true;
}

void TestHost::call_static_void_method(const MethodInfo& info) {
    // Not checked against methods_, so a method removed after its lookup is still recorded.
    calls_.push_back(info.method);
}

void TestHost::release_class_ref(const MethodInfo&) {
    ++releases_;
}

int TestHost::count(std::string_view method) const {
    return int(std::count(calls_.begin(), calls_.end(), method));
}

}  // namespace engine
