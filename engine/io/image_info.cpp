/*
 * Walks the chunk or segment structure of PNG and JPEG bytes held in memory, to find the picture's
 * size or to tell whether the data reaches its end marker. Both entry points choose the format by
 * the leading bytes, and the walkers rely on that check: they start past the signature without
 * testing it again. Offsets are checked against the buffer before the bytes there are read. The
 * first problem met ends the walk with a reason.
 */
#include "engine/io/image_info.h"

#include <cstdint>

namespace engine {

namespace {

// The caller must have checked that four bytes exist at `at`. Going through uint8_t keeps a byte
// of 0x80 or more from being sign-extended into the higher bits where char is signed.
uint32_t big_endian_32(std::string_view bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

uint32_t big_endian_16(std::string_view bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 8 | uint32_t(uint8_t(bytes[at + 1]));
}

std::optional<Size> fail(std::string* error, const char* reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);

std::optional<Size> read_png_size(std::string_view bytes, std::string* error) {
    // Signature, then the IHDR chunk: length, type, width, height, ...
    if (bytes.size() < 8 + 8 + 8)
        return fail(error, "truncated PNG header");
    // After the 8 signature bytes come the chunk length at 8, its type at 12, then width at 16 and
    // height at 20, so the 24 bytes checked above cover every read here. IHDR data is 13 bytes
    // long.
    if (bytes.substr(12, 4) != "IHDR" || big_endian_32(bytes, 8) < 13) {
        return fail(error, "PNG without an IHDR chunk first");
    }
    const uint32_t width = big_endian_32(bytes, 16);
    const uint32_t height = big_endian_32(bytes, 20);
    // The format caps both at 2^31 - 1; zero is invalid.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        return fail(error, "PNG with an invalid size");
    }
    // A float holds whole numbers exactly up to 2^24; a larger side may be rounded.
    return Size{float(width), float(height)};
}

std::optional<Size> read_jpeg_size(std::string_view bytes, std::string* error) {
    size_t at = 2;  // past the start-of-image marker
    while (true) {
        // Markers may be preceded by any number of 0xFF fill bytes.
        if (at >= bytes.size() || uint8_t(bytes[at]) != 0xff) {
            return fail(error, "JPEG without a frame header");
        }
        while (at < bytes.size() && uint8_t(bytes[at]) == 0xff)
            ++at;
        if (at >= bytes.size())
            return fail(error, "truncated JPEG");
        const uint8_t marker = uint8_t(bytes[at++]);
        // Stand-alone markers carry no length.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;
        // A scan or the end of the image before any frame header means no size will be found by
        // walking on: scan data has no length to skip by.
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || marker == 0x00) {
            return fail(error, "JPEG without a frame header");
        }
        if (at + 2 > bytes.size())
            return fail(error, "truncated JPEG");
        const uint32_t length = big_endian_16(bytes, at);
        if (length < 2)
            return fail(error, "JPEG with a bad segment length");
        // C4, C8 and CC lie inside the range of frame headers but are not frame headers: C4 holds
        // Huffman tables, for example.
        const bool sof =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (sof) {
            // Baseline (C0), extended sequential (C1) and progressive (C2) are what the
            // picture decoder handles; the lossless and arithmetic kinds are refused here
            // rather than failing later at draw time.
            if (marker > 0xc2)
                return fail(error, "unsupported JPEG coding (not baseline/progressive)");
            // From `at`: length (2 bytes), precision (1), height (2), width (2). That puts height
            // at +3 and width at +5, and the last byte read at +6.
            if (length < 8 || at + 7 > bytes.size())
                return fail(error, "truncated JPEG frame header");
            const uint32_t height = big_endian_16(bytes, at + 3);
            const uint32_t width = big_endian_16(bytes, at + 5);
            if (width == 0 || height == 0)
                return fail(error, "JPEG with an invalid size");
            return Size{float(width), float(height)};
        }
        // The length counts its own two bytes but not the marker, so this lands on the next
        // marker. A length running past the end is caught by the check at the top of the loop.
        at += length;
    }
}

bool refuse(std::string* error, const char* reason) {
    if (error)
        *error = reason;
    return false;
}

bool png_is_whole(std::string_view bytes, std::string* error) {
    // Chunks: length, type, data, CRC; the last one is IEND.
    size_t at = png_signature.size();
    // 12 is the length, type and CRC around the data. An empty IEND at offset 33 needs a file of
    // 45 bytes; with 44 the loop ends and the picture is refused.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = big_endian_32(bytes, at);
        if (length > 0x7fffffffu)
            return refuse(error, "PNG with a bad chunk length");
        // Subtracting cannot wrap, as the loop condition guarantees the 12 bytes, and no sum with
        // an untrusted length is needed. The CRC is counted but not verified.
        if (bytes.size() - at - 12 < length)
            return refuse(error, "PNG cut short");
        if (bytes.substr(at + 4, 4) == "IEND")
            return true;
        at += 12 + size_t(length);
    }
    return refuse(error, "PNG cut short (no IEND chunk)");
}

