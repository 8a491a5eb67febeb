// Board pictures besides the colours: fruit marker, ingredients, bombs, line blasters,
// the lightning bolt of a blast and the two checkerboard tiles.
#include <cmath>
#include <string>

#include "kit.h"

namespace assets {

namespace {
// Draws the small board pictures with cairo and hands each to kit.out as a PNG. The make_
// functions open a Picture per file and draw in its coordinates, with y growing downwards.
// draw_fruit, draw_bomb and draw_ingredient sit outside the unnamed namespace and take a centre
// and a size, so the same drawing serves any size; their offsets and line widths are fractions of
// that size. Parts are layered back to front, and later parts often hide the rough ends of earlier
// ones, so the order of drawing matters.
constexpr double pi = 3.14159265358979323846;

// Builds the leaf along the x axis from its stalk at the origin to its tip at `len`, then lets the
// translation and rotation place it. With y downwards, a negative angle lifts the tip: draw_fruit
// passes -0.3.
void leaf(cairo_t* cr, double x, double y, double len, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.8, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    cairo_set_line_width(cr, len * 0.12);
    set_rgb(cr, hex(0x14501e));
    // The stroke comes first and keeps the path; the fill then covers its inner half, leaving a
    // rim of 0.06 len.
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0x4fc24a));
    cairo_fill(cr);
    cairo_restore(cr);
}

void ball(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb dark, Rgb outline) {
    glossy(
        cr, [&] { cairo_arc(cr, cx, cy, r, 0, 2 * pi); }, cy - r, cy + r,
        Gloss{light, dark, outline, r * 0.16, 0.65});
}

void make_marker(Kit& kit) {
    Picture p(30, 30, kit.scale);
    cairo_t* cr = p.cr();
    // A white badge keeps the cherries visible on every piece colour.
    cairo_new_path(cr);
    cairo_arc(cr, 15, 15, 13.2, 0, 2 * pi);
    set_rgb(cr, ui::ink);
    cairo_fill(cr);
    // The fill before has emptied the path, so this arc starts a new one. Its radius of 11.6
    // against 13.2 leaves an ink ring 1.6 wide.
    cairo_arc(cr, 15, 15, 11.6, 0, 2 * pi);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 27);
    add_stop(g, 0, hex(0xffffff));
    add_stop(g, 1, hex(0xffe8f0));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    draw_fruit(cr, 15, 15.5, 20);
    kit.out.png("image/30.png", p);
}

void make_ingredients(Kit& kit) {
    // The kind picks both the drawing and the file name, so 6.png is the acorn, 7.png the mushroom
    // and 8.png the cheese. A size of 46 in 50 leaves a small margin.
    for (int kind = 6; kind <= 8; ++kind) {
        Picture p(50, 50, kit.scale);
        draw_ingredient(p.cr(), kind, 25, 25, 46);
        kit.out.png("image/" + std::to_string(kind) + ".png", p);
    }
}

void make_bombs(Kit& kit) {
    const Rgb bands[3] = {hex(0xff5a4e), hex(0x4fb6ff), hex(0x6ee05a)};
    for (int i = 0; i < 3; ++i) {
        Picture p(50, 50, kit.scale);
        draw_bomb(p.cr(), 25, 25, 50, bands[i]);
        // The bombs follow the ingredients in the numbering: 9.png, 10.png and 11.png, in the
        // order of `bands`.
        kit.out.png("image/" + std::to_string(9 + i) + ".png", p);
    }
}

// Only adds a closed shape to the current path; the caller clears the path before and paints it
// after. The direction must have length 1, or the head changes size. For tip (2, 25), direction
// (-1, 0) and s 9, the base corners are (11, 18.25) and (11, 31.75).
void arrow_head(cairo_t* cr, double x, double y, double dir_x, double dir_y, double s) {
    // A triangle pointing along (dir_x, dir_y) with its tip at (x, y).
    const double nx = -dir_y;
    const double ny = dir_x;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - dir_x * s + nx * s * 0.75, y - dir_y * s + ny * s * 0.75);
    cairo_line_to(cr, x - dir_x * s - nx * s * 0.75, y - dir_y * s - ny * s * 0.75);
    cairo_close_path(cr);
}

