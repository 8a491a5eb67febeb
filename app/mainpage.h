// The main menu.
#pragma once

#include <memory>

#include "engine/core/layer.h"

namespace engine {
class Scene;
}

class mainpage : public engine::Layer {
  public:
    explicit mainpage(engine::Engine& engine) : engine::Layer(engine) {}
    static std::unique_ptr<engine::Scene> createScene(engine::Engine& engine);
    bool init();
};
