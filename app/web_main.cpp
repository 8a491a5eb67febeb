// The game in a browser: the page's runtime has put the first screen's files in place and
// read the saved progress back from IndexedDB before this runs. The page passes "--seed N"
// when its address asks for one (tests); otherwise every visit plays a new game.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <string_view>

#include "app/app_delegate.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/web_app.h"

int main(int argc, char** argv) {
    uint64_t seed = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--seed") {
            const std::string_view text(argv[i + 1]);
            std::from_chars(text.data(), text.data() + text.size(), seed);
        }
    // The app lives as long as the page does.
    static AppDelegate app;
    engine::WebAppOptions options;
    options.seed = seed ? seed : uint64_t(emscripten_random() * 4294967296.0) + 1;
    return engine::run_web_app(app, std::move(options)) ? 0 : 1;
}