// Unlike the size walk, this one goes on through frame headers and scans, since only the
// end-of-image marker proves the picture complete. A progressive file has several scans, each
// taking another turn of the loop.
bool jpeg_is_whole(std::string_view bytes, std::string* error) {
    size_t at = 2;  // past the start-of-image marker
    while (true) {
        if (at >= bytes.size())
            return refuse(error, "JPEG cut short (no end-of-image marker)");
        if (uint8_t(bytes[at]) != 0xff)
            return refuse(error, "JPEG with bytes between its segments");
        while (at < bytes.size() && uint8_t(bytes[at]) == 0xff)
            ++at;
        if (at >= bytes.size())
            return refuse(error, "JPEG cut short");
        const uint8_t marker = uint8_t(bytes[at++]);
        // Whatever follows the end marker is not looked at.
        if (marker == 0xd9)
            return true;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;
        if (at + 2 > bytes.size())
            return refuse(error, "JPEG cut short");
        const size_t length = big_endian_16(bytes, at);
        if (length < 2)
            return refuse(error, "JPEG with a bad segment length");
        if (bytes.size() - at < length)
            return refuse(error, "JPEG cut short");
        at += length;
        // Other segments end where their length says; only a scan header is followed by data of
        // unstated length, which has to be searched for the next marker.
        if (marker != 0xda)
            continue;
        // Entropy-coded data after a scan header: a 0xFF in it is followed by 0 (a stuffed
        // byte) or a restart marker; anything else is the next marker.
        while (at + 1 < bytes.size()) {
            // With FF FF D9 the first FF is stepped over as fill, and the second, followed by D9,
            // stops the search. `at` then rests on an FF, as the top of the outer loop requires.
            if (uint8_t(bytes[at]) == 0xff) {
                const uint8_t next = uint8_t(bytes[at + 1]);
                if (next != 0x00 && !(next >= 0xd0 && next <= 0xd7) && next != 0xff)
                    break;
            }
            ++at;
        }
        // True only when the search ran out of bytes: a stop at a marker leaves at least one byte
        // after `at`.
        if (at + 1 >= bytes.size())
            return refuse(error, "JPEG cut short");
    }
}

}  // namespace

bool image_is_whole(std::string_view bytes, std::string* error) {
    // On fewer than 8 bytes substr returns what there is, which cannot equal the signature, so
    // short input needs no check of its own.
    if (bytes.substr(0, 8) == png_signature)
        return png_is_whole(bytes, error);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xd8)
        return jpeg_is_whole(bytes, error);
    return refuse(error, "neither a PNG nor a JPEG picture");
}

std::optional<Size> read_image_size(std::string_view bytes, std::string* error) {
    if (bytes.substr(0, 8) == png_signature)
        return read_png_size(bytes, error);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xd8) {
        return read_jpeg_size(bytes, error);
    }
    return fail(error, "neither a PNG nor a JPEG picture");
}

}  // namespace engine
