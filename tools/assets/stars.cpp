// Stars: the three big marks of the start and win panels, and the small rating strips
// shown above the level buttons.
#include <string>

#include "kit.h"

namespace assets {

// Both branches trace the same outline, its centre lowered by 0.06 r, so filled and empty stars
// line up in a strip.
void draw_star(cairo_t* cr, double cx, double cy, double r, bool filled) {
    cairo_save(cr);
    if (filled) {
        glossy(
            cr, [&] { star_path(cr, cx, cy + r * 0.06, r, r * 0.5, 5, 0); }, cy - r, cy + r * 0.85,
            Gloss{hex(0xfff6a0), hex(0xffa80f), hex(0x7a3a00), r * 0.09, 0.65});
    } else {
        cairo_new_path(cr);
        star_path(cr, cx, cy + r * 0.06, r, r * 0.5, 5, 0);
        cairo_set_line_width(cr, r * 0.16);
        cairo_set_source_rgba(cr, 0.45, 0.28, 0.18, 0.45);
        // Keeps the path for the fill below. That fill also covers the inner half of the stroke,
        // so the rim is darkest there.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 0.45, 0.28, 0.18, 0.22);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void make_stars(Kit& kit) {
    const struct {
        const char* name;
        int size;
        double tilt;
    } marks[3] = {{"image1/star1.png", 84, -0.21},
                  {"image1/star2.png", 96, 0},
                  {"image1/star3.png", 84, 0.21}};
    for (const auto& m : marks) {
        Picture p(m.size, m.size, kit.scale);
        cairo_t* cr = p.cr();
        const double c = m.size / 2.0;
        // A warm glow behind the star.
        cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, c * 0.2, c, c, c);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.55);
        // Alpha reaches 0 at radius c, the middle of each side, so the glow isn't cut off at the
        // picture's edge.
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so this only drops ours.
        cairo_pattern_destroy(glow);
        // The origin moves to the centre first, so the star tilts about its own middle; 0.21 rad
        // is about 12 degrees.
        cairo_translate(cr, c, c);
        cairo_rotate(cr, m.tilt);
        draw_star(cr, 0, 0, c * 0.86, true);
        kit.out.png(m.name, p);
    }
    for (int filled = 1; filled <= 3; ++filled) {
        Picture p(108, 40, kit.scale);
        cairo_t* cr = p.cr();
        for (int i = 0; i < 3; ++i) {
            const double y = i == 1 ? 17 : 22;
            // Centres fall at x = 20, 54 and 88; with filled = 2, stars 0 and 1 are filled and
            // star 2 is hollow.
            draw_star(cr, 20 + i * 34, y, i == 1 ? 17 : 15, i < filled);
        }
        kit.out.png("star/" + std::to_string(filled) + "star.png", p);
    }
}

}  // namespace assets
