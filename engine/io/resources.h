// Loads fonts, particle definitions and picture sizes by asset name, once each.
// A failure is logged once per name and remembered, so a missing file costs one line.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/log.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/file_system.h"
#include "engine/io/particle_definition.h"

namespace engine {

class Resources {
  public:
    Resources(const FileSystem& files, Log& log) : files_(files), log_(log) {}

    const FileSystem& files() const { return files_; }

    // Each returns nothing when the file is missing or malformed, after logging
    // "error: cannot load <kind> <name>: <reason>" the first time. Pointers stay valid for
    // the life of this object.
    const BitmapFont* font(std::string_view name);
    const ParticleDefinition* particles(std::string_view name);
    std::optional<Size> image_size(std::string_view name);

  private:
    template <class T, class Parse>
    const T* load(std::map<std::string, std::optional<T>, std::less<>>& cache, const char* kind,
                  std::string_view name, Parse parse);

    const FileSystem& files_;
    Log& log_;
    std::map<std::string, std::optional<BitmapFont>, std::less<>> fonts_;
    std::map<std::string, std::optional<ParticleDefinition>, std::less<>> particles_;
    std::map<std::string, std::optional<Size>, std::less<>> image_sizes_;
};

}  // namespace engine
