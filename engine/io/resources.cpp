/*
 * Turns asset bytes into fonts, particle definitions and picture sizes, with one map per kind
 * keyed by asset name. All three go through load(), which parses on a miss and stores the outcome,
 * an empty optional standing for a failure. Picture sizes try the current density's set first,
 * without logging, and fall back to load() on the 1x files.
 */
#include "engine/io/resources.h"

#include <exception>
#include <system_error>

#include "engine/io/image_info.h"

namespace engine {

std::filesystem::path density_set_root(const std::filesystem::path& asset_root, int density) {
    if (density <= 1)
        return asset_root;
    // "assets/" names the same folder as "assets": the set sits beside it, not inside.
    std::filesystem::path root = asset_root;
    if (root.filename().empty())
        root = root.parent_path();
    // The density becomes a single digit, so it must stay below 10: 2 gives "@2x".
    const char suffix[] = {'@', char('0' + density), 'x', '\0'};
    // += appends to the last path component; the / operator would make a child folder instead.
    root += suffix;
    return root;
}

template <class T, class Parse>
const T* Resources::load(std::map<std::string, std::optional<T>, std::less<>>& cache,
                         const char* kind, std::string_view name, Parse parse) {
    // An entry with no value is a remembered failure: it gives null again without another read or
    // log line.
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
        // A string_view need not end in a null byte, so the length is passed along with the
        // pointer.
        log_.error("cannot load %s %.*s: %s", kind, int(name.size()), name.data(), error.c_str());
    }
    // Map nodes never move, so the pointer returned below survives later insertions.
    const auto inserted = cache.emplace(std::string(name), std::move(value)).first;
    return inserted->second ? &*inserted->second : nullptr;
}

const BitmapFont* Resources::font(std::string_view name) {
    return load(fonts_, "font", name, [name](std::string_view bytes, std::string* error) {
        return parse_bitmap_font(bytes, name, error);
    });
}

const ParticleDefinition* Resources::particles(std::string_view name) {
    return load(particles_, "particles", name, [](std::string_view bytes, std::string* error) {
        return parse_particle_definition(bytes, error);
    });
}

std::optional<Size> Resources::set_image_size(std::string_view name) {
    if (density_ < 2 || density_ > 3 || name.empty() || name.front() == '/')
        return std::nullopt;
    // Density 2 uses slot 0 and density 3 slot 1; the range check above keeps the index inside the
    // array.
    std::unique_ptr<FileSystem>& set = sets_[density_ - 2];
    if (!set) {
        std::error_code ec;
        const std::filesystem::path root = density_set_root(files_.asset_root(), density_);
        if (!std::filesystem::is_directory(root, ec))
            return std::nullopt;
        set = std::make_unique<FileSystem>(root);
    }
    // Copies only the paths beyond the set's own count, so those added to files_ since the last
    // call are caught up. This relies on both lists keeping the same order.
    for (size_t p = set->search_paths().size(); p < files_.search_paths().size(); ++p)
        set->add_search_path(files_.search_paths()[p]);
    const auto bytes = set->read_file(name, nullptr);
    const auto size = bytes ? read_image_size(*bytes, nullptr) : std::nullopt;
    if (!size)
        return std::nullopt;  // the 1x picture tells, and the texture cache warns of the set
    // A 200 x 100 picture in the density 2 set gives a size of 100 x 50.
    const auto d = float(density_);
    return Size{size->width / d, size->height / d};
}

std::optional<Size> Resources::image_size(std::string_view name) {
    // A remembered failure counts as present too, so the set is not tried again for that name.
    if (!image_sizes_.contains(name))
        if (const auto from_set = set_image_size(name)) {
            image_sizes_.emplace(std::string(name), from_set);
            return from_set;
        }
    const Size* size = load(
        image_sizes_, "image", name,
        [](std::string_view bytes, std::string* error) { return read_image_size(bytes, error); });
    return size ? std::optional<Size>(*size) : std::nullopt;
}

}  // namespace engine
