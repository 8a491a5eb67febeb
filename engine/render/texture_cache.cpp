/*
 * Turns a picture name into a renderer texture on first request and answers later requests from a
 * map. A new name goes through reading, a completeness check, decoding, upload and a scan of the
 * alpha channel for the visible area. The renderer must outlive the cache, whose destructor gives
 * the textures back.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/image_info.h"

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
    // Asked before a map entry exists, so a picture still on its way is tried again at the next
    // call.
    if (on_the_way_ && on_the_way_(name)) {
        ++asked_on_the_way_;
        return nullptr;
    }
    // The empty entry is made before loading, so each failure below leaves it behind and isn't
    // retried. Map entries don't move, so returned pointers stay valid as pictures are added.
    auto& slot = textures_[std::string(name)];
    std::string error;
    const auto bytes = files_.read_file(name, &error);
    std::optional<DecodedImage> image;
    // Decoders draw a cut picture with its missing part grey; it is a damaged one.
    if (bytes && image_is_whole(*bytes, &error))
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
    TextureInfo info{id, image->width, image->height};
    // The box starts inside out, and right stays -1 if no pixel has alpha above 0.
    int left = image->width, right = -1, top = image->height, bottom = -1;
    bool opaque = true;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const uint8_t a = image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4 + 3];
            opaque = opaque && a == 255;
            if (a == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    info.opaque = opaque;
    if (right < 0) {
        info.u0 = info.v0 = info.u1 = info.v1 = 0;  // nothing visible at all
    } else {
        // The far edges are exclusive: in a picture 8 pixels wide with columns 2 to 5 visible, u0
        // = 2/8 = 0.25 and u1 = 6/8 = 0.75.
        info.u0 = float(left) / float(image->width),
        info.u1 = float(right + 1) / float(image->width);
        info.v0 = float(top) / float(image->height),
        info.v1 = float(bottom + 1) / float(image->height);
    }
    slot = info;
    return &*slot;
}

size_t TextureCache::loaded() const {
    size_t n = 0;
    for (const auto& [name, info] : textures_)
        n += info.has_value();
    return n;
}

}  // namespace engine