void make_blaster(Kit& kit, const std::string& name, bool horizontal) {
    Picture p(50, 50, kit.scale);
    cairo_t* cr = p.cr();
    // Glow halo.
    cairo_pattern_t* halo = cairo_pattern_create_radial(25, 25, 4, 25, 25, 25);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.6, 0.9);
    // Alpha falls to 0 at radius 25, the middle of each edge, so the corners stay transparent.
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    ball(cr, 25, 25, 14, hex(0xfff7c2), hex(0xff8a1f), hex(0x7a2c00));
    // Double arrow across the orb tells which line it clears.
    cairo_save(cr);
    if (!horizontal) {
        // Turns the arrow a quarter about the picture's centre, so one set of coordinates serves
        // both files: the left tip (2, 25) lands at (25, 2), the top.
        cairo_translate(cr, 25, 25);
        cairo_rotate(cr, pi / 2);
        cairo_translate(cr, -25, -25);
    }
    cairo_new_path(cr);
    // The shaft runs from x 9 to 41 and the heads' bases lie at 11 and 39, so they overlap by 2
    // and show no gap.
    rounded_rect(cr, 9, 22.5, 32, 5, 2.5);
    arrow_head(cr, 2, 25, -1, 0, 9);
    arrow_head(cr, 48, 25, 1, 0, 9);
    cairo_set_line_width(cr, 3.2);
    set_rgb(cr, hex(0x5a1d00));
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
    cairo_restore(cr);
    kit.out.png(name, p);
}

void make_bolt(Kit& kit) {
    Picture p(120, 36, kit.scale);
    cairo_t* cr = p.cr();
    // Both ends lie at y 18, half the height. The two arrays are read in pairs, and the loop bound
    // of 8 must match their length.
    const double xs[] = {2, 22, 34, 52, 64, 84, 96, 118};
    const double ys[] = {18, 9, 24, 8, 27, 10, 25, 18};
    auto zigzag = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, xs[0], ys[0]);
        for (int i = 1; i < 8; ++i) {
            cairo_line_to(cr, xs[i], ys[i]);
        }
    };
    // Round joins keep the sharp bends from growing long spikes. The widest stroke, 14, then
    // reaches from y 1 to 34 and stays inside the height of 36.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double widths[] = {14, 9, 5, 2.4};
    const double alphas[] = {0.18, 0.35, 0.9, 1.0};
    const Rgb tones[] = {hex(0xffd84a), hex(0xffe36b), hex(0xfff3a8), hex(0xffffff)};
    for (int i = 0; i < 4; ++i) {
        // Stroking empties the path, so each pass builds it again. The passes go from wide and
        // faint to narrow and white, which makes a glow around a bright core.
        zigzag();
        cairo_set_line_width(cr, widths[i]);
        set_rgb(cr, tones[i], alphas[i]);
        cairo_stroke(cr);
    }
    kit.out.png("image/thunders.png", p);
}

void make_tiles(Kit& kit) {
    const Rgb tones[2] = {hex(0xffffff), hex(0xd9d2ff)};
    const double alpha[2] = {0.62, 0.55};
    for (int i = 0; i < 2; ++i) {
        Picture p(50, 50, kit.scale);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        // The inset of 1 leaves room for the border: half of its 1.2 width falls outside the
        // shape, ending 0.4 short of the picture's edge.
        rounded_rect(cr, 1, 1, 48, 48, 9);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 50);
        // Both tiles are partly transparent, so the background shows through, a little more at the
        // bottom: 0.62 falls to 0.558 and 0.55 to 0.495.
        add_stop(g, 0, lighter(tones[i], 0.3), alpha[i]);
        add_stop(g, 1, tones[i], alpha[i] * 0.9);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_stroke(cr);
        kit.out.png(i == 0 ? "image/m1.png" : "image/m2.png", p);
    }
}

}  // namespace

