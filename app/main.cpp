// The desktop game: reads the command line, finds the assets and the progress folder, and
// runs the app in an SDL2 window (or offscreen, for scripted screenshots).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "app/config_folder.h"
#include "app/desktop_host.h"
#include "app/script.h"
#include "app/startup_check.h"
#include "engine/core/engine.h"
#include "engine/io/data_folder_lock.h"
#include "engine/io/file_access.h"
#include "engine/io/key_value_store.h"
#include "engine/platform/open_url.h"
#include "engine/platform/sdl_app.h"

namespace {

std::optional<std::string> read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path executable_path(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self;
    return std::filesystem::absolute(argv0, ec);
}

std::unique_ptr<orbelune::DesktopHost> make_host() {
    std::map<std::string, std::string> addresses;
    const auto file = orbelune::DesktopHost::default_settings_file();
    if (!file.empty())
        if (const auto text = read_text(file)) {
            std::vector<std::string> warnings;
            addresses = orbelune::parse_host_settings(*text, &warnings);
            for (const auto& w : warnings)
                std::fprintf(stderr, "orbelune: %s %s\n", file.c_str(), w.c_str());
        }
    return std::make_unique<orbelune::DesktopHost>(std::move(addresses), engine::open_url, file);
}

// A scripted run in a window tells what it has shown: "frame N WxH" once frame N is on screen,
// with the window's size as the game now knows it. A test that drives the window from outside
// waits for these lines instead of sleeping.
void announce_frame(const engine::Engine& engine) {
    if (engine.frame_count() == 0)
        return;
    const engine::Size size = engine.frame_size();
    std::printf("frame %llu %.0fx%.0f\n", static_cast<unsigned long long>(engine.frame_count()),
                size.width, size.height);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    const auto options = orbelune::parse_command_line(args, &error);
    if (!options) {
        std::fprintf(stderr, "orbelune: %s\nTry 'orbelune --help'.\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(orbelune::usage_text().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("orbelune %s\n", ORBELUNE_VERSION);
        return 0;
    }

    std::unique_ptr<orbelune::ScriptRunner> script;
    if (options->script) {
        // Only a regular file is a script: a folder reads as nothing, a FIFO would wait.
        std::string text;
        constexpr size_t max_script_bytes = size_t(16) << 20;
        const engine::FileRead read =
            engine::read_regular_file(*options->script, max_script_bytes, &text, &error);
        if (read != engine::FileRead::ok) {
            std::fprintf(stderr, "orbelune: cannot read script %s: %s\n", options->script->c_str(),
                         read == engine::FileRead::missing ? "no such file" : error.c_str());
            return 2;
        }
        std::error_code ec;
        const auto steps = orbelune::parse_script(text, std::filesystem::current_path(ec), &error);
        if (!steps) {
            std::fprintf(stderr, "orbelune: script %s, %s\n", options->script->c_str(),
                         error.c_str());
            return 2;
        }
        script = std::make_unique<orbelune::ScriptRunner>(*steps);
        // In a window the game goes on after the last step; offscreen nobody could end it.
        script->set_end_when_done(options->offscreen);
    }

    auto host = make_host();
    orbelune::DesktopHost* host_ptr = host.get();
    engine::SdlAppOptions sdl;
    sdl.asset_root = orbelune::find_assets(executable_path(argc > 0 ? argv[0] : "orbelune"),
                                           std::getenv("ORBELUNE_ASSETS"), ORBELUNE_SOURCE_ASSETS);
    if (const auto problem = orbelune::check_startup_assets(sdl.asset_root)) {
        const std::string message = orbelune::describe(*problem, sdl.asset_root);
        std::fprintf(stderr, "orbelune: %s\n", message.c_str());
        return 1;
    }
    const auto data_dir =
        options->data_dir ? *options->data_dir : engine::KeyValueStore::default_data_dir();
    // Held until the game ends: a second game on the same folder would tear this one's saves.
    const engine::DataFolderLock folder_lock(data_dir);
    if (folder_lock.state() == engine::DataFolderLock::State::in_use) {
        std::fprintf(stderr, "orbelune: another game is running on the data folder %s\n",
                     data_dir.c_str());
        return 1;
    }
    if (folder_lock.state() == engine::DataFolderLock::State::unavailable)
        std::fprintf(stderr, "orbelune: warning: %s\n", folder_lock.error().c_str());
    sdl.store_file = data_dir / "progress.txt";
    sdl.seed = options->seed ? *options->seed : std::random_device{}();
    sdl.host = std::move(host);
    sdl.fullscreen = options->fullscreen;
    if (const auto folder = orbelune::config_folder(); !folder.empty() && !options->offscreen)
        sdl.window_file = folder / "window.conf";
    sdl.offscreen = options->offscreen;
    sdl.offscreen_width = options->offscreen_width;
    sdl.offscreen_height = options->offscreen_height;
    sdl.on_engine = [host_ptr](engine::Engine& engine) { host_ptr->set_log(&engine.log()); };
    if (script)
        sdl.before_frame = [&script, in_window = !options->offscreen](engine::FrameControl& frame) {
            // Called before each frame, so the one before it is drawn and shown by now.
            if (in_window)
                announce_frame(frame.engine());
            return script->before_frame(frame.engine(), [&frame](const auto& file, auto* why) {
                return frame.screenshot(file, why);
            });
        };

    AppDelegate app;
    int code = engine::run_sdl_app(app, std::move(sdl));
    if (script)
        for (const auto& failure : script->failures()) {
            std::fprintf(stderr, "orbelune: script %s, %s\n", options->script->c_str(),
                         failure.c_str());
            code = code == 0 ? 1 : code;
        }
    return code;
}
