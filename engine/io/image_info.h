// Reads the pixel size of a PNG or JPEG picture from its header, without decoding pixels,
// so that sprites know their content size before the picture is first drawn.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {

// Width and height in pixels, or nothing (with the reason in `error` when given) for
// anything that is not a complete PNG header or a JPEG with a baseline, extended or
// progressive frame header. Safe on truncated and arbitrary bytes.
std::optional<Size> read_image_size(std::string_view bytes, std::string* error = nullptr);

// Whether a PNG or JPEG picture is all there: a PNG's chunks run whole up to its IEND, a
// JPEG's segments and scans up to its end-of-image marker. Picture decoders draw a cut file
// with its missing part grey instead of refusing it; this refuses it (with "cut short" in
// `error`). Safe on arbitrary bytes; pixels are not decoded.
bool image_is_whole(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
