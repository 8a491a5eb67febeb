// Where the generator writes: files under OUTPUT_DIR/assets, pictures as PNG or JPEG,
// and the list of pictures kept for the contact sheet.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "draw.h"

namespace assets {

struct SheetEntry {
    std::string name;
    cairo_surface_t* surface;  // a reference held by the Output
};

class Output {
  public:
    explicit Output(std::filesystem::path root);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Names are relative to the assets folder ("image/0.png").
    void png(const std::string& name, const Picture& picture);
    void jpg(const std::string& name, const Picture& picture, int quality);
    void text(const std::string& name, const std::string& content);
    void bytes(const std::string& name, const std::vector<unsigned char>& data);
    // A file outside the assets folder ("docs/assets.png").
    void root_png(const std::string& name, const Picture& picture);
    void root_bytes(const std::string& name, const std::vector<unsigned char>& data);

    const std::vector<SheetEntry>& sheet() const { return sheet_; }
    bool failed() const { return failed_; }

  private:
    void write(const std::filesystem::path& path, const std::vector<unsigned char>& data);
    void keep(const std::string& name, const Picture& picture);

    std::filesystem::path root_;
    std::vector<SheetEntry> sheet_;
    bool failed_ = false;
};

std::vector<unsigned char> encode_png(cairo_surface_t* surface);
std::vector<unsigned char> encode_jpeg(cairo_surface_t* surface, int quality);

}  // namespace assets
