#include "engine/platform/web_picture_decoder.h"

#include <string>

#include "engine/io/image_info.h"

// Defined by engine/platform/web_library.js.
extern "C" {
int orbelune_web_take_picture(const char* path, int* out);
void orbelune_web_release_held(int id);
}

namespace engine {

std::optional<DecodedImage> WebPictureDecoder::decode(std::string_view bytes, std::string* error) {
    return stb_.decode(bytes, error);
}

std::optional<DecodedImage> WebPictureDecoder::decode_file(std::string_view path,
                                                           std::string_view bytes,
                                                           std::string* error) {
    int taken[8] = {};
    if (!orbelune_web_take_picture(std::string(path).c_str(), taken))
        return stb_.decode(bytes, error);
    // The picture the browser decoded must be the file's: its size is the one its header
    // gives, which the sprites were laid out by.
    const auto size = read_image_size(bytes, nullptr);
    if (!size || int(size->width) != taken[1] || int(size->height) != taken[2]) {
        orbelune_web_release_held(taken[0]);
        return stb_.decode(bytes, error);
    }
    DecodedImage image;
    image.width = taken[1];
    image.height = taken[2];
    image.held = taken[0];
    image.coverage = PictureCoverage{taken[3] != 0, taken[4], taken[5], taken[6], taken[7]};
    return image;
}

}  // namespace engine
