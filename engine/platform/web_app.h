// The browser platform: the page's canvas, one engine step per animation frame at the app's
// frame interval, touch, mouse and keys, the page being hidden or shown, the store file kept
// in IndexedDB, and pictures and sounds that stream in while the game runs. The page's
// runtime (web_runtime.js, web_library.js) is the other half; nothing of emscripten shows
// through this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Application;
class Engine;
class HostBridge;

struct WebAppOptions {
    uint64_t seed = 1;
    std::unique_ptr<HostBridge> host;  // null: the page's host objects (WebHostBridge)
    // Called once the engine exists, before the app launches.
    std::function<void(Engine&)> on_engine;
};

// Launches the app in the canvas "#screen" and returns at once: from then on the browser
// calls every frame. `app` must live as long as the page. Returns false when the app did
// not launch or nothing can be drawn.
bool run_web_app(Application& app, WebAppOptions options);

}  // namespace engine
