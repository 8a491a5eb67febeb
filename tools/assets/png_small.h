// PNG files for the high-density sets, as small as they can be without a visible change:
// each picture is quantised to a palette (libimagequant) and the palette file is kept only
// where the quantisation error stays below what an eye can tell apart and it is smaller;
// otherwise the full-colour file, written at libpng's strongest compression.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assets {

struct SmallPng {
    std::vector<unsigned char> bytes;
    bool palette = false;
    int full_colour_bytes = 0;  // what the full-colour file would have weighed
    double error = 0;           // the palette's mean square error (0..255 per channel)
};

SmallPng encode_small_png(cairo_surface_t* surface);

}  // namespace assets
