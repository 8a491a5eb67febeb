// The desktop platform: the SDL2 window (or an offscreen surface), the frame loop, input and
// the app's lifecycle, around one Engine. The game's main() fills the options and calls
// run_sdl_app; nothing of SDL shows through this header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Application;
class Engine;
class HostBridge;

// The keys the window itself answers, rather than the game: the focus's moves and press, and
// full screen.
enum class WindowKey { up, down, left, right, enter, fullscreen };

// What a scripted run may do before a frame, besides queueing input on the engine.
class FrameControl {
  public:
    virtual ~FrameControl() = default;
    virtual Engine& engine() = 0;
    // Draws the current state of the game and saves it as a PNG file.
    virtual bool screenshot(const std::filesystem::path& file, std::string* error) = 0;
    // As if the key went down and up.
    virtual void press(WindowKey key) = 0;
};

struct SdlAppOptions {
    std::filesystem::path asset_root;
    std::filesystem::path store_file;
    uint64_t seed = 1;
    std::unique_ptr<HostBridge> host;  // required
    // The window's title, as the application is called; empty: the window view's.
    std::string window_title;
    // The desktop file's name without ".desktop": the window's class, which docks and task
    // bars match with the desktop file to show its icon and name.
    std::string app_id;
    // Lets the libraries' own messages through (the sound library's errors).
    bool verbose = false;
    // The window's icon, the bytes of a PNG file; empty: none.
    std::string_view icon_png;
    bool fullscreen = false;
    // Where the window's size, place and full screen are kept between runs; empty: the
    // default window every time, nothing written.
    std::filesystem::path window_file;
    // No display at all: SDL's software renderer draws into a surface of this size, nothing
    // is shown and no sound is played. Frames run back to back.
    bool offscreen = false;
    int offscreen_width = 480;
    int offscreen_height = 800;
    // When set, called before every frame, and every frame steps exactly one frame interval
    // (1/60 s): a scripted run is the same at any machine speed. Returning false ends the app.
    std::function<bool(FrameControl&)> before_frame;
    // Called once the engine exists, before the app launches.
    std::function<void(Engine&)> on_engine;
};

// Runs the app until it ends (Engine::end) or its window is closed; returns the exit code.
int run_sdl_app(Application& app, SdlAppOptions options);

}  // namespace engine
