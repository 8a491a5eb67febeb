// The five coloured pieces. Each colour has its own silhouette as well (yellow star,
// blue drop, purple gem, green clover, red heart) so that players who do not tell the
// colours apart still read the board.
#include <cmath>
#include <string>

#include "kit.h"

namespace assets {

const std::array<PieceColour, 5>& piece_colours() {
    static const std::array<PieceColour, 5> colours = {{
        {hex(0xfff59a), hex(0xffd21f), hex(0xf29a00), hex(0x8a4a00)},  // 0 yellow
        {hex(0x9fdcff), hex(0x35a4f4), hex(0x1358c8), hex(0x0b2f72)},  // 1 blue
        {hex(0xe2c4ff), hex(0xa468f5), hex(0x6a2fcf), hex(0x35157a)},  // 2 purple
        {hex(0xc4f78c), hex(0x52d14f), hex(0x1c9a3a), hex(0x0c4d1c)},  // 3 green
        {hex(0xffa3a3), hex(0xff4a5c), hex(0xd01834), hex(0x6e0a1c)},  // 4 red
    }};
    return colours;
}

void draw_piece_shape(cairo_t* cr, int colour, double cx, double cy, double s) {
    const PieceColour& c = piece_colours()[static_cast<std::size_t>(colour)];
    const Gloss gloss{c.light, c.dark, c.outline, s * 0.045, 0.6};
    const double half = s / 2;
    switch (colour) {
        case 0:
            glossy(
                cr, [&] { star_path(cr, cx, cy + s * 0.04, half * 0.98, half * 0.5, 5, 0); },
                cy - half, cy + half * 0.85, gloss);
            break;
        case 1:
            glossy(
                cr, [&] { drop_path(cr, cx, cy, s * 0.94); }, cy - half, cy + half, gloss);
            break;
        case 2:
            glossy(
                cr, [&] { diamond_path(cr, cx, cy + s * 0.03, s * 0.92, s * 0.8); },
                cy - half * 0.78, cy + half * 0.85, gloss);
            // Facet lines make the gem read as a gem even in grey.
            cairo_save(cr);
            cairo_set_line_width(cr, s * 0.025);
            set_rgb(cr, c.outline, 0.45);
            cairo_move_to(cr, cx - s * 0.46, cy - s * 0.1);
            cairo_line_to(cr, cx + s * 0.46, cy - s * 0.1);
            cairo_move_to(cr, cx - s * 0.12, cy - s * 0.37);
            cairo_line_to(cr, cx - s * 0.2, cy - s * 0.1);
            cairo_line_to(cr, cx, cy + s * 0.43);
            cairo_line_to(cr, cx + s * 0.2, cy - s * 0.1);
            cairo_line_to(cr, cx + s * 0.12, cy - s * 0.37);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        case 3:
            glossy(
                cr, [&] { clover_path(cr, cx, cy - s * 0.03, s * 0.94); }, cy - half, cy + half,
                gloss);
            // Creases between the four leaves and a little stem: a clover, not a cloud.
            cairo_save(cr);
            cairo_set_line_width(cr, s * 0.035);
            set_rgb(cr, c.outline, 0.55);
            for (int i = 0; i < 4; ++i) {
                const double a = i * 3.14159265358979 / 2;
                cairo_move_to(cr, cx + s * 0.06 * std::cos(a),
                              cy - s * 0.03 + s * 0.06 * std::sin(a));
                cairo_line_to(cr, cx + s * 0.2 * std::cos(a),
                              cy - s * 0.03 + s * 0.2 * std::sin(a));
            }
            cairo_stroke(cr);
            cairo_set_line_width(cr, s * 0.07);
            set_rgb(cr, c.outline);
            cairo_move_to(cr, cx + s * 0.02, cy + s * 0.2);
            cairo_curve_to(cr, cx + s * 0.06, cy + s * 0.32, cx + s * 0.14, cy + s * 0.4,
                           cx + s * 0.22, cy + s * 0.44);
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        default:
            glossy(
                cr, [&] { heart_path(cr, cx, cy + s * 0.02, s * 0.98); }, cy - half * 0.9,
                cy + half, gloss);
            break;
    }
    // A small sparkle: the same bright glint on every piece ties the set together.
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, cx - s * 0.17, cy - s * 0.16, s * 0.055, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    cairo_restore(cr);
}

void make_pieces(Kit& kit) {
    // Colour n is picture n + 1, colour 4 wraps to picture 0.
    for (int colour = 0; colour < 5; ++colour) {
        Picture p(50, 50, kit.scale);
        draw_piece_shape(p.cr(), colour, 25, 25, 46);
        kit.out.png("image/" + std::to_string((colour + 1) % 5) + ".png", p);
    }
    Picture blank(50, 50, kit.scale);
    kit.out.png("image/blank.png", blank);
}

}  // namespace assets
