// Small PNGs: straight RGBA out of cairo's premultiplied pixels, a palette from
// libimagequant, and libpng to write either file.
#include "png_small.h"

#include <libimagequant.h>
#include <png.h>

#include <cstdint>
#include <cstdio>

namespace assets {

namespace {

// Mean square error per channel (0..255 scale) past which a palette shows: banding in the
// soft glows and shadows. Flat-coloured pictures stay far below it, glows rise above.
constexpr double max_palette_error = 2.0;

// A tightly packed copy of a picture, 4 bytes a pixel with no padding between rows, so pixel (x,
// y) starts at (y * width + x) * 4.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // straight alpha, rows top to bottom
    // Starts true and is cleared by the first pixel whose alpha is below 255.
    bool opaque = true;
};

// Expects an image surface in ARGB32 format, since each pixel is read as a 32-bit word with alpha
// in the top byte.
Pixels straight_rgba(cairo_surface_t* surface) {
    // Finishes any pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    Pixels p;
    p.width = cairo_image_surface_get_width(surface);
    p.height = cairo_image_surface_get_height(surface);
    // The stride is in bytes and may be larger than width * 4, so rows are located by it and not
    // by the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < p.width; ++x) {
            // cairo keeps native-endian premultiplied 0xAARRGGBB words.
            const std::uint32_t v = row[x];
            // Adding a / 2 rounds to nearest: with a = 128 and c = 64, (16320 + 64) / 128 = 128.
            // Premultiplied channels do not exceed alpha, so the result stays within 255. Fully
            // transparent pixels become zero, which also avoids dividing by zero.
            const unsigned a = v >> 24;
            unsigned char* out = &p.rgba[(std::size_t(y) * p.width + x) * 4];
            auto unmultiply = [a](unsigned c) {
                return static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a);
            };
            out[0] = unmultiply((v >> 16) & 0xff);
            out[1] = unmultiply((v >> 8) & 0xff);
            out[2] = unmultiply(v & 0xff);
            out[3] = static_cast<unsigned char>(a);
            p.opaque = p.opaque && a == 255;
        }
    }
    return p;
}

// Called by libpng for each chunk of output; the io pointer is the vector that write_png
// registered.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// One PNG file from rows of `channels` bytes a pixel (or palette indices).
std::vector<unsigned char> write_png(int width, int height, int colour_type,
                                     const std::vector<const unsigned char*>& rows,
                                     const liq_palette* palette) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back to this setjmp, so a failure at any step frees
    // both structs and returns an empty vector.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        // Indexed pixels compress best unfiltered.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_color colours[256];
        png_byte alphas[256];
        // PNG treats palette entries beyond the end of tRNS as opaque, so alphas are written only
        // up to the last translucent one. If that is entry 3, four are stored; if there is none,
        // the chunk is left out.
        int last_translucent = -1;
        for (unsigned i = 0; i < palette->count; ++i) {
            colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
            alphas[i] = palette->entries[i].a;
            if (alphas[i] != 255)
                last_translucent = static_cast<int>(i);
        }
        png_set_PLTE(png, info, colours, static_cast<int>(palette->count));
        if (last_translucent >= 0)
            png_set_tRNS(png, info, alphas, last_translucent + 1, nullptr);
    }
    // Writes the header chunks, so the palette and transparency must be set before this call.
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Drops the alpha channel when every pixel is opaque, so a 2 x 1 picture packs from 8 bytes to 6.
// The row pointers refer to packed or to p, and both outlive the write.
std::vector<unsigned char> full_colour(const Pixels& p) {
    const int channels = p.opaque ? 3 : 4;
    std::vector<unsigned char> packed;
    const unsigned char* source = p.rgba.data();
    if (p.opaque) {
        packed.reserve(std::size_t(p.width) * p.height * 3);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            packed.insert(packed.end(), &p.rgba[i], &p.rgba[i] + 3);
        source = packed.data();
    }
    std::vector<const unsigned char*> rows(static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        rows[std::size_t(y)] = source + std::size_t(y) * p.width * channels;
    return write_png(p.width, p.height, p.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, rows,
                     nullptr);
}

}  // namespace

// Encodes the picture both ways and returns the full-colour file unless the palette one passes
// every test. If quantising fails, the full-colour bytes simply remain.
SmallPng encode_small_png(cairo_surface_t* surface) {
    const Pixels p = straight_rgba(surface);
    SmallPng result;
    result.bytes = full_colour(p);
    result.full_colour_bytes = static_cast<int>(result.bytes.size());

    liq_attr* attr = liq_attr_create();
    liq_set_speed(attr, 1);  // the slowest, best palette: made once, downloaded often
    // The image refers to p's pixels without copying them, so p must outlive it. The final 0
    // selects the library's default gamma.
    liq_image* image = liq_image_create_rgba(attr, p.rgba.data(), p.width, p.height, 0);
    liq_result* quantised = nullptr;
    if (image && liq_image_quantize(image, attr, &quantised) == LIQ_OK) {
        liq_set_dithering_level(quantised, 1.0f);
        std::vector<unsigned char> indices(static_cast<std::size_t>(p.width) * p.height);
        // Remapping comes before liq_get_palette because it may still refine the palette.
        if (liq_write_remapped_image(quantised, image, indices.data(), indices.size()) == LIQ_OK) {
            result.error = liq_get_remapping_error(quantised);
            std::vector<const unsigned char*> rows(static_cast<std::size_t>(p.height));
            for (int y = 0; y < p.height; ++y)
                rows[std::size_t(y)] = indices.data() + std::size_t(y) * p.width;
            std::vector<unsigned char> indexed = write_png(
                p.width, p.height, PNG_COLOR_TYPE_PALETTE, rows, liq_get_palette(quantised));
            // An error of exactly 2.0 is accepted, but a file of equal size is not. The error
            // stays in the result even when the palette is rejected.
            if (!indexed.empty() && result.error <= max_palette_error &&
                indexed.size() < result.bytes.size()) {
                result.bytes = std::move(indexed);
                result.palette = true;
            }
        }
        // The palette belongs to this object, so it is released only after write_png has used it.
        liq_result_destroy(quantised);
    }
    if (image)
        liq_image_destroy(image);
    liq_attr_destroy(attr);
    return result;
}

}  // namespace assets
