// A picture node. Its content size is the picture's size; pixels are decoded only when drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace engine {

class Sprite : public Node {
  public:
    Sprite(Engine& engine, std::string_view image);
    // A missing picture logs one line naming the file and gives an empty sprite.
    static std::unique_ptr<Sprite> create(Engine& engine, std::string_view image) {
        return std::make_unique<Sprite>(engine, image);
    }
    NodeKind kind() const override { return NodeKind::sprite; }

    const std::string& texture() const { return texture_; }
    void set_texture(std::string_view image);

  private:
    std::string texture_;
};

}  // namespace engine
