/*
 * Decodes PNG or JPEG bytes in memory to packed RGBA with stb_image, compiled privately into this
 * translation unit. The header is probed first, then the pixels are decoded and copied out.
 */
#include "engine/render/stb_image_decoder.h"

#include <climits>
#include <cstring>

// Only the two formats the assets use; no file access (bytes come from the file system).
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::optional<DecodedImage> StbImageDecoder::decode(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<DecodedImage> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // stb_image takes the length as an int, so a longer input would wrap in the cast below.
    if (bytes.empty() || bytes.size() > size_t(INT_MAX))
        return fail("not a PNG or JPEG picture");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Separates data that is no picture from one that breaks later, which reports stb_image's own
    // reason.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels))
        return fail("not a PNG or JPEG picture");
    // The 4 forces RGBA output; channels still receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels)
        return fail(stbi_failure_reason());
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
