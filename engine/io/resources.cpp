/*
 * Serves parsed assets by name from three caches, one for each kind. The public methods supply a
 * cache, a word for the log and a parser; load does the lookup, reading, logging and storing for
 * them.
 */
#include "engine/io/resources.h"

#include <exception>

#include "engine/io/image_info.h"

namespace engine {

template <class T, class Parse>
const T* Resources::load(std::map<std::string, std::optional<T>, std::less<>>& cache,
                         const char* kind, std::string_view name, Parse parse) {
    // The maps compare transparently, so a hit is found without building a std::string. An entry
    // with an empty value is a remembered failure and returns null without another read or log
    // line.
    if (const auto it = cache.find(name); it != cache.end()) {
        return it->second ? &*it->second : nullptr;
    }
    std::string error;
    std::optional<T> value;
    try {
        if (std::optional<std::string> bytes = files_.read_file(name, &error)) {
            value = parse(*bytes, &error);
        }
    } catch (const std::exception& e) {
        // Only allocation can throw here (a file too big for memory): a bad file, not a
        // reason to stop the game.
        value.reset();
        error = e.what();
    }
    if (!value) {
        log_.error("cannot load %s %.*s: %s", kind, int(name.size()), name.data(), error.c_str());
    }
    // Failures are stored too. Map entries keep their address when others are added, which keeps
    // returned pointers valid.
    const auto inserted = cache.emplace(std::string(name), std::move(value)).first;
    return inserted->second ? &*inserted->second : nullptr;
}

const BitmapFont* Resources::font(std::string_view name) {
    // The view is captured for the parser, which runs before load returns.
    return load(fonts_, "font", name, [name](std::string_view bytes, std::string* error) {
        return parse_bitmap_font(bytes, name, error);
    });
}

const ParticleDefinition* Resources::particles(std::string_view name) {
    return load(particles_, "particles", name, [](std::string_view bytes, std::string* error) {
        return parse_particle_definition(bytes, error);
    });
}

std::optional<Size> Resources::image_size(std::string_view name) {
    const Size* size = load(
        image_sizes_, "image", name,
        [](std::string_view bytes, std::string* error) { return read_image_size(bytes, error); });
    return size ? std::optional<Size>(*size) : std::nullopt;
}

}  // namespace engine
