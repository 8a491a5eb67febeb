// Loads fonts, particle definitions and picture sizes by asset name, once each.
// A failure is logged once per name and remembered, so a missing file costs one line.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/log.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/file_system.h"
#include "engine/io/particle_definition.h"

namespace engine {

// The root of the picture set of `density` for the asset root "…/assets": "…/assets@2x" (the
// root itself for density 1). A set mirrors the root's folders and search paths.
std::filesystem::path density_set_root(const std::filesystem::path& asset_root, int density);

class Resources {
  public:
    Resources(const FileSystem& files, Log& log) : files_(files), log_(log) {}

    const FileSystem& files() const { return files_; }

    // Each returns nothing when the file is missing or malformed, after logging
    // "error: cannot load <kind> <name>: <reason>" the first time. Pointers stay valid for
    // the life of this object.
    const BitmapFont* font(std::string_view name);
    const ParticleDefinition* particles(std::string_view name);
    // A picture's design size. At a density above 1 it is read from that density's set (its
    // pixels divided by the density), so a platform that holds only that set still has every
    // size; the 1x picture's size where the set lacks it. Sets are drawn at exact multiples,
    // so a size is the same whichever density read it first.
    std::optional<Size> image_size(std::string_view name);
    void set_density(int density) { density_ = density; }

  private:
    template <class T, class Parse>
    const T* load(std::map<std::string, std::optional<T>, std::less<>>& cache, const char* kind,
                  std::string_view name, Parse parse);

    std::optional<Size> set_image_size(std::string_view name);

    const FileSystem& files_;
    Log& log_;
    int density_ = 1;
    std::unique_ptr<FileSystem> sets_[2];  // densities 2 and 3, made when first needed
    std::map<std::string, std::optional<BitmapFont>, std::less<>> fonts_;
    std::map<std::string, std::optional<ParticleDefinition>, std::less<>> particles_;
    std::map<std::string, std::optional<Size>, std::less<>> image_sizes_;
};

}  // namespace engine
