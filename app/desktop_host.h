// The host activity on the desktop: the five static methods of the game's host class.
// "privacyPolicy", "rateMe" and "str" open the addresses of a settings file (one without an
// address says so once a run, naming the file); the two advertisement calls have nothing to
// show here and write one debug line each.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace engine {
class Log;
}

namespace orbelune {

// "method = address" lines; '#' starts a comment line. Only the three page methods take an
// address, and only http(s) ones: anything else is left out with a warning.
std::map<std::string, std::string> parse_host_settings(std::string_view text,
                                                       std::vector<std::string>* warnings);

class DesktopHost : public engine::HostBridge {
  public:
    using OpenUrl = std::function<bool(const std::string& url, std::string* error)>;

    // `settings_file` is where the addresses come from, named when one is missing.
    DesktopHost(std::map<std::string, std::string> addresses, OpenUrl open_url,
                std::filesystem::path settings_file = {});
    // Debug lines go here once the engine exists; before that they are dropped.
    void set_log(engine::Log* log) { log_ = log; }

    bool get_static_method_info(engine::MethodInfo& info, std::string_view class_path,
                                std::string_view method, std::string_view signature) override;
    void call_static_void_method(const engine::MethodInfo& info) override;
    void release_class_ref(const engine::MethodInfo&) override {}

    // $XDG_CONFIG_HOME/orbelune/host.conf, else ~/.config/orbelune/host.conf.
    static std::filesystem::path default_settings_file();

  private:
    std::map<std::string, std::string> addresses_;
    OpenUrl open_url_;
    std::filesystem::path settings_file_;
    std::set<std::string, std::less<>> told_unset_;
    engine::Log* log_ = nullptr;
};

}  // namespace orbelune
