/*
 * Answers the game's calls to its host class on the desktop. A caller first looks a method up with
 * get_static_method_info, which fills a MethodInfo, then hands that to call_static_void_method,
 * which goes by the method's name. Page methods open the address that parse_host_settings read for
 * them; the others only write a debug line. The parser and the call share one list of page
 * methods, so an address is kept only for a name that can use it.
 */
#include "app/desktop_host.h"

#include <array>

#include "app/config_folder.h"
#include "app/host_calls.h"
#include "engine/core/log.h"

namespace orbelune {

namespace {

// The position in this list decides the handle, so reordering it changes the handles. A page
// method must be listed here as well, or its lookup fails.
constexpr std::array<std::string_view, 5> methods = {"fullPageAd", "hideAd", "rateMe", "str",
                                                     "privacyPolicy"};
constexpr std::array<std::string_view, 3> page_methods = {"rateMe", "str", "privacyPolicy"};

// Dropping a trailing '\r' lets files with Windows line ends parse. The result is a view into the
// caller's text, not a copy.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool is_page_method(std::string_view m) {
    for (auto p : page_methods)
        if (p == m)
            return true;
    return false;
}

// The scheme must be lower case. The cast matters where char is signed: bytes of non-ASCII letters
// would be negative and wrongly count as below ' '.
bool is_web_address(std::string_view url) {
    if (!(url.starts_with("https://") || url.starts_with("http://")))
        return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    return true;
}

}  // namespace

// A bad line costs only itself: it gets a warning, if the caller wants them, and the lines after
// it are still read.
std::map<std::string, std::string> parse_host_settings(std::string_view text,
                                                       std::vector<std::string>* warnings) {
    std::map<std::string, std::string> out;
    int line_number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(at, end - at));
        // On a last line without '\n', end is text.size(), so this steps past the end and the loop
        // stops.
        at = end + 1;
        // Counted before blank and comment lines are skipped, so warnings give the number an
        // editor shows.
        ++line_number;
        if (line.empty() || line.front() == '#')
            continue;
        auto warn = [&](std::string_view quoted, std::string_view why) {
            if (!warnings)
                return;
            std::string message = "line ";
            message.append(std::to_string(line_number)).append(": ");
            if (!quoted.empty())
                message.append("'").append(quoted).append("' ");
            warnings->push_back(message.append(why));
        };
        // Only the first '=' separates, so an address may contain more of them in its query.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            warn({}, "expected 'method = address'");
            continue;
        }
        const std::string_view method = trim(line.substr(0, eq));
        const std::string_view url = trim(line.substr(eq + 1));
        if (!is_page_method(method)) {
            warn(method, "opens no page (rateMe, str or privacyPolicy)");
            continue;
        }
        if (!is_web_address(url)) {
            warn(url, "is not an http or https address");
            continue;
        }
        // When a method is given twice, the later line wins.
        out[std::string(method)] = std::string(url);
    }
    return out;
}

DesktopHost::DesktopHost(std::map<std::string, std::string> addresses, OpenUrl open_url,
                         std::filesystem::path settings_file)
    : addresses_(std::move(addresses)),
      open_url_(std::move(open_url)),
      settings_file_(std::move(settings_file)) {}

bool DesktopHost::get_static_method_info(engine::MethodInfo& info, std::string_view class_path,
                                         std::string_view method, std::string_view signature) {
    // Class path and signature must match exactly. On failure `info` is left untouched.
    if (class_path != host_activity || signature != "()V")
        return false;
    for (size_t i = 0; i < methods.size(); ++i)
        if (methods[i] == method) {
            info.class_path = std::string(class_path);
            info.method = std::string(method);
            info.signature = std::string(signature);
            // Handles start at 1, so 0 never stands for a found method; "str", at index 3, gets 4.
            info.handle = int(i) + 1;
            return true;
        }
    return false;
}

void DesktopHost::call_static_void_method(const engine::MethodInfo& info) {
    if (!is_page_method(info.method)) {
        // Advertisements: the desktop build shows none.
        if (log_)
            log_->debug("host: %s (no advertisement on the desktop)", info.method.c_str());
        return;
    }
    const auto it = addresses_.find(info.method);
    if (it == addresses_.end()) {
        // A button that does nothing would look broken: say once why, and where to fix it.
        if (log_ && told_unset_.insert(info.method).second)
            log_->warning("host: %s opens nothing: no address for it in %s (%s = https://...)",
                          info.method.c_str(),
                          settings_file_.empty() ? "host.conf" : settings_file_.c_str(),
                          info.method.c_str());
        return;
    }
    // Calling an empty std::function would throw.
    if (!open_url_)
        return;
    std::string error;
    // The opener stands left of the &&, so the page is opened even without a log; only the message
    // depends on log_.
    if (!open_url_(it->second, &error) && log_)
        log_->warning("host: cannot open %s: %s", it->second.c_str(), error.c_str());
}

std::filesystem::path DesktopHost::default_settings_file() {
    const std::filesystem::path folder = config_folder();
    // An empty folder is passed on as empty; appending to it would give "host.conf" in the current
    // directory.
    return folder.empty() ? folder : folder / "host.conf";
}

}  // namespace orbelune
