// The browser build decodes pictures with stb_image, the desktop with SDL_image: every asset
// must come out the same from both (PNG to the byte; JPEG decoders may round differently).
#include "engine/render/stb_image_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/sdl_renderer.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which the decoder test below expects to be refused.
std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(StbImageDecoder, EveryAssetPictureDecodesAsSdlImageDecodesIt) {
    engine::StbImageDecoder stb;
    engine::SdlImageDecoder sdl;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ORBELUNE_TEST_ASSETS)) {
        const auto ext = entry.path().extension();
        // Other kinds of file are passed over, and so are endings in capitals, as the comparison
        // is exact.
        if (ext != ".png" && ext != ".jpg")
            continue;
        ++pictures;
        const std::string bytes = read_bytes(entry.path());
        std::string error;
        const auto mine = stb.decode(bytes, &error);
        ASSERT_TRUE(mine) << entry.path() << ": " << error;
        const auto theirs = sdl.decode(bytes, nullptr);
        ASSERT_TRUE(theirs) << entry.path();
        ASSERT_EQ(mine->width, theirs->width) << entry.path();
        ASSERT_EQ(mine->height, theirs->height) << entry.path();
        // The sizes must agree before the loop below indexes both buffers with one counter; the
        // assertion ends the test otherwise.
        ASSERT_EQ(mine->rgba.size(), theirs->rgba.size()) << entry.path();
        if (ext == ".png") {
            // PNG is lossless, so a single differing byte is an error. The check does not stop the
            // test, so later pictures are still compared.
            EXPECT_TRUE(mine->rgba == theirs->rgba) << entry.path() << " differs";
            continue;
        }
        long worst = 0, total = 0;
        for (size_t i = 0; i < mine->rgba.size(); ++i) {
            const long d = std::labs(long(mine->rgba[i]) - long(theirs->rgba[i]));
            worst = std::max(worst, d);
            total += d;
        }
        // No single channel value may be more than 24 off, and the mean must stay below 1.5. The
        // mean runs over all four channels: a picture of 100 by 100 has 40000 values, so its
        // differences must add up to less than 60000.
        EXPECT_LE(worst, 24) << entry.path();
        EXPECT_LT(double(total) / double(mine->rgba.size()), 1.5) << entry.path();
    }
    // Without this a folder holding no pictures would pass, since the loop would compare nothing.
    EXPECT_GT(pictures, 50) << "the assets were not found";
}

TEST(StbImageDecoder, RefusesWhatIsNoPictureAndACutOne) {
    engine::StbImageDecoder stb;
    std::string error;
    EXPECT_FALSE(stb.decode("", &error));
    EXPECT_FALSE(stb.decode("plain text, not a picture", &error));
    // The string is not cleared between the two calls, so this asks for a message from at least
    // one of them.
    EXPECT_FALSE(error.empty());
    const std::string png = read_bytes(std::filesystem::path(ORBELUNE_TEST_ASSETS) / "image/0.png");
    // Half of more than 200 bytes reaches past the PNG signature and header, 33 bytes together, so
    // the cut falls later in the file and the refusal cannot come from a missing header.
    ASSERT_GT(png.size(), 200u);
    EXPECT_FALSE(stb.decode(std::string_view(png).substr(0, png.size() / 2), &error))
        << "half a PNG";
}

}  // namespace
