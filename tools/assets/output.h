// Where the generator writes: files under OUTPUT_DIR/assets, pictures as PNG or JPEG,
// and the list of pictures kept for the contact sheet. An Output of scale 2 or 3 writes the
// pictures of that density set, OUTPUT_DIR/assets@2x (or @3x), under the same names, and
// nothing else: layouts, fonts' metrics, particle definitions and sounds are in design
// units and exist once.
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

// How one picture of a density set was written, for the generator's report.
struct PngChoice {
    std::string name;
    int bytes = 0;
    int full_colour_bytes = 0;
    bool palette = false;
    double error = 0;
};

class Output {
  public:
    explicit Output(std::filesystem::path root, int scale = 1);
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
    const std::vector<PngChoice>& choices() const { return choices_; }
    // Bytes of every file written so far.
    long long bytes_written() const { return bytes_written_; }
    bool failed() const { return failed_; }

  private:
    void write(const std::filesystem::path& path, const std::vector<unsigned char>& data);
    void keep(const std::string& name, const Picture& picture);

    std::filesystem::path root_;
    std::filesystem::path set_;  // root_/assets, or root_/assets@2x ...
    int scale_;
    std::vector<SheetEntry> sheet_;
    std::vector<PngChoice> choices_;
    long long bytes_written_ = 0;
    bool failed_ = false;
};

std::vector<unsigned char> encode_png(cairo_surface_t* surface);
// The folder of a density set under the output root: "assets", "assets@2x", "assets@3x".
std::string set_folder(int scale);
std::vector<unsigned char> encode_jpeg(cairo_surface_t* surface, int quality);

}  // namespace assets
