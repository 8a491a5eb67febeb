#include "engine/render/texture_cache.h"

#include "engine/core/log.h"
#include "engine/io/file_system.h"

namespace engine {

TextureCache::TextureCache(Renderer& renderer, ImageDecoder& decoder, const FileSystem& files,
                           Log& log)
    : renderer_(renderer), decoder_(decoder), files_(files), log_(log) {}

TextureCache::~TextureCache() {
    for (auto& [name, info] : textures_)
        if (info)
            renderer_.destroy_texture(info->id);
}

const TextureInfo* TextureCache::get(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second ? &*it->second : nullptr;
    auto& slot = textures_[std::string(name)];
    std::string error;
    const auto bytes = files_.read_file(name, &error);
    std::optional<DecodedImage> image;
    if (bytes)
        image = decoder_.decode(*bytes, &error);
    if (image && (image->width <= 0 || image->height <= 0 ||
                  image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)) {
        image.reset();
        error = "decoder returned no pixels";
    }
    if (!image) {
        log_.error("cannot load picture %.*s: %s", int(name.size()), name.data(), error.c_str());
        return nullptr;
    }
    const TextureId id = renderer_.create_texture(image->width, image->height, image->rgba.data());
    if (id == no_texture) {
        log_.error("cannot load picture %.*s: the renderer refused a %dx%d texture",
                   int(name.size()), name.data(), image->width, image->height);
        return nullptr;
    }
    bool opaque = true;
    for (size_t i = 3; i < image->rgba.size() && opaque; i += 4)
        opaque = image->rgba[i] == 255;
    slot = TextureInfo{id, image->width, image->height, opaque};
    return &*slot;
}

size_t TextureCache::loaded() const {
    size_t n = 0;
    for (const auto& [name, info] : textures_)
        n += info.has_value();
    return n;
}

}  // namespace engine
