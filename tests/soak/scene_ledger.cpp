#include "scene_ledger.h"

#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace soak {

int64_t tree_size(const engine::Node& node) {
    int64_t n = 1;
    for (const auto& child : node.children())
        n += tree_size(*child);
    return n;
}

void SceneLedger::after_frame(engine::Engine& engine, std::vector<std::string>& failures) {
    const engine::Scene* scene = engine.running_scene();
    if (!scene) {
        failures.push_back("no running scene");
        return;
    }
    // A new scene is made while the old one still lives, so a change always shows as a new
    // address here.
    if (engine.in_transition() || scene == settled_)
        return;
    settled_ = scene;
    ++scene_changes_;
    const int64_t outside = engine.live_nodes() - tree_size(*scene);
    if (!baseline_) {
        baseline_ = outside;
        return;
    }
    if (outside != *baseline_) {
        failures.push_back(std::to_string(outside - *baseline_) +
                           " nodes alive outside the running scene after a scene change");
        baseline_ = outside;  // each leak is reported once
    }
}

}  // namespace soak