void draw_fruit(cairo_t* cr, double cx, double cy, double s) {
    // Two cherries on a forked stem with a leaf.
    cairo_save(cr);
    cairo_set_line_width(cr, s * 0.07);
    set_rgb(cr, hex(0x3d6b1a));
    cairo_new_path(cr);
    // Both stems start inside the places of their cherries and meet at (cx + 0.1 s, cy - 0.4 s),
    // where the leaf is attached too. The cherries are drawn last and cover the lower ends.
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.12, cy - s * 0.15, cx + s * 0.02, cy - s * 0.3, cx + s * 0.1,
                   cy - s * 0.4);
    cairo_move_to(cr, cx + s * 0.2, cy + s * 0.17);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.1, cx + s * 0.15, cy - s * 0.3, cx + s * 0.1,
                   cy - s * 0.4);
    cairo_stroke(cr);
    leaf(cr, cx + s * 0.1, cy - s * 0.4, s * 0.32, -0.3);
    const Rgb light = hex(0xff8fa0);
    const Rgb dark = hex(0xc0102e);
    const Rgb outline = hex(0x5a0616);
    ball(cr, cx - s * 0.2, cy + s * 0.22, s * 0.22, light, dark, outline);
    ball(cr, cx + s * 0.2, cy + s * 0.27, s * 0.22, light, dark, outline);
    cairo_restore(cr);
}

