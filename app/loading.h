// The loading screen: a bar that counts frames from 0 to 99, then the main menu.
#pragma once

#include <memory>

#include "engine/core/layer.h"

namespace engine {
class ProgressBar;
class Scene;
}  // namespace engine

class loading : public engine::Layer {
  public:
    explicit loading(engine::Engine& engine) : engine::Layer(engine) {}
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    bool init();

    int tick_count = 0;
    engine::ProgressBar* loading_bar = nullptr;

  private:
    void update(float dt);
};
