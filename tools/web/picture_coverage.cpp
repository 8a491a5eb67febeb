// What each picture shows, for the page's file list (make_page.mjs): run by Node.js at build
// time, so that the browser, which decodes the pictures itself, never scans their pixels.
// Usage: node picture_coverage.js FILE... ; prints one line a file, in order:
// [width, height, opaque (0 or 1), left, top, right, bottom] (right and bottom exclusive),
// or null for a file that is not a picture it can decode.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/stb_image_decoder.h"

int main(int argc, char** argv) {
    engine::StbImageDecoder decoder;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::string error;
        const auto image = in ? decoder.decode(bytes, &error) : std::nullopt;
        if (!image) {
            std::fprintf(stderr, "picture_coverage: %s: %s\n", argv[i], error.c_str());
            std::printf("null\n");
            ++failed;
            continue;
        }
        const engine::PictureCoverage c = engine::coverage_of(*image);
        std::printf("[%d,%d,%d,%d,%d,%d,%d]\n", image->width, image->height, c.opaque ? 1 : 0,
                    c.left, c.top, c.right, c.bottom);
    }
    return failed ? 1 : 0;
}
