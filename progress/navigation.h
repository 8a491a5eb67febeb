// How screens reach each other. Screens of lower layers (the level select, the board core)
// open screens of higher ones (main menu, mode scenes) only through these declarations; each
// is defined by the layer that owns the screen.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace orbelune {

// The ten modes, named after their scene classes.
enum class Mode {
    gameplay4,
    gameplay9,
    gameplay6,
    gameplay7,
    gameplay1,
    gameplay11,
    gameplay2,
    gameplay10,
    gameplay3,
    gameplay8
};

struct LevelRow;

// The scene class of a mode, e.g. "gameplay4", for reports and logs.
std::string_view mode_class_name(Mode mode);

// Defined in app/ (main menu).
std::unique_ptr<engine::Scene> make_main_menu(engine::Engine& engine);
// Defined in progress/ (level select).
std::unique_ptr<engine::Scene> make_level_select(engine::Engine& engine);
// Defined in modes/: writes the row's parameters into its mode's statics.
void set_mode_parameters(const LevelRow& row);
// Defined in modes/: a new scene of the mode.
std::unique_ptr<engine::Scene> make_mode_scene(engine::Engine& engine, Mode mode);

}  // namespace orbelune
