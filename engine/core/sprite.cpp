/*
 * Keeps a picture node's content size in step with its picture's name: each new name looks the
 * size up again, and an empty or unknown one gives a default Size.
 */
#include "engine/core/sprite.h"

#include "engine/core/engine.h"
#include "engine/io/resources.h"

namespace engine {

Sprite::Sprite(Engine& engine, std::string_view image) : Node(engine) {
    set_anchor({0.5f, 0.5f});
    set_texture(image);
}

void Sprite::set_texture(std::string_view image) {
    texture_ = std::string(image);
    if (texture_.empty()) {
        set_content_size({});
        return;
    }
    const auto size = engine().resources().image_size(texture_);
    set_content_size(size ? *size : Size{});
}

}  // namespace engine
