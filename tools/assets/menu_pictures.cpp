// Main menu and loading screen pictures: the three title pieces, drifting clouds and
// birds, the hill that holds the menu buttons, and the loading bar.
#include <cmath>

#include "kit.h"

namespace assets {

namespace {
// Draws each picture with cairo on a Picture of its own, sized in design units at kit.scale, and
// hands it to kit.out.png under a fixed name. The functions share only the Kit, so no path,
// transform or source carries over from one picture to the next. Within a picture the order of
// painting matters, because later shapes cover earlier ones. As in cairo generally, y grows
// downwards, so subtracting from y moves a point up.
constexpr double pi = 3.14159265358979323846;

TextStyle title_style(double size, Rgb top, Rgb bottom) {
    TextStyle s;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outline = hex(0x3b1f63);
    // The outline grows with the letters: size 104 gives 8.84 and size 92 gives 7.82.
    s.outline_width = size * 0.085;
    return s;
}

void make_titles(Kit& kit) {
    {
        Picture p(320, 130, kit.scale);
        draw_text(p.cr(), kit.face, "Orbe", 160, 62,
                  title_style(104, hex(0xfff27a), hex(0xff8a3c)));
        kit.out.png("image1/title_orbe.png", p);
    }
    {
        // A splash of the five pieces: the game in one glance.
        Picture p(340, 100, kit.scale);
        cairo_t* cr = p.cr();
        const double xs[5] = {50, 112, 172, 232, 292};
        const double ys[5] = {62, 42, 56, 38, 60};
        const double sizes[5] = {50, 56, 62, 56, 50};
        const int order[5] = {4, 0, 1, 3, 2};
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            // Moving the origin to the piece before rotating makes it turn about its own centre.
            // The angles run from -0.24 to 0.24 radians, so the row fans outwards around the
            // upright middle piece.
            cairo_translate(cr, xs[i], ys[i]);
            cairo_rotate(cr, (i - 2) * 0.12);
            draw_piece_shape(cr, order[i], 0, 0, sizes[i]);
            cairo_restore(cr);
        }
        const double drops[6][3] = {{14, 30, 5},  {326, 30, 5},  {140, 10, 4},
                                    {206, 88, 4}, {262, 8, 3.5}, {84, 90, 3.5}};
        for (const auto& d : drops) {
            cairo_new_path(cr);
            cairo_arc(cr, d[0], d[1], d[2], 0, 2 * pi);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        }
        kit.out.png("image1/title_splash.png", p);
    }
    {
        Picture p(300, 120, kit.scale);
        cairo_t* cr = p.cr();
        // Little sparkles around the word (the menu sky has the moon itself).
        const double sparks[3][3] = {{22, 30, 9}, {282, 22, 7}, {270, 100, 5}};
        for (const auto& k : sparks) {
            cairo_new_path(cr);
            star_path(cr, k[0], k[1], k[2], k[2] * 0.35, 4, 0);
            set_rgb(cr, hex(0xfff6c0));
            cairo_fill(cr);
        }
        draw_text(cr, kit.face, "lune", 150, 58, title_style(92, hex(0xd8f4ff), hex(0x7ab8ff)));
        kit.out.png("image1/title_lune.png", p);
    }
}

void cloud_picture(Kit& kit, const char* name, double scale) {
    // The cast drops the fraction: at 0.75 the picture is 127 by 67, not 127.5 by 67.5.
    const int w = static_cast<int>(170 * scale);
    const int h = static_cast<int>(90 * scale);
    Picture p(w, h, kit.scale);
    cairo_t* cr = p.cr();
    // From here on coordinates stay in the 170 by 90 space of the full-size cloud, whatever the
    // scale.
    cairo_scale(cr, scale, scale);
    const double puffs[6][3] = {{40, 58, 28},  {72, 40, 34}, {108, 36, 30},
                                {136, 56, 26}, {90, 64, 26}, {60, 66, 22}};
    cairo_new_path(cr);
    for (const auto& b : puffs) {
        // Without a new sub-path, cairo_arc would join the end of the previous circle to the start
        // of this one with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * pi);
    }
    glossy(
        cr,
        [&] {
            for (const auto& b : puffs) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, b[0], b[1], b[2], 0, 2 * pi);
            }
        },
        6, 88, Gloss{hex(0xffffff), hex(0xe6e0ff), hex(0x9a8ad0), 2.0, 0});
    kit.out.png(name, p);
}

void birds(Kit& kit) {
    Picture p(150, 70, kit.scale);
    cairo_t* cr = p.cr();
    const double flock[3][3] = {{30, 40, 1.0}, {78, 22, 0.8}, {118, 46, 0.9}};
    for (const auto& b : flock) {
        // Half the wingspan: the second bird, at 0.8, gets 12.8 and reaches from x 65.2 to 90.8.
        // The two curves meet at the body, and the wing tips sit 0.3 of this length above it.
        const double s = b[2] * 16;
        cairo_new_path(cr);
        cairo_move_to(cr, b[0] - s, b[1] - s * 0.3);
        cairo_curve_to(cr, b[0] - s * 0.6, b[1] - s * 0.8, b[0] - s * 0.2, b[1] - s * 0.6, b[0],
                       b[1]);
        cairo_curve_to(cr, b[0] + s * 0.2, b[1] - s * 0.6, b[0] + s * 0.6, b[1] - s * 0.8, b[0] + s,
                       b[1] - s * 0.3);
        cairo_set_line_width(cr, 4.5);
        set_rgb(cr, hex(0x3b1f63));
        cairo_stroke(cr);
    }
    kit.out.png("image1/birds.png", p);
}

