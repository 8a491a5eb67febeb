// File output: PNG through cairo's writer, baseline JPEG through libjpeg.
#include "output.h"

#include <cstdio>
#include <fstream>

#include <jpeglib.h>

#include "png_small.h"

namespace assets {

namespace {

// Encodes cairo surfaces in memory and writes the bytes below an output root, with Output::write
// as the one way to disk. At scale 1, PNG files come from cairo, which hands its data to
// append_bytes piece by piece with the target vector as closure, and png and jpg also keep the
// surface for the sheet. At other scales png uses encode_small_png and records the outcome in
// choices_, while text, bytes and the two root functions silently do nothing.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<unsigned char> encode_png(cairo_surface_t* surface) {
    std::vector<unsigned char> data;
    // Finishes pending drawing, so that the pixels read next are up to date.
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(surface, append_bytes, &data);
    return data;
}

std::vector<unsigned char> encode_jpeg(cairo_surface_t* surface, int quality) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself and enlarges it as needed;
    // releasing it is left to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that field must be set before this call, and
    // quality and coding options after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        // cairo keeps native-endian 0xAARRGGBB words; backgrounds are opaque.
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            pixels + static_cast<std::size_t>(info.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {
            // The shifts take the channels out by value and drop alpha: 0xff3b1f63 becomes the
            // bytes 3b, 1f, 63.
            row[x * 3 + 0] = static_cast<unsigned char>((src[x] >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<unsigned char>((src[x] >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(src[x] & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // buffer and size are final only after this call, so the copy has to come later.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> data(buffer, buffer + size);
    std::free(buffer);
    return data;
}

std::string set_folder(int scale) {
    return scale == 1 ? "assets" : "assets@" + std::to_string(scale) + "x";
}

// Members are initialised in the order the class declares them. set_ must stay declared after
// root_, because it is built from root_ once the parameter has been moved away.
Output::Output(std::filesystem::path root, int scale)
    : root_(std::move(root)), set_(root_ / set_folder(scale)), scale_(scale) {}

// Gives back the references taken in keep, so surfaces obtained through sheet() should not be used
// beyond the Output's life without a reference of their own.
Output::~Output() {
    for (auto& entry : sheet_) {
        cairo_surface_destroy(entry.surface);
    }
}

void Output::write(const std::filesystem::path& path, const std::vector<unsigned char>& data) {
    std::error_code ec;
    // The error code is not examined here: if the folder is missing, the file fails to open and
    // the stream check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    if (!file) {
        std::fprintf(stderr, "error: cannot write %s\n", path.string().c_str());
        // Never reset, so one failure marks the whole run while later files are still attempted.
        failed_ = true;
    }
    bytes_written_ += static_cast<long long>(data.size());
}

void Output::keep(const std::string& name, const Picture& picture) {
    if (scale_ == 1)
        sheet_.push_back({name, cairo_surface_reference(picture.surface())});
}

void Output::png(const std::string& name, const Picture& picture) {
    if (scale_ == 1) {
        // The 1x set keeps cairo's own files: what every committed screenshot was drawn from.
        write(set_ / name, encode_png(picture.surface()));
    } else {
        SmallPng small = encode_small_png(picture.surface());
        choices_.push_back({name, static_cast<int>(small.bytes.size()), small.full_colour_bytes,
                            small.palette, small.error});
        write(set_ / name, small.bytes);
    }
    keep(name, picture);
}

void Output::jpg(const std::string& name, const Picture& picture, int quality) {
    write(set_ / name, encode_jpeg(picture.surface(), quality));
    keep(name, picture);
}

void Output::text(const std::string& name, const std::string& content) {
    if (scale_ == 1)
        write(set_ / name, std::vector<unsigned char>(content.begin(), content.end()));
}

void Output::bytes(const std::string& name, const std::vector<unsigned char>& data) {
    if (scale_ == 1)
        write(set_ / name, data);
}

void Output::root_png(const std::string& name, const Picture& picture) {
    if (scale_ == 1)
        write(root_ / name, encode_png(picture.surface()));
}

void Output::root_bytes(const std::string& name, const std::vector<unsigned char>& data) {
    if (scale_ == 1)
        write(root_ / name, data);
}

}  // namespace assets