void draw_bomb(cairo_t* cr, double cx, double cy, double s, Rgb band) {
    const double r = s * 0.33;
    // The body sits below the centre to make room for fuse and spark. At s 50 around (25, 25) its
    // centre is at y 28.5, and the spark's top is at about y 1.2.
    const double by = cy + s * 0.07;
    cairo_save(cr);
    // Fuse and spark.
    cairo_set_line_width(cr, s * 0.06);
    set_rgb(cr, hex(0x6b4a2a));
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 0.55, by - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.75, by - r * 1.2, cx + r * 0.95, by - r * 1.1, cx + r * 1.02,
                   by - r * 1.28);
    cairo_stroke(cr);
    star_path(cr, cx + r * 1.05, by - r * 1.32, s * 0.11, s * 0.045, 6, 10);
    set_rgb(cr, hex(0xffe14a));
    cairo_fill(cr);
    star_path(cr, cx + r * 1.05, by - r * 1.32, s * 0.055, s * 0.028, 6, 40);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
    // Cap.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.5, by - r * 0.72);
    // The cap's centre lies up and to the right of the body's, about 0.61 radians from upright, so
    // this turn points the cap straight outwards. It covers the foot of the fuse, and the body
    // drawn later hides its lower part.
    cairo_rotate(cr, 0.6);
    rounded_rect(cr, -s * 0.09, -s * 0.06, s * 0.18, s * 0.12, s * 0.03);
    // The path keeps its tilt after the restore, since cairo stores the points already
    // transformed.
    cairo_restore(cr);
    cairo_set_line_width(cr, s * 0.04);
    set_rgb(cr, hex(0x1a1a2a));
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0x9aa3b8));
    cairo_fill(cr);
    // Body: dark so that the white countdown digits read on it.
    ball(cr, cx, by, r, hex(0x5a6078), hex(0x14162a), hex(0x05060e));
    // Coloured ring tells the three bombs apart.
    cairo_new_path(cr);
    // At s 50 the ring has a radius of 12.87 inside a body of 16.5, which leaves the middle free.
    cairo_arc(cr, cx, by, r * 0.78, 0, 2 * pi);
    cairo_set_line_width(cr, s * 0.05);
    set_rgb(cr, band, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_ingredient(cairo_t* cr, int kind, double cx, double cy, double s) {
    cairo_save(cr);
    const double ow = s * 0.045;
    if (kind == 6) {  // acorn
        glossy(
            cr,
            [&] {
                cairo_save(cr);
                cairo_translate(cr, cx, cy + s * 0.08);
                cairo_scale(cr, s * 0.3, s * 0.36);
                cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
                // The unit circle becomes an ellipse 0.6 s wide and 0.72 s high. Undoing the scale
                // here, with the path kept, lets the outline be stroked at an even width instead
                // of a stretched one.
                cairo_restore(cr);
            },
            cy - s * 0.25, cy + s * 0.45,
            Gloss{hex(0xf2c27a), hex(0xb86a22), hex(0x4a2408), ow, 0.5});
        glossy(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.38, cy - s * 0.05);
                // The curve does not reach its control points: its top is at 0.25 * -0.05 + 0.75 *
                // -0.38, about cy - 0.3 s. That is just above the nut's top at cy - 0.28 s, so the
                // cap hides it.
                cairo_curve_to(cr, cx - s * 0.38, cy - s * 0.38, cx + s * 0.38, cy - s * 0.38,
                               cx + s * 0.38, cy - s * 0.05);
                cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.02, cx - s * 0.2, cy + s * 0.02,
                               cx - s * 0.38, cy - s * 0.05);
                cairo_close_path(cr);
            },
            cy - s * 0.3, cy, Gloss{hex(0xa8744a), hex(0x5e3818), hex(0x3a1e08), ow, 0.35});
        cairo_set_line_width(cr, s * 0.07);
        set_rgb(cr, hex(0x3a1e08));
        cairo_move_to(cr, cx, cy - s * 0.28);
        cairo_curve_to(cr, cx + s * 0.02, cy - s * 0.38, cx + s * 0.08, cy - s * 0.44,
                       cx + s * 0.14, cy - s * 0.46);
        cairo_stroke(cr);
    } else if (kind == 7) {  // mushroom
        glossy(
            cr,
            [&] { rounded_rect(cr, cx - s * 0.15, cy - s * 0.05, s * 0.3, s * 0.48, s * 0.12); },
            cy, cy + s * 0.43, Gloss{hex(0xfffaf0), hex(0xe8d2b4), hex(0x5a3a22), ow, 0.3});
        glossy(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.46, cy + s * 0.05);
                cairo_curve_to(cr, cx - s * 0.46, cy - s * 0.5, cx + s * 0.46, cy - s * 0.5,
                               cx + s * 0.46, cy + s * 0.05);
                cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.02, cx - s * 0.2, cy - s * 0.02,
                               cx - s * 0.46, cy + s * 0.05);
                cairo_close_path(cr);
            },
            cy - s * 0.38, cy + s * 0.05,
            Gloss{hex(0xff9a6a), hex(0xd8401e), hex(0x5e1406), ow, 0.5});
        set_rgb(cr, hex(0xfff6e8));
        const double dots[4][3] = {
            {-0.24, -0.14, 0.07}, {0.05, -0.27, 0.065}, {0.26, -0.1, 0.06}, {0.0, -0.06, 0.05}};
        for (const auto& d : dots) {
            cairo_new_path(cr);
            // Each row is an x offset, a y offset and a radius, in fractions of s: at s 46 around
            // (25, 25) the first dot is at (13.96, 18.56) with radius 3.22.
            cairo_arc(cr, cx + s * d[0], cy + s * d[1], s * d[2], 0, 2 * pi);
            cairo_fill(cr);
        }
    } else {  // cheese wedge
        glossy(
            cr,
            [&] {
                cairo_move_to(cr, cx - s * 0.44, cy - s * 0.02);
                cairo_line_to(cr, cx + s * 0.3, cy - s * 0.34);
                cairo_line_to(cr, cx + s * 0.44, cy - s * 0.02);
                cairo_line_to(cr, cx + s * 0.44, cy + s * 0.34);
                cairo_line_to(cr, cx - s * 0.44, cy + s * 0.34);
                cairo_close_path(cr);
            },
            cy - s * 0.34, cy + s * 0.34,
            Gloss{hex(0xfff0a0), hex(0xf0b428), hex(0x6e4a00), ow, 0.45});
        cairo_set_line_width(cr, s * 0.03);
        set_rgb(cr, hex(0x6e4a00), 0.7);
        // This edge splits the wedge into its sloping top and its front. The first three holes
        // below lie on the front, the last on the top.
        cairo_move_to(cr, cx - s * 0.44, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.44, cy - s * 0.02);
        cairo_stroke(cr);
        set_rgb(cr, hex(0xd9961a));
        const double holes[4][3] = {
            {-0.2, 0.14, 0.07}, {0.12, 0.2, 0.06}, {0.28, 0.07, 0.045}, {0.05, -0.15, 0.045}};
        for (const auto& h : holes) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + s * h[0], cy + s * h[1], s * h[2], 0, 2 * pi);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void make_board_extras(Kit& kit) {
    make_marker(kit);
    make_ingredients(kit);
    make_bombs(kit);
    // The flag gives the arrow's direction: 501 lies along a row, 502 along a column.
    make_blaster(kit, "image/501.png", true);
    make_blaster(kit, "image/502.png", false);
    make_bolt(kit);
    make_tiles(kit);
}

}  // namespace assets
