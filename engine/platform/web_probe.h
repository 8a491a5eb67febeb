// What the browser tests and benchmarks read of a running game, through the page's probe
// object: the frame, the screen, the labels, the pictures and where nodes sit, as JSON text.
// Only reads; nothing here changes the game.
#pragma once

#include <string>

namespace engine {

class Engine;

namespace web_probe {

// {"frame", "scene" (screen_name), "labels": [{"s", "x", "y"}], "ended", "input" (touches
// taken), "transition" (one is running), "waiting" (for pictures on their way)}.
std::string describe(const Engine& engine, bool waiting);
// The centre {"x", "y"} in design coordinates of the first shown node of this name, or null.
std::string find(const Engine& engine, const std::string& name);
// The same for the first shown label showing this text.
std::string find_text(const Engine& engine, const std::string& text);
// Every shown sprite's and button's picture with its centre: [{"t", "x", "y"}], tree order.
std::string pictures(const Engine& engine);
// The first name met breadth-first under the running scene: the root of the layout a screen
// is built from ("loading", "Layer11", ...).
std::string screen_name(const Engine& engine);

}  // namespace web_probe

}  // namespace engine
