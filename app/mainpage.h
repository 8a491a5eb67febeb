// The main menu: the title flies in, the play button opens the level select, the settings
// button fans out more games, rate and the two music toggles, and the back key ends the app.
// It owns the music flag that the rest of the game consults.
#pragma once

#include <memory>

#include "engine/core/layer.h"

namespace engine {
class Button;
class Node;
class Scene;
}  // namespace engine

class mainpage : public engine::Layer {
  public:
    // True while the background music should play; true at every start, never stored.
    static inline thread_local bool background_music = true;

    explicit mainpage(engine::Engine& engine) : engine::Layer(engine) {}
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    bool init();

    // True while the four settings buttons sit folded at their layout places.
    bool settings_folded = true;
    engine::Button* settings_button = nullptr;
    engine::Button* more_games_button = nullptr;
    engine::Button* rate_button = nullptr;
    engine::Button* music_button = nullptr;
    engine::Button* sound_button = nullptr;
    engine::Button* privacy_button = nullptr;

    void goLevel();
    void setting();
    void more_games();
    void rate_btn();
    void backms();
    void snds();
    void privacy_policy();

  private:
    void start_decorations(engine::Node& root);
    void fly_in_title(engine::Node& root);
    void bind_buttons(engine::Node& panel);
    void add_privacy_button();
    void toggle_music();
    void on_key_released(int code);
};
