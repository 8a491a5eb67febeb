// Drawing kit of the asset generator: pictures backed by cairo surfaces, a palette,
// shape paths and outlined text in the game's rounded face.
// Everything here is deterministic: no font lookup by name, no hinting, fixed options.
#pragma once

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace assets {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB to a colour.
Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

void set_rgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void add_stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// An RGBA picture with its own cairo context. Coordinates are cairo's (y down), in design
// pixels: at `scale` 2 the surface has twice the pixels across and down, and the same drawing
// code fills them (cairo's device scale), so every density is drawn from one description.
class Picture {
  public:
    Picture(int width, int height, int scale = 1);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    // The design size; the surface is scale() times as many pixels each way.
    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }

  private:
    int width_;
    int height_;
    int scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// The rounded face used for every caption and digit, loaded from a fixed path.
class Face {
  public:
    explicit Face(const std::string& path);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool ok() const { return font_ != nullptr; }
    // Selects the face at the given pixel size on a context.
    void use(cairo_t* cr, double size) const;

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    cairo_font_face_t* font_ = nullptr;
};

enum class Align { left, center, right };

struct TextStyle {
    double size = 24;
    Rgb top = hex(0xffffff);     // fill gradient, top of the glyphs
    Rgb bottom = hex(0xffffff);  // fill gradient, baseline
    Rgb outline = hex(0x3a2a4a);
    double outline_width = 3;  // drawn outside the glyphs
    Align align = Align::center;
    bool shadow = true;  // soft drop shadow under the outline
};

// Width of a text at a size (advance, not ink).
double text_width(cairo_t* cr, const Face& face, const std::string& text, double size);

// Draws text whose cap height is centred on y (cairo coordinates).
void draw_text(cairo_t* cr, const Face& face, const std::string& text, double x, double y,
               const TextStyle& style);

// Paths (they only build the path; the caller fills or strokes).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points,
               double rotation_deg);
void heart_path(cairo_t* cr, double cx, double cy, double size);
void diamond_path(cairo_t* cr, double cx, double cy, double w, double h);
void clover_path(cairo_t* cr, double cx, double cy, double size);
void drop_path(cairo_t* cr, double cx, double cy, double size);

// A glossy jelly fill of the current shape built by `path`: vertical gradient from
// `light` to `dark`, a dark outline, and a white highlight near the top.
struct Gloss {
    Rgb light;
    Rgb dark;
    Rgb outline;
    double outline_width = 2.5;
    double highlight = 0.55;  // opacity of the top highlight, 0 for none
};
void glossy(cairo_t* cr, const std::function<void()>& path, double top, double bottom,
            const Gloss& g);

// A round push button face (disc with rim and gloss) of diameter d centred in the picture.
void round_button(cairo_t* cr, double cx, double cy, double d, Rgb base, bool pressed);
// A rounded pill button.
void pill_button(cairo_t* cr, double x, double y, double w, double h, Rgb base, bool pressed);

// Soft elliptic shadow.
void soft_shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

}  // namespace assets
