// The leak check of the soak: once a scene change has settled, every live node belongs to the
// running scene, apart from the few held before the first screen (the baseline). More than
// that means a screen that is gone left nodes alive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Node;
class Scene;
}  // namespace engine

namespace soak {

int64_t tree_size(const engine::Node& node);

class SceneLedger {
  public:
    // Call after every frame; appends a line to `failures` for each leak found.
    void after_frame(engine::Engine& engine, std::vector<std::string>& failures);
    int scene_changes() const { return scene_changes_; }

  private:
    const engine::Scene* settled_ = nullptr;
    std::optional<int64_t> baseline_;
    int scene_changes_ = 0;
};

}  // namespace soak
