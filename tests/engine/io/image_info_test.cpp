/*
 * Tests two readers of picture bytes: read_image_size, which needs only the header, and
 * image_is_whole, which must find the end of the picture. Small builders put together PNG and JPEG
 * headers byte by byte, and the tests then cut them, change single bytes or append scans. The
 * pictures of the game serve as real input beside the built ones.
 */
#include "engine/io/image_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/file_system.h"

namespace engine {
namespace {

// High byte first, as PNG and JPEG store numbers: 480 is 0x01E0 and gives 01 E0.
std::string be16(unsigned v) {
    return {char(v >> 8), char(v & 0xff)};
}
// The upper half goes first: 70000 is 0x00011170 and gives 00 01 11 70.
std::string be32(unsigned v) {
    return be16(v >> 16) + be16(v & 0xffff);
}

// Signature, then an IHDR chunk of 13 data bytes: width, height and five more. The checksum is
// left at 0, so the tests built on this header also rely on the readers not checking it.
std::string png_header(unsigned width, unsigned height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// The length field counts its own two bytes but not the marker, so a body of 10 bytes is written
// with length 12.
std::string segment(unsigned char marker, const std::string& body) {
    return std::string{'\xff', char(marker)} + be16(unsigned(body.size()) + 2) + body;
}

// A JPEG header up to the frame header, with the segments encoders put before it.
std::string jpeg_header(unsigned char sof, unsigned width, unsigned height) {
    return std::string("\xff\xd8", 2) +
           segment(0xe0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
           segment(0xe1, std::string(300, 'x')) +    // an EXIF-like blob
           std::string("\xff\xff", 2) +              // fill bytes before a marker
           segment(0xdb, std::string(65, '\x01')) +  // quantisation table
           segment(0xc4, std::string(30, '\x00')) +  // Huffman table: not a frame header
           segment(sof, std::string("\x08", 1) + be16(height) + be16(width) +
                            std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10)) +
           segment(0xda, std::string(10, '\0'));
}

TEST(ImageInfo, ReadsPngAndJpegSizes) {
    // A width of 70000 needs more than 16 bits, which shows that all four PNG bytes count; 65535
    // is the largest size a two-byte JPEG field can hold.
    const struct {
        const char* what;
        std::string bytes;
        Size size;
    } cases[] = {
        {"png", png_header(480, 800), {480, 800}},
        {"png, wide", png_header(70000, 1), {70000, 1}},
        {"baseline jpeg", jpeg_header(0xc0, 480, 800), {480, 800}},
        {"extended jpeg", jpeg_header(0xc1, 3, 65535), {3, 65535}},
        {"progressive jpeg", jpeg_header(0xc2, 640, 480), {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // A refusal is an empty optional, which equals no Size, so it fails here and prints its
        // reason.
        EXPECT_EQ(read_image_size(c.bytes, &error), c.size) << error;
    }
}

TEST(ImageInfo, ReadsARealPngFile) {
    const auto bytes = FileSystem(std::filesystem::path(ORBELUNE_FIXTURES) / "io" / "assets")
                           .read_file("image/tiny.png", nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(read_image_size(*bytes), (Size{3, 2}));
}

TEST(ImageInfo, RefusesEveryPrefixOfAHeader) {
    // The PNG size ends at byte 24: signature 8, chunk length 4, type 4, width 4, height 4. The
    // JPEG size ends 9 bytes from the start of the frame marker: marker 2, length 2, precision 1,
    // height 2, width 2.
    for (const std::string& whole : {png_header(10, 20), jpeg_header(0xc0, 10, 20)}) {
        // Cut before the last byte of the size fields, every prefix must fail cleanly.
        const size_t needed = whole[0] == '\x89' ? 24 : whole.find("\xff\xc0") + 9;
        for (size_t n = 0; n < needed; ++n) {
            EXPECT_FALSE(read_image_size(whole.substr(0, n))) << "prefix of " << n << " bytes";
        }
        // Exactly the needed bytes are enough, although the chunk or segment itself is still
        // incomplete.
        EXPECT_TRUE(read_image_size(whole.substr(0, needed)));
    }
}

TEST(ImageInfo, RefusesGarbageAndUnsupportedKinds) {
    // Bytes 0 and 1 are the start marker, 2 and 3 the APP0 marker, 4 and 5 its length 00 10, so
    // clearing byte 5 makes the length 0.
    std::string zero_length = jpeg_header(0xc0, 10, 20);
    zero_length[5] = 0;  // APP0 length 0 would loop for ever if trusted
    std::string bad_ihdr = png_header(10, 20);
    bad_ihdr[12] = 'X';
    // 0x80000000 is 2^31, one more than the largest size PNG allows.
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty", "", "neither a PNG nor a JPEG picture"},
        {"gif", "GIF89a\x10\0\x10\0", "neither a PNG nor a JPEG picture"},
        {"png of width 0", png_header(0, 5), "PNG with an invalid size"},
        {"png over 2^31", png_header(0x80000000u, 5), "PNG with an invalid size"},
        {"png without IHDR", bad_ihdr, "PNG without an IHDR chunk first"},
        {"lossless jpeg", jpeg_header(0xc3, 10, 20),
         "unsupported JPEG coding (not baseline/progressive)"},
        {"arithmetic jpeg", jpeg_header(0xc9, 10, 20),
         "unsupported JPEG coding (not baseline/progressive)"},
        {"jpeg of height 0", jpeg_header(0xc0, 10, 0), "JPEG with an invalid size"},
        {"jpeg segment length 0", zero_length, "JPEG with a bad segment length"},
        {"scan before frame", std::string("\xff\xd8", 2) + segment(0xda, "abc"),
         "JPEG without a frame header"},
        {"jpeg garbage after SOI", std::string("\xff\xd8garbage", 9),
         "JPEG without a frame header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(read_image_size(c.bytes, &error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(ImageInfo, EveryPictureOfTheGameIsWholeAndACutCopyIsNot) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ORBELUNE_SOURCE_ASSETS)) {
        const auto extension = entry.path().extension();
        if (extension != ".png" && extension != ".jpg")
            continue;
        ++pictures;
        SCOPED_TRACE(entry.path().string());
        const auto name = std::filesystem::relative(entry.path(), ORBELUNE_SOURCE_ASSETS);
        std::string error;
        const auto bytes = FileSystem(ORBELUNE_SOURCE_ASSETS).read_file(name.string(), &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_TRUE(image_is_whole(*bytes, &error)) << error;
        // In half (the lower half lost), and only the last byte or two of the end marker.
        for (const size_t keep : {bytes->size() / 2, bytes->size() - 1, bytes->size() - 2}) {
            EXPECT_FALSE(image_is_whole(bytes->substr(0, keep), &error)) << keep;
            EXPECT_NE(error.find("cut short"), std::string::npos) << error;
        }
    }
    // Without this count, an empty asset folder would let the loop pass with no picture checked.
    EXPECT_GT(pictures, 50);
}

TEST(ImageInfo, AJpegScanEndsOnlyAtARealMarker) {
    // Stuffed 0xFF bytes, a restart marker and fill bytes inside the scan, then a second
    // scan as progressive files have.
    const std::string scan = std::string("\x12\xff\x00\x34\xff\xd0\x56\xff\xff", 9);
    // A table segment stands between the scans, so the check has to go back to walking segments
    // after the first scan.
    const std::string two_scans = jpeg_header(0xc2, 8, 8) + scan +
                                  segment(0xc4, std::string(30, '\0')) +
                                  segment(0xda, std::string(10, '\0')) + scan;
    const std::string end("\xff\xd9", 2);
    EXPECT_TRUE(image_is_whole(jpeg_header(0xc0, 8, 8) + scan + end));
    EXPECT_TRUE(image_is_whole(two_scans + end));
    EXPECT_FALSE(image_is_whole(two_scans)) << "no end-of-image marker";
    EXPECT_FALSE(image_is_whole(png_header(8, 8))) << "no IEND chunk";
    // IEND has no data: length 0, the type, then the checksum of the type alone. No pixel data
    // comes before it, so the result rests on the chunks being complete, not on a picture that can
    // be decoded.
    EXPECT_TRUE(image_is_whole(png_header(8, 8) + be32(0) + "IEND" + be32(0xae426082)));
    std::string error;
    EXPECT_FALSE(image_is_whole("GIF89a", &error));
    EXPECT_EQ(error, "neither a PNG nor a JPEG picture");
}

}  // namespace
}  // namespace engine
