// A full-screen node that a screen's logic lives on; scenes hold one layer each.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace engine {

class Layer : public Node {
  public:
    explicit Layer(Engine& engine) : Node(engine) { set_content_size(engine.design_size()); }
};

}  // namespace engine
