/*
 * Turns picture names into renderer textures on demand and keeps the results by name, failed loads
 * included, so that a failure is not tried again. A lookup answers from the map when the entry was
 * loaded for the current density; otherwise it loads, first from that density's set and then from
 * the 1x files. Loading reads the bytes, checks they are whole, decodes, uploads and measures the
 * visible part. begin_frame sets the density and refills the budget that limits how many old
 * textures are swapped in a frame. The cache destroys the textures it made, so the renderer must
 * outlive it.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/image_info.h"
#include "engine/io/resources.h"

namespace engine {

PictureCoverage coverage_of(const DecodedImage& image) {
    // The bounds start inside out, so the first visible pixel sets all four; right still at -1
    // after the loops means there was none.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    bool opaque = true;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t a = image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3];
            opaque = opaque && a == 255;
            if (a == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0)
        return {opaque, 0, 0, 0, 0};
    // Right and bottom are one past the last visible pixel: a single one at (2, 1) gives 2, 1, 3,
    // 2.
    return {opaque, left, top, right + 1, bottom + 1};
}

TextureCache::TextureCache(Renderer& renderer, ImageDecoder& decoder, const FileSystem& files,
                           Log& log)
    : renderer_(renderer), decoder_(decoder), files_(files), log_(log) {}

TextureCache::~TextureCache() {
    for (auto& [name, entry] : textures_)
        if (entry.info)
            renderer_.destroy_texture(entry.info->id);
}

void TextureCache::begin_frame(int density) {
    // The clamp also keeps density - 2 within the two-slot set arrays whenever density is above 1.
    density_ = std::clamp(density, 1, 3);
    replace_allowance_ = replace_texels_per_frame;
    replaced_this_frame_ = false;
}

void TextureCache::warn_set(int density, const std::string& why) {
    bool& warned = set_warned_[density - 2];
    if (warned)
        return;
    warned = true;
    log_.warning("pictures at %dx: %s; the 1x pictures are drawn instead", density, why.c_str());
}

const FileSystem* TextureCache::set_files(int density) {
    const int i = density - 2;
    std::unique_ptr<FileSystem>& set = sets_[i];
    if (!set_checked_[i]) {
        // Marked before the folder is looked for, so a missing one is not searched for again;
        // later calls end at the null check below.
        set_checked_[i] = true;
        const std::filesystem::path root = density_set_root(files_.asset_root(), density);
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) {
            warn_set(density, "no folder " + root.string());
            return nullptr;
        }
        set = std::make_unique<FileSystem>(root);
    }
    if (!set)
        return nullptr;
    // The same search paths as the 1x root, also those added since.
    for (size_t p = set->search_paths().size(); p < files_.search_paths().size(); ++p)
        set->add_search_path(files_.search_paths()[p]);
    return set.get();
}

std::optional<TextureInfo> TextureCache::load_from(const FileSystem& files, std::string_view name,
                                                   int density, std::string* error) {
    const auto bytes = files.read_file(name, error);
    // Decoders draw a cut picture with its missing part grey; it is a damaged one.
    if (!bytes || !image_is_whole(*bytes, error))
        return std::nullopt;
    const auto path = files.full_path(name);
    std::optional<DecodedImage> image =
        decoder_.decode_file(path ? path->string() : std::string(name), *bytes, error);
    TextureId id = no_texture;
    // A held picture may come without RGBA bytes, so its coverage must come with it: it cannot be
    // measured here.
    if (image && image->held && image->coverage && image->width > 0 && image->height > 0) {
        id = renderer_.create_held_texture(image->width, image->height, image->held);
        // The platform's pixels could not be used: decoded here after all.
        if (id == no_texture)
            image = decoder_.decode(*bytes, error);
    }
    // Uploading and measuring both read width * height * 4 bytes, so a 10x10 picture must bring
    // exactly 400. Past this check, empty pixels can only mean a held texture.
    if (image && id == no_texture &&
        (image->width <= 0 || image->height <= 0 ||
         image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)) {
        image.reset();
        *error = "decoder returned no pixels";
    }
    if (!image)
        return std::nullopt;
    if (id == no_texture)
        id = renderer_.create_texture(image->width, image->height, image->rgba.data());
    if (id == no_texture) {
        *error = "the renderer refused a " + std::to_string(image->width) + "x" +
                 std::to_string(image->height) + " texture";
        return std::nullopt;
    }
    TextureInfo info{id, image->width, image->height, density};
    const PictureCoverage c = image->rgba.empty() ? *image->coverage : coverage_of(*image);
    info.opaque = c.opaque;
    if (c.right <= c.left || c.bottom <= c.top) {
        info.u0 = info.v0 = info.u1 = info.v1 = 0;  // nothing visible at all
    } else {
        // Edges as fractions of the size: columns 2 to 3 of a picture 4 wide give u0 = 0.5 and u1
        // = 0.75.
        info.u0 = float(c.left) / float(image->width),
        info.u1 = float(c.right) / float(image->width);
        info.v0 = float(c.top) / float(image->height),
        info.v1 = float(c.bottom) / float(image->height);
    }
    return info;
}

std::optional<TextureInfo> TextureCache::load(std::string_view name, int density) {
    std::string error;
    // An absolute name is a file of its own, in no set.
    if (density > 1 && !name.empty() && name.front() != '/') {
        if (const FileSystem* set = set_files(density)) {
            if (auto info = load_from(*set, name, density, &error))
                return info;
            warn_set(density, std::string(name) + ": " + error);
            error.clear();
        }
    }
    // Density 1 is recorded even when a denser set was asked for, so the texture's size is read at
    // the right scale.
    auto info = load_from(files_, name, 1, &error);
    if (!info)
        log_.error("cannot load picture %.*s: %s", int(name.size()), name.data(), error.c_str());
    return info;
}

const TextureInfo* TextureCache::get(std::string_view name) {
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.asked_at == density_)
        return it->second.info ? &*it->second.info : nullptr;
    // Asked before an entry is made, so a picture still coming is not stored as a failure; an old
    // density's texture goes on being drawn meanwhile.
    if (on_the_way_ && on_the_way_(name)) {
        ++asked_on_the_way_;
        return it != textures_.end() && it->second.info ? &*it->second.info : nullptr;
    }
    if (it == textures_.end()) {
        // A first load is not charged to the frame's allowance, which covers replacements only.
        Entry& entry = textures_[std::string(name)];
        entry.asked_at = density_;
        entry.info = load(name, density_);
        return entry.info ? &*entry.info : nullptr;
    }
    // Drawn before at another density: replaced within the frame's allowance, else drawn
    // as it is (at its design size, less sharp) until a later frame.
    Entry& entry = it->second;
    if (!entry.info) {
        entry.asked_at = density_;  // missing at 1x too: said once already
        return nullptr;
    }
    // The allowance may be overdrawn by the last picture: with 2,000,000 texels, two of 1500x1000
    // are replaced, leaving -1,000,000, and a third waits.
    if (replaced_this_frame_ && replace_allowance_ <= 0)
        return &*entry.info;
    std::optional<TextureInfo> fresh = load(name, density_);
    if (fresh) {
        replace_allowance_ -= (long long)fresh->width * fresh->height;
        replaced_this_frame_ = true;
    }
    // The old texture goes even when the new load failed; the entry is then empty and stays so at
    // every density.
    renderer_.destroy_texture(entry.info->id);
    entry.info = fresh;
    entry.asked_at = density_;
    return entry.info ? &*entry.info : nullptr;
}

size_t TextureCache::loaded() const {
    size_t n = 0;
    for (const auto& [name, entry] : textures_)
        n += entry.info.has_value();
    return n;
}

size_t TextureCache::stale() const {
    size_t n = 0;
    // Compares the density asked for, not the one found: a 1x fallback loaded at density 2 is
    // current there, not stale.
    for (const auto& [name, entry] : textures_)
        n += entry.info.has_value() && entry.asked_at != density_;
    return n;
}

}  // namespace engine
