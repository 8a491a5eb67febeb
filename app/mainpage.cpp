#include "app/mainpage.h"

#include "progress/navigation.h"

std::unique_ptr<engine::Scene> mainpage::createScene(engine::Engine& engine) {
    auto scene = engine::Scene::create(engine);
    auto layer = std::make_unique<mainpage>(engine);
    if (layer->init())
        scene->add_child(std::move(layer));
    return scene;
}

bool mainpage::init() {
    return true;
}

namespace orbelune {
std::unique_ptr<engine::Scene> make_main_menu(engine::Engine& engine) {
    return mainpage::createScene(engine);
}
}  // namespace orbelune
