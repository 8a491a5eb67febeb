// Pictures as backend textures, decoded the first time they are drawn and kept by asset
// name. A picture that cannot be read or decoded is logged once and then skipped quietly.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/renderer.h"

namespace engine {

class FileSystem;
class Log;

struct TextureInfo {
    TextureId id = no_texture;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel with alpha below 255
    // The part of the picture that is not fully transparent, 0..1 (v = 0 at the top): what
    // lies outside changes nothing on screen, so it is never drawn.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class TextureCache {
  public:
    TextureCache(Renderer& renderer, ImageDecoder& decoder, const FileSystem& files, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the picture is missing or cannot be decoded.
    const TextureInfo* get(std::string_view name);
    // Tells which pictures are still on their way (a browser streams its files in): for
    // those get() gives nothing, logs nothing and remembers nothing until they arrive.
    void set_on_the_way(std::function<bool(std::string_view name)> check) {
        on_the_way_ = std::move(check);
    }
    // Pictures asked for while on their way, since the last reset.
    int asked_on_the_way() const { return asked_on_the_way_; }
    void reset_asked_on_the_way() { asked_on_the_way_ = 0; }
    // Textures decoded so far (failures not counted).
    size_t loaded() const;

  private:
    Renderer& renderer_;
    ImageDecoder& decoder_;
    const FileSystem& files_;
    Log& log_;
    std::map<std::string, std::optional<TextureInfo>, std::less<>> textures_;
    std::function<bool(std::string_view)> on_the_way_;
    int asked_on_the_way_ = 0;
};

}  // namespace engine