void menu_hill(Kit& kit) {
    // The ground that carries the menu buttons ("Image_2"), 480 x 250.
    Picture p(480, 250, kit.scale);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 70);
    // The crest is lower than the control points suggest: halfway along, y is (70 + 3 * 20 + 3 *
    // 20 + 70) / 8 = 32.5, just below the start of the gradient at 30.
    cairo_curve_to(cr, 120, 20, 360, 20, 480, 70);
    cairo_line_to(cr, 480, 250);
    cairo_line_to(cr, 0, 250);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 8);
    set_rgb(cr, hex(0x2f7a3a));
    // Stroking first lets the fill cover the inner half of the line, so 4 of its 8 units remain
    // along the crest. The path must be preserved for that fill.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 250);
    add_stop(g, 0, hex(0x9cf07a));
    add_stop(g, 0.3, hex(0x5ccf5a));
    add_stop(g, 1, hex(0x2f9a4a));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to its source, so this only gives up ours.
    cairo_pattern_destroy(g);
    // Flowers in the five piece colours.
    const double spots[8][2] = {{40, 100},  {110, 70}, {190, 150}, {300, 80},
                                {380, 140}, {440, 95}, {250, 215}, {70, 200}};
    for (int i = 0; i < 8; ++i) {
        // The colours repeat after five flowers, so the last three reuse entries 0 to 2. The list
        // needs at least five entries.
        const auto& c = piece_colours()[static_cast<std::size_t>(i % 5)];
        for (int k = 0; k < 5; ++k) {
            // Petals stand 72 degrees apart, 5 units from the centre. Their radius of 4 makes
            // neighbours overlap and gives the flower a total radius of 9.
            const double a = k * 2 * pi / 5;
            cairo_new_path(cr);
            cairo_arc(cr, spots[i][0] + 5 * std::cos(a), spots[i][1] + 5 * std::sin(a), 4, 0,
                      2 * pi);
            set_rgb(cr, c.base);
            cairo_fill(cr);
        }
        // Drawn after the petals, because they stop 1 unit short of the centre and this disc
        // closes the gap.
        cairo_new_path(cr);
        cairo_arc(cr, spots[i][0], spots[i][1], 3, 0, 2 * pi);
        set_rgb(cr, hex(0xfff6c0));
        cairo_fill(cr);
    }
    kit.out.png("image1/menu_hill.png", p);
}

void loading_bar(Kit& kit) {
    {
        Picture p(340, 100, kit.scale);
        cairo_t* cr = p.cr();
        glossy(
            cr, [&] { rounded_rect(cr, 4, 8, 332, 44, 22); }, 8, 52,
            Gloss{hex(0xfff4e0), hex(0xf0b070), ui::card_edge, 2.5, 0.5});
        cairo_new_path(cr);
        // The trough has the same 312 by 28 size and corner radius 14 as the fill picture below,
        // which therefore covers it exactly when placed at (14, 16). Change both together.
        rounded_rect(cr, 14, 16, 312, 28, 14);
        set_rgb(cr, hex(0x4a2a5e), 0.85);
        cairo_fill(cr);
        TextStyle s;
        s.size = 26;
        s.outline = hex(0x3b1f63);
        s.outline_width = 3;
        draw_text(cr, kit.face, "Loading...", 170, 80, s);
        kit.out.png("image1/loading_frame.png", p);
    }
    {
        Picture p(312, 28, kit.scale);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        rounded_rect(cr, 0, 0, 312, 28, 14);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 312, 0);
        add_stop(g, 0, hex(0x6ee0ff));
        add_stop(g, 0.5, hex(0xb06bff));
        add_stop(g, 1, hex(0xff6fb1));
        cairo_set_source(cr, g);
        // The path is kept because the clip below needs the same rounded shape.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        // cairo_paint covers everything inside the clip. Without it the shine would also tint the
        // transparent corners outside the bar.
        cairo_clip(cr);
        cairo_pattern_t* shine = cairo_pattern_create_linear(0, 0, 0, 28);
        // White fades out by mid-height, y 14, and a faint black builds up from there to the
        // bottom edge.
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.5);
        cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(shine, 1, 0, 0, 0, 0.15);
        cairo_set_source(cr, shine);
        cairo_paint(cr);
        cairo_pattern_destroy(shine);
        kit.out.png("image1/loading_fill.png", p);
    }
}

}  // namespace

// The pictures do not depend on each other, but at scale 1 the calls also set the order of their
// entries in the Output's sheet.
void make_menu_pictures(Kit& kit) {
    make_titles(kit);
    cloud_picture(kit, "image1/cloud1.png", 1.0);
    cloud_picture(kit, "image1/cloud2.png", 0.75);
    birds(kit);
    menu_hill(kit);
    loading_bar(kit);
}

}  // namespace assets
