// Pictures as backend textures, decoded the first time they are drawn and kept by asset
// name. A picture that cannot be read or decoded is logged once and then skipped quietly.
//
// Densities: at density 2 or 3 a picture comes from the set of that density beside the asset
// root ("assets@2x/image/0.png" for "image/0.png"), with as many more pixels, and is drawn at
// its design size all the same. A set that is missing, or a picture in it that cannot be
// read, gives the 1x picture after one warning for the set. After a change of density the
// old textures stay drawn until their new ones are up, a few each frame, so the switch
// costs no frame more than a little decoding.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/renderer.h"

namespace engine {

class FileSystem;
class Log;

struct TextureInfo {
    TextureId id = no_texture;
    int width = 0;  // in texels
    int height = 0;
    int density = 1;      // texels per design pixel: the set it came from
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

    // The density pictures are taken at from now on (1 to 3). Called each frame by the scene
    // renderer; also opens the frame's allowance for replacing textures of another density.
    void begin_frame(int density);
    int density() const { return density_; }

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
    // Textures kept at another density than the current one, waiting for their new ones.
    size_t stale() const;

    // Texels a frame may decode to replace textures of an old density (at least one picture
    // a frame is replaced whatever its size).
    static constexpr long long replace_texels_per_frame = 2'000'000;

  private:
    struct Entry {
        std::optional<TextureInfo> info;
        int asked_at = 1;  // the density it was loaded for (it may hold a 1x fallback)
    };
    std::optional<TextureInfo> load(std::string_view name, int density);
    std::optional<TextureInfo> load_from(const FileSystem& files, std::string_view name,
                                         int density, std::string* error);
    // The file system of a set, or null when it has no folder (warned once).
    const FileSystem* set_files(int density);
    void warn_set(int density, const std::string& why);

    Renderer& renderer_;
    ImageDecoder& decoder_;
    const FileSystem& files_;
    Log& log_;
    std::map<std::string, Entry, std::less<>> textures_;
    std::function<bool(std::string_view)> on_the_way_;
    int asked_on_the_way_ = 0;
    int density_ = 1;
    long long replace_allowance_ = 0;
    bool replaced_this_frame_ = false;
    std::unique_ptr<FileSystem> sets_[2];  // densities 2 and 3, made when first needed
    bool set_checked_[2] = {false, false};
    bool set_warned_[2] = {false, false};
};

}  // namespace engine
