// The render targets that grid nodes draw their children into, kept from frame to frame and
// grown when a grid needs more. Each grid of a frame gets one of a pair, the other one the next
// frame: the mesh that shows it then never looks unchanged to a partial redraw while the
// picture on it changed.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class GridTargets {
  public:
    struct Target {
        TextureId id = no_texture;
        int width = 0;
        int height = 0;
    };

    explicit GridTargets(Renderer& renderer) : renderer_(renderer) {}
    ~GridTargets();
    GridTargets(const GridTargets&) = delete;
    GridTargets& operator=(const GridTargets&) = delete;

    // A target of at least width x height for the next grid of this round; its id is
    // no_texture when the backend cannot make one.
    Target take(int width, int height);
    // The round's pictures are drawn: the next round starts again with the other targets.
    void next_round();

  private:
    Renderer& renderer_;
    std::vector<std::array<Target, 2>> slots_;
    size_t used_ = 0;
    size_t side_ = 0;
};

}  // namespace engine
