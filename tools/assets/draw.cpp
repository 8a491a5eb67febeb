// Drawing kit: palette helpers, shape paths, glossy fills and outlined text.
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {
// Colours are blended as fractions from 0 to 1, shape functions append outlines to a cairo
// context, and glossy() or draw_text() paints such outlines in layers. The buttons stack these
// pieces: a shadow, a darker rim, then a glossy face that shifts down when pressed. The shared
// state is the context itself. cairo_save() covers colour, line width, transform and clip but not
// the current path, so the painting functions begin with cairo_new_path() and the shape functions
// do not.
constexpr double pi = 3.14159265358979323846;
}

// Each byte is shifted down, masked and divided by 255, so 0xff9a3c gives 1.0, about 0.604 and
// about 0.235. Bits above the lowest 24 are ignored.
Rgb hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// Linear blend per channel: t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it
// within 0 to 1.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A channel moves the fraction t of its distance to 1: 0.2 with t = 0.35 becomes 0.48.
Rgb lighter(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
// Blending with black multiplies a channel by 1 - t: 0.8 with t = 0.45 becomes 0.44.
Rgb darker(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void set_rgb(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void add_stop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

Picture::Picture(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale)),
      cr_(nullptr) {
    if (scale != 1)
        cairo_surface_set_device_scale(surface_, scale, scale);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
    // Round joins keep thick outlines from spiking at sharp corners of letters and shapes; round
    // caps also lengthen open lines by half their width at each end.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Each step needs the one before it. A failure returns early with the later pointers still null,
// which makes ok() false and tells the destructor what there is to release.
Face::Face(const std::string& path) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    font_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
}

// Release runs in reverse order of creation, because font_ wraps face_ and face_ belongs to
// library_.
Face::~Face() {
    if (font_ != nullptr) {
        cairo_font_face_destroy(font_);
    }
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

// Changes the context without saving it, so the face, size and options stay selected until the
// caller restores or replaces them.
void Face::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, font_);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, outlines and advances are not rounded to the pixel grid, so text keeps the
    // same proportions and layout at different picture scales.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Leaves the face selected on the context. The advance also counts leading and trailing spaces,
// which have no ink.
double text_width(cairo_t* cr, const Face& face, const std::string& text, double size) {
    face.use(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void draw_text(cairo_t* cr, const Face& face, const std::string& text, double x, double y,
               const TextStyle& style) {
    cairo_save(cr);
    face.use(cr, style.size);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    // The bearing is negative for ink above the baseline because y grows downward, hence the sign
    // change. Measuring "H" instead of the text keeps captions level whatever letters they
    // contain.
    const double cap_height = -cap.y_bearing;
    const double width = text_width(cr, face, text, style.size);
    double left = x;
    if (style.align == Align::center) {
        left = x - width / 2;
    } else if (style.align == Align::right) {
        left = x - width;
    }
    // With y = 18 and a cap height of 10 the baseline is 23, so capitals span 13 to 23.
    const double baseline = y + cap_height / 2;

    cairo_new_path(cr);
    if (style.shadow) {
        cairo_move_to(cr, left, baseline + style.size * 0.07);
        cairo_text_path(cr, text.c_str());
        cairo_set_line_width(cr, style.outline_width * 2 + 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
        // The path is kept so that the same glyphs can be filled too. The fill then clears it,
        // which is why the text path is built again from a new start point for the visible text.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.outline_width > 0) {
        // A stroke is centred on the glyph edge, so it is drawn at twice the wanted width; the
        // fill painted afterwards covers the inner half.
        cairo_set_line_width(cr, style.outline_width * 2);
        set_rgb(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans only the cap height; descenders below the baseline continue in the bottom
    // colour.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, baseline - cap_height, 0, baseline);
    add_stop(fill, 0, style.top);
    add_stop(fill, 1, style.bottom);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that opposite corners cannot overlap. Passing
    // too large a radius is a simple way to get a full pill shape.
    r = std::min({r, w / 2, h / 2});
    // Drops the current point; otherwise the first arc would be joined to whatever was drawn
    // before. The arcs then run clockwise on screen, and cairo adds the straight sides between
    // them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// Joins points * 2 corners with straight lines, alternating between r_out and r_in; five points
// give ten corners 36 degrees apart.
void star_path(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points,
               double rotation_deg) {
    // Slightly rounded tips: each corner is a short curve through the tip.
    cairo_new_sub_path(cr);
    // Angle 0 points right in cairo, so 90 degrees are taken off to make the first tip point up at
    // rotation 0.
    const double start = (rotation_deg - 90) * pi / 180;
    for (int i = 0; i < points * 2; ++i) {
        const double a = start + i * pi / points;
        const double r = (i % 2 == 0) ? r_out : r_in;
        const double px = cx + r * std::cos(a);
        const double py = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

// Runs from the bottom tip up the left side to the dip, then down the right. The right curves
// mirror the left ones with their control points in reverse order, so a change to one side needs
// the same change on the other.
void heart_path(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.62, cx - s * 1.02, cy + s * 0.2, cx - s * 0.98,
                   cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.95, cy - s * 0.8, cx - s * 0.35, cy - s * 1.0, cx, cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.35, cy - s * 1.0, cx + s * 0.95, cy - s * 0.8, cx + s * 0.98,
                   cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.02, cy + s * 0.2, cx + s * 0.35, cy + s * 0.62, cx,
                   cy + s * 0.95);
    cairo_close_path(cr);
}

void diamond_path(cairo_t* cr, double cx, double cy, double w, double h) {
    // A cut gem: flat table on top, point at the bottom.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - w * 0.25, cy - h * 0.5);
    cairo_line_to(cr, cx + w * 0.25, cy - h * 0.5);
    cairo_line_to(cr, cx + w * 0.5, cy - h * 0.16);
    cairo_line_to(cr, cx, cy + h * 0.5);
    cairo_line_to(cr, cx - w * 0.5, cy - h * 0.16);
    cairo_close_path(cr);
}

void clover_path(cairo_t* cr, double cx, double cy, double size) {
    // Four round leaves around a centre.
    const double r = size * 0.24;
    const double d = size * 0.22;
    for (int i = 0; i < 4; ++i) {
        const double a = i * pi / 2 + pi / 4;
        cairo_new_sub_path(cr);
        // The leaves and the centre disc overlap and turn the same way, so the winding rule fills
        // them as one solid shape; even-odd would leave holes.
        cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), r, 0, 2 * pi);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, size * 0.2, 0, 2 * pi);
}

// The round part reaches 0.14 + 0.36 = 0.5 of size below cy and the tip lies 0.5 above it, so the
// drop is exactly size tall.
void drop_path(cairo_t* cr, double cx, double cy, double size) {
    const double r = size * 0.36;
    const double by = cy + size * 0.14;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - size * 0.5);
    cairo_curve_to(cr, cx + r * 0.5, by - r * 1.3, cx + r, by - r * 0.6, cx + r, by);
    cairo_arc(cr, cx, by, r, 0, pi);
    cairo_curve_to(cr, cx - r, by - r * 0.6, cx - r * 0.5, by - r * 1.3, cx, cy - size * 0.5);
    cairo_close_path(cr);
}

void glossy(cairo_t* cr, const std::function<void()>& path, double top, double bottom,
            const Gloss& g) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    // The callback runs once and only has to append its outline; the same path then serves for the
    // stroke, the fill and the clip.
    path();
    if (g.outline_width > 0) {
        cairo_set_line_width(cr, g.outline_width * 2);
        set_rgb(cr, g.outline);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, bottom);
    add_stop(fill, 0, g.light);
    add_stop(fill, 0.55, mix(g.light, g.dark, 0.6));
    add_stop(fill, 1, g.dark);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    if (g.highlight > 0) {
        // Clipping keeps the highlight inside the shape and also empties the path, so the ellipse
        // below starts fresh.
        cairo_clip(cr);
        const double h = bottom - top;
        cairo_pattern_t* shine = cairo_pattern_create_linear(0, top, 0, top + h * 0.5);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, g.highlight);
        cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
        cairo_set_source(cr, shine);
        double x1, y1, x2, y2;
        // The caller gives only the top and bottom, so the width of the highlight is taken from
        // the bounds of the clip.
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_save(cr);
        cairo_translate(cr, (x1 + x2) / 2, top + h * 0.22);
        cairo_scale(cr, (x2 - x1) * 0.36, h * 0.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
        // Restoring drops the stretched transform but keeps the ellipse in the path. It spans 2 to
        // 42 percent of the height, while the shine fades out at 50 percent.
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_reset_clip(cr);
    }
    cairo_restore(cr);
}

void round_button(cairo_t* cr, double cx, double cy, double d, Rgb base, bool pressed) {
    const double r = d / 2;
    const double sink = pressed ? d * 0.03 : 0;
    // Rim: a darker disc offset downward gives the button its height.
    cairo_save(cr);
    if (!pressed) {
        soft_shadow(cr, cx, cy + r * 0.9, r * 0.8, r * 0.16, 0.25);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + d * 0.04, r - 2, 0, 2 * pi);
    set_rgb(cr, darker(base, 0.45));
    cairo_fill(cr);
    // For d = 100 the rim has radius 48 and sits 4 below the centre, while the face has radius 44
    // and sits 2 above it. That shows 10 of rim under the face, or 7 when pressed, before the
    // face's outline.
    const double face_r = r - 2 - d * 0.04;
    const double fy = cy - d * 0.02 + sink;
    Gloss g{lighter(base, pressed ? 0.15 : 0.35), darker(base, pressed ? 0.3 : 0.15),
            darker(base, 0.6), 2.0, pressed ? 0.3 : 0.6};
    glossy(
        cr, [&] { cairo_arc(cr, cx, fy, face_r, 0, 2 * pi); }, fy - face_r, fy + face_r, g);
    cairo_restore(cr);
}

void pill_button(cairo_t* cr, double x, double y, double w, double h, Rgb base, bool pressed) {
    const double r = h / 2;
    // For h = 50 the depth is 4.5, and face and rim are both 41.5 high. Pressing lowers the face
    // by 3.15, so 1.35 of the rim still shows.
    const double depth = h * 0.09;
    const double sink = pressed ? depth * 0.7 : 0;
    cairo_save(cr);
    if (!pressed) {
        soft_shadow(cr, x + w / 2, y + h - 1, w * 0.45, h * 0.12, 0.22);
    }
    cairo_new_path(cr);
    rounded_rect(cr, x + 2, y + depth + 2, w - 4, h - depth - 4, r);
    set_rgb(cr, darker(base, 0.45));
    cairo_fill(cr);
    const double fy = y + 2 + sink;
    const double fh = h - depth - 4;
    Gloss g{lighter(base, pressed ? 0.15 : 0.35), darker(base, pressed ? 0.3 : 0.12),
            darker(base, 0.6), 2.0, pressed ? 0.3 : 0.6};
    glossy(
        cr, [&] { rounded_rect(cr, x + 2, fy, w - 4, fh, r); }, fy, fy + fh, g);
    cairo_restore(cr);
}

void soft_shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling a unit circle turns both the disc and its radial fade into an ellipse. Neither
    // radius may be zero, since cairo rejects a matrix it cannot invert.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace assets
