/*
 * Builds a scene around one layer that advances a bar on each update and then replaces the scene
 * with the main menu.
 */
#include "app/loading.h"

#include "app/mainpage.h"
#include "engine/core/progress_bar.h"
#include "engine/io/layout_loader.h"

std::unique_ptr<engine::Scene> loading::createScene(engine::Engine& engine) {
    auto scene = engine::Scene::create(engine);
    auto layer = std::make_unique<loading>(engine);
    if (layer->init())
        scene->add_child(std::move(layer));
    return scene;
}

bool loading::init() {
    tick_count = 0;
    if (auto root = engine::load_layout(engine(), "loading.csb")) {
        // Null when the child is missing or is no progress bar; the count runs on without it, so
        // the menu still comes.
        loading_bar = dynamic_cast<engine::ProgressBar*>(root->get_child_by_name("LoadingBar_1"));
        add_child(std::move(root));
    }
    schedule_update([this](float dt) { update(dt); });
    return true;
}

// Counts frames, not time: slow frames make the screen last longer, never shorter.
void loading::update(float) {
    if (loading_bar)
        loading_bar->set_percent(float(tick_count));
    ++tick_count;
    // The bar is set before the count goes up, so the 100th update shows 99 and leaves, after
    // about 1.7 seconds at 60 updates a second.
    if (tick_count == 100) {
        engine().replace_scene(mainpage::createScene(engine()));
        tick_count = 0;
    }
}
