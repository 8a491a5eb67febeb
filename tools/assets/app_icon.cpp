// The application icon of the desktop menus: a crescent moon holding a glossy orb on a night
// tile, the game's name in two shapes. Drawn once as a path, so the small sizes are the same
// picture rather than a shrunk one: below 48 px the sparkles go, and below 32 px the
// outlines grow and the orb loses its shine, to stay readable at 16 px. PNG at the freedesktop
// sizes and one SVG.
#include <cairo-svg.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit.h"

namespace assets {

namespace {

constexpr double pi = 3.14159265358979323846;

// The sizes the hicolor theme looks up for applications.
constexpr int icon_sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The crescent: the moon's disc less a disc moved up and to the right, as two arcs between
// the points where the circles cross.
void crescent_path(cairo_t* cr, double cx, double cy, double r, double bx, double by, double br) {
    const double dx = bx - cx, dy = by - cy;
    const double d = std::hypot(dx, dy);
    const double a = (r * r - br * br + d * d) / (2 * d);
    const double h = std::sqrt(std::max(r * r - a * a, 0.0));
    const double mx = cx + a * dx / d, my = cy + a * dy / d;
    const double p1x = mx + h * dy / d, p1y = my - h * dx / d;
    const double p2x = mx - h * dy / d, p2y = my + h * dx / d;
    const double a1 = std::atan2(p1y - cy, p1x - cx), a2 = std::atan2(p2y - cy, p2x - cx);
    const double b1 = std::atan2(p1y - by, p1x - bx), b2 = std::atan2(p2y - by, p2x - bx);
    cairo_new_path(cr);
    cairo_arc_negative(cr, cx, cy, r, a1, a2);  // the outer edge, the long way round
    cairo_arc(cr, bx, by, br, b2, b1);          // the hollow, back to the start
    cairo_close_path(cr);
}

// Draws the icon in a square of `size` pixels (cairo coordinates, y down).
void draw_app_icon(cairo_t* cr, double size) {
    const bool small = size < 32;
    const double u = size / 64;  // designed on a 64-unit square
    cairo_save(cr);
    cairo_scale(cr, u, u);

    // The tile: a deep night, lighter at the top, with a dark rim that holds on light panels.
    const double m = small ? 1 : 2;
    rounded_rect(cr, m, m, 64 - 2 * m, 64 - 2 * m, 14);
    cairo_pattern_t* night = cairo_pattern_create_linear(0, 0, 0, 64);
    add_stop(night, 0, hex(0x6a48c8));
    add_stop(night, 1, hex(0x2a1660));
    cairo_set_source(cr, night);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(night);
    cairo_set_line_width(cr, small ? 2.5 : 1.5);
    set_rgb(cr, hex(0x1c0e40));
    cairo_stroke(cr);

    if (size >= 48) {
        // A few sparkles in the sky, left out where they would be grey specks.
        const struct { double x, y, r; } sparkles[] = {{47, 13, 2.6}, {55, 24, 1.6}, {14, 12, 1.8}};
        set_rgb(cr, hex(0xfff4c2));
        for (const auto& s : sparkles) {
            star_path(cr, s.x, s.y, s.r * 2, s.r * 0.6, 4, 0);
            cairo_fill(cr);
        }
    }

    // The moon, opening to the upper right.
    const Gloss moon{hex(0xffe27a), hex(0xf0a020), hex(0x7a4a10), small ? 2.2 : 1.4, 0.0};
    glossy(
        cr, [&] { crescent_path(cr, 29, 35, 21, 38, 27, small ? 15.5 : 16.5); }, 14, 56, moon);

    // The orb in its hollow: the game's pieces are glossy, so is it.
    const Gloss orb{hex(0xff8fb4), hex(0xd81b5a), hex(0x5a0a2a), small ? 2.0 : 1.3,
                    small ? 0.0 : 0.7};
    glossy(
        cr, [&] { cairo_arc(cr, 40, 26, 9.5, 0, 2 * pi); }, 16.5, 35.5, orb);
    cairo_restore(cr);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// cairo names the SVG's groups after its surfaces' serial numbers, which count every surface
// the process made before: numbered afresh from 1, the file is the same whatever was drawn
// first.
std::vector<unsigned char> renumbered_surfaces(const std::vector<unsigned char>& svg) {
    const std::string text(svg.begin(), svg.end());
    const std::string word = "surface";
    std::string out;
    std::vector<std::string> seen;
    size_t done = 0;
    for (size_t at = text.find(word); at != text.npos; at = text.find(word, done)) {
        size_t end = at + word.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        out.append(text, done, end - done);
        done = end;
        if (end == at + word.size())
            continue;  // the word alone
        const std::string number = text.substr(at + word.size(), end - at - word.size());
        size_t index = 0;
        while (index < seen.size() && seen[index] != number)
            ++index;
        if (index == seen.size())
            seen.push_back(number);
        out.resize(out.size() - number.size());
        out += std::to_string(index + 1);
    }
    out.append(text, done);
    return {out.begin(), out.end()};
}

}  // namespace

void make_app_icon(Kit& kit) {
    for (const int size : icon_sizes) {
        Picture picture(size, size);
        draw_app_icon(picture.cr(), size);
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        kit.out.root_png("packaging/icons/" + dim + "/orbelune.png", picture);
    }
    std::vector<unsigned char> svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append_bytes, &svg, 64, 64);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(surface);
    draw_app_icon(cr, 64);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    kit.out.root_bytes("packaging/icons/scalable/orbelune.svg", renumbered_surfaces(svg));
}

}  // namespace assets
