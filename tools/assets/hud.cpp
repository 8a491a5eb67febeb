// Head-up display: progress bar (frame, fill, overlay), moves and score badges with
// their captions, the target plaque, the clock bar and watch, the tick, the dog's
// house and the fruit balloon. Captions sit beside the points where the game writes
// its numbers (moves at y 30, score at y 40 from the badge's bottom).
#include <cmath>

#include "kit.h"

namespace assets {

namespace {
// Paints the display's pictures from fixed coordinates in design pixels, one Picture per image,
// and hands each to kit.out under its file name. make_hud() runs the makers; they share no
// pictures, so their order does not matter. Pictures meant to lie on one another, such as the bar
// parts, use the same size and insets and must be changed together. draw_house() stands apart
// because it draws into any box of an existing context, and make_house() is one user of it.
constexpr double pi = 3.14159265358979323846;

// The outline grows with the text: size 12 gets 1.68 and size 15 gets 2.1. The alignment stays at
// its centred default unless the caller changes it.
TextStyle caption_style(double size, Rgb outline) {
    TextStyle s;
    s.size = size;
    s.top = hex(0xffffff);
    s.bottom = hex(0xfff0b8);
    s.outline = outline;
    s.outline_width = size * 0.14;
    s.shadow = false;
    return s;
}

void badge(cairo_t* cr, double x, double y, double w, double h, Rgb base) {
    glossy(
        cr, [&] { rounded_rect(cr, x, y, w, h, h * 0.3); }, y, y + h,
        Gloss{lighter(base, 0.35), darker(base, 0.2), darker(base, 0.62), 2.0, 0.5});
}

void make_progress_bar(Kit& kit) {
    const int w = 230;
    const int h = 34;
    // The channel inside the frame, 218 by 20 starting at (6, 7). All three pictures use these
    // numbers, so the fill and the overlay land exactly in the frame's groove.
    const double ix = 6, iy = 7, iw = w - 12, ih = h - 14;
    {
        Picture p(w, h, kit.scale);
        cairo_t* cr = p.cr();
        glossy(
            cr, [&] { rounded_rect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0); }, 2, h - 2,
            Gloss{hex(0xfff4e0), hex(0xf0b070), ui::card_edge, 2.0, 0.5});
        cairo_new_path(cr);
        rounded_rect(cr, ix, iy, iw, ih, ih / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, iy, 0, iy + ih);
        // Slightly transparent, so some of the frame's gloss shows through the groove.
        add_stop(g, 0, hex(0x4a2a5e), 0.85);
        add_stop(g, 1, hex(0x6e4a86), 0.85);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        kit.out.png("image/progress bar2.png", p);
    }
    {
        Picture p(w, h, kit.scale);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        rounded_rect(cr, ix, iy, iw, ih, ih / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(ix, 0, ix + iw, 0);
        add_stop(g, 0, hex(0xff5fa8));
        add_stop(g, 0.5, hex(0xff9a3c));
        add_stop(g, 1, hex(0xffe14a));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        // Turns the kept bar path into a clip, so the paint call below shades only the bar and not
        // the whole picture.
        cairo_clip(cr);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, iy, 0, iy + ih);
        cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(shade, 0.5, 1, 1, 1, 0);
        // White fades out by the middle and black fades in below it, which makes the flat colours
        // look round.
        cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.18);
        cairo_set_source(cr, shade);
        cairo_paint(cr);
        cairo_pattern_destroy(shade);
        kit.out.png("image/progress bar fill.png", p);
    }
    {
        // Overlay: glass shine and quarter ticks over the fill.
        Picture p(w, h, kit.scale);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        rounded_rect(cr, ix + 4, iy + 2, iw - 8, ih * 0.36, ih * 0.18);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        for (int i = 1; i < 4; ++i) {
            // The marks fall at x = 60.5, 115 and 169.5, a quarter, half and three quarters of the
            // channel. They are gathered in one path and stroked together.
            const double x = ix + iw * i / 4.0;
            cairo_move_to(cr, x, iy + ih * 0.55);
            cairo_line_to(cr, x, iy + ih - 2);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_stroke(cr);
        kit.out.png("image/progress bar.png", p);
    }
}

void make_moves_and_score(Kit& kit) {
    {
        Picture p(72, 62, kit.scale);
        cairo_t* cr = p.cr();
        badge(cr, 2, 3, 68, 57, hex(0x5a8cff));
        // Number window: the label is centred 30 above the bottom edge.
        cairo_new_path(cr);
        // The window spans y 21 to 45, which leaves the strip above it for the caption centred at
        // 12.5.
        rounded_rect(cr, 9, 21, 54, 24, 12);
        cairo_set_source_rgba(cr, 0.08, 0.12, 0.35, 0.35);
        cairo_fill(cr);
        draw_text(cr, kit.face, "Moves", 36, 12.5, caption_style(12, hex(0x1d2e7a)));
        kit.out.png("image/moves.png", p);
    }
    {
        Picture p(84, 62, kit.scale);
        cairo_t* cr = p.cr();
        badge(cr, 2, 3, 80, 57, hex(0xff6f91));
        cairo_new_path(cr);
        // The window's centre is 10 + 12 = 22 from the top, which is 40 from the bottom of the 62
        // high picture. The caption goes below it here.
        rounded_rect(cr, 9, 10, 66, 24, 12);
        cairo_set_source_rgba(cr, 0.35, 0.05, 0.15, 0.3);
        cairo_fill(cr);
        draw_text(cr, kit.face, "Score", 42, 48.5, caption_style(12, hex(0x7a1434)));
        kit.out.png("image/score.png", p);
    }
}

void bullseye(cairo_t* cr, double cx, double cy, double r) {
    const Rgb rings[3] = {hex(0xff4a5c), hex(0xffffff), hex(0xff4a5c)};
    cairo_new_path(cr);
    // This slightly larger dark disc remains visible as a rim 1.6 wide once the rings are painted
    // on it.
    cairo_arc(cr, cx, cy, r + 1.6, 0, 2 * pi);
    set_rgb(cr, hex(0x5a0a1a));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        // Rings go from large to small, since each covers the middle of the one before. For r = 9
        // the radii are 9, 6.3 and 3.6.
        cairo_arc(cr, cx, cy, r * (1.0 - i * 0.3), 0, 2 * pi);
        set_rgb(cr, rings[i]);
        cairo_fill(cr);
    }
}

void make_target(Kit& kit) {
    Picture p(120, 40, kit.scale);
    cairo_t* cr = p.cr();
    // A ribbon: folded tails at both ends behind a rounded band.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 2 : 118;
        // The direction mirrors the tail: the left one spans x 2 to 18 with its notch at 8, the
        // right one 118 back to 102 with its notch at 112. The band painted later spans 12 to 108
        // and hides their inner ends.
        const double dir = side == 0 ? 1 : -1;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 12);
        cairo_line_to(cr, x0 + dir * 16, 12);
        cairo_line_to(cr, x0 + dir * 16, 36);
        cairo_line_to(cr, x0, 36);
        cairo_line_to(cr, x0 + dir * 6, 24);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 3);
        set_rgb(cr, hex(0x7a1434));
        cairo_stroke_preserve(cr);
        set_rgb(cr, hex(0xd8406a));
        cairo_fill(cr);
    }
    glossy(
        cr, [&] { rounded_rect(cr, 12, 4, 96, 28, 10); }, 4, 32,
        Gloss{hex(0xff9ab4), hex(0xe84a78), hex(0x7a1434), 2.0, 0.55});
    bullseye(cr, 27, 18, 9);
    TextStyle s = caption_style(15, hex(0x7a1434));
    // Left alignment makes 40 the start of the word, just past the bullseye, whose rim ends at 27
    // + 10.6 = 37.6.
    s.align = Align::left;
    draw_text(cr, kit.face, "Target", 40, 18, s);
    kit.out.png("image/target.png", p);
}

void make_clock(Kit& kit) {
    const int w = 200;
    const int h = 24;
    {
        // The fill grows as the time runs out, so its far end is the warning: from green
        // through yellow to red, striped over the last fifth.
        Picture p(w, h, kit.scale);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        rounded_rect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
        cairo_pattern_t* g = cairo_pattern_create_linear(3, 0, w - 3, 0);
        add_stop(g, 0, hex(0x22c85a));
        add_stop(g, 0.3, hex(0x9ee23a));
        add_stop(g, 0.55, hex(0xffd21e));
        add_stop(g, 0.78, hex(0xff8a14));
        add_stop(g, 1, hex(0xff2a3c));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        // The stripes and the shine are drawn larger than the bar and rely on this clip to be cut
        // to its rounded shape.
        cairo_clip(cr);
        // With w = 200 this is 3 + 194 * 0.8 = 158.2.
        const double stripes_from = 3 + (w - 6) * 0.8;
        // Each stripe is 6 wide with a gap of 6 and leans right by the full height, so it slopes
        // at 45 degrees. Four stripes start before the right edge; what runs past the bar is
        // clipped.
        for (double x = stripes_from; x < w; x += 12) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + 6, h);
            cairo_line_to(cr, x + 6 + h, 0);
            cairo_line_to(cr, x + h, 0);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.35, 0, 0.05, 0.35);
            cairo_fill(cr);
        }
        cairo_pattern_t* shine = cairo_pattern_create_linear(0, 3, 0, h - 3);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(shine, 1, 0, 0, 0, 0.15);
        cairo_set_source(cr, shine);
        cairo_paint(cr);
        cairo_pattern_destroy(shine);
        // The edge line is centred on a path half a pixel inside the bar, so its outer part would
        // be cut off if the clip stayed.
        cairo_reset_clip(cr);
        cairo_new_path(cr);
        rounded_rect(cr, 3.5, 3.5, w - 7, h - 7, (h - 7) / 2.0);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 0.1, 0.12, 0.3, 0.55);
        cairo_stroke(cr);
        kit.out.png("image/timer2.png", p);
    }
    {
        Picture p(w, h, kit.scale);
        cairo_t* cr = p.cr();
        // A light edge keeps the rim apart from dark backgrounds (the night sky).
        cairo_new_path(cr);
        rounded_rect(cr, 0.75, 0.75, w - 1.5, h - 1.5, (h - 1.5) / 2.0);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_stroke(cr);
        // The rim turns red over the last fifth: the stretch where the time is nearly out.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(cr);
        rounded_rect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
        rounded_rect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0);
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, w, 0);
        // The stops lie at x = 156 and 160, so the colour changes almost at once; outside them the
        // end colours continue.
        add_stop(rim, 0.78, hex(0x24306a));
        add_stop(rim, 0.8, hex(0xd81e32));
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_new_path(cr);
        rounded_rect(cr, 8, 5, w - 16, 4, 2);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
        kit.out.png("image/timer1.png", p);
    }
    {
        Picture p(64, 64, kit.scale);
        cairo_t* cr = p.cr();
        // Crown and side button of a stopwatch.
        cairo_new_path(cr);
        rounded_rect(cr, 26, 2, 12, 8, 3);
        cairo_save(cr);
        cairo_translate(cr, 50, 14);
        cairo_rotate(cr, pi / 4);
        // Drawn around the origin so that the rotation turns the button about its own centre at
        // (50, 14). The restore keeps the path, so crown and button are stroked and filled
        // together.
        rounded_rect(cr, -4, -4, 8, 8, 2);
        cairo_restore(cr);
        cairo_set_line_width(cr, 3);
        set_rgb(cr, hex(0x24306a));
        cairo_stroke_preserve(cr);
        set_rgb(cr, hex(0xff9a2e));
        cairo_fill(cr);
        // Painted after the crown and button so that the case covers their lower ends.
        glossy(
            cr, [&] { cairo_arc(cr, 32, 36, 25, 0, 2 * pi); }, 11, 61,
            Gloss{hex(0xffb56a), hex(0xff6a2e), hex(0x24306a), 2.5, 0.4});
        cairo_new_path(cr);
        cairo_arc(cr, 32, 36, 19, 0, 2 * pi);
        set_rgb(cr, hex(0xfffaf0));
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        set_rgb(cr, hex(0x24306a));
        for (int i = 0; i < 12; ++i) {
            const double a = i * pi / 6;
            // Every third mark starts nearer the centre, giving the quarter hours a length of 4.5
            // against 2 for the others.
            const double r0 = i % 3 == 0 ? 13 : 15.5;
            cairo_move_to(cr, 32 + r0 * std::cos(a), 36 + r0 * std::sin(a));
            cairo_line_to(cr, 32 + 17.5 * std::cos(a), 36 + 17.5 * std::sin(a));
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3);
        // The hands are two separate lines from the centre, one straight up and the other to the
        // lower right, in the colour still set from the marks.
        cairo_move_to(cr, 32, 36);
        cairo_line_to(cr, 32, 24);
        cairo_move_to(cr, 32, 36);
        cairo_line_to(cr, 40, 40);
        cairo_stroke(cr);
        kit.out.png("image/watch.png", p);
    }
}

void make_tick(Kit& kit) {
    Picture p(100, 100, kit.scale);
    cairo_t* cr = p.cr();
    glossy(
        cr, [&] { cairo_arc(cr, 50, 50, 44, 0, 2 * pi); }, 6, 94,
        Gloss{hex(0x9cf27a), hex(0x1fae3e), hex(0x0c4d1c), 4.0, 0.5});
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 52);
    cairo_line_to(cr, 44, 68);
    cairo_line_to(cr, 74, 34);
    cairo_set_line_width(cr, 19);
    set_rgb(cr, hex(0x0c4d1c));
    // The path is kept for a second, narrower stroke. Widths 19 and 11 leave a dark rim of 4 on
    // each side, matching the outline of the disc.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 11);
    set_rgb(cr, hex(0xffffff));
    cairo_stroke(cr);
    kit.out.png("image/tick.png", p);
}

void make_balloon(Kit& kit) {
    // The fruit icon: a balloon whose middle (3/4 of its height) carries the count. The
    // game stands the picture's bottom at y 500; the lowest 64 px are empty, so the short
    // string ends above the clock bar that one mode puts at y 530 to 556.
    const double h = 200;
    const double body_cy = 60;
    // 50 from the top, which is 150 of 200 from the bottom.
    const double count_y = h / 4;  // from the top
    Picture p(110, static_cast<int>(h), kit.scale);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    // The string runs from y 112 to 136 and is painted first, so that the knot and the balloon
    // cover its upper end.
    cairo_move_to(cr, 55, body_cy + 52);
    cairo_curve_to(cr, 47, body_cy + 62, 63, body_cy + 70, 55, h - 64);
    cairo_set_line_width(cr, 2.5);
    set_rgb(cr, hex(0x5a3a6a));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 49, body_cy + 55);
    cairo_line_to(cr, 61, body_cy + 55);
    cairo_line_to(cr, 55, body_cy + 47);
    cairo_close_path(cr);
    set_rgb(cr, hex(0xc0102e));
    cairo_fill(cr);
    glossy(
        cr,
        [&] {
            cairo_save(cr);
            cairo_translate(cr, 55, body_cy);
            cairo_scale(cr, 48, 52);
            cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
            // The scale is undone before glossy() strokes the path; left in place, it would
            // stretch the outline's width along with the shape.
            cairo_restore(cr);
        },
        body_cy - 52, body_cy + 52, Gloss{hex(0xff9ab0), hex(0xe0264a), hex(0x6e0a1c), 3.0, 0.6});
    // The count is written on a light disc at 3/4 of the height.
    cairo_new_path(cr);
    cairo_arc(cr, 55, count_y, 22, 0, 2 * pi);
    cairo_set_source_rgba(cr, 0.35, 0.02, 0.1, 0.35);
    cairo_fill(cr);
    draw_fruit(cr, 55, count_y + 40, 26);
    kit.out.png("image/balloon1.png", p);
}

void make_house(Kit& kit) {
    // 120 wide so that at its full scale (0.65, standing at x 400) it stays on screen.
    Picture p(120, 120, kit.scale);
    // The house fills the whole picture, which squeezes its 130 wide grid to 120.
    draw_house(p.cr(), 0, 0, 120, 120);
    kit.out.png("image/ghar.png", p);
}

}  // namespace

void draw_house(cairo_t* cr, double x, double y, double w, double h) {
    // A dog's kennel: red roof, warm wooden walls, round door, name plate.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The house is laid out on a grid of 130 by 120 and stretched to the requested box, line
    // widths included. Translating first keeps x and y in the caller's units. A w of 120 scales x
    // by about 0.92.
    cairo_scale(cr, w / 130.0, h / 120.0);
    glossy(
        cr, [&] { rounded_rect(cr, 14, 48, 102, 70, 6); }, 48, 118,
        Gloss{hex(0xffd08a), hex(0xd88a3a), hex(0x5a2a0a), 3.0, 0.3});
    cairo_set_line_width(cr, 2);
    set_rgb(cr, hex(0x9a5a22), 0.6);
    // Board lines at y 65.5, 83 and 100.5. They need no new path because the highlight drawn by
    // glossy() has already emptied it; with a highlight of 0 the wall outline would still be there
    // and be stroked too.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 16, 48 + i * 17.5);
        cairo_line_to(cr, 114, 48 + i * 17.5);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 45, 118);
    cairo_line_to(cr, 45, 86);
    // From pi to 2 pi the arc passes over the top, since y points down, and peaks at y 66. The
    // door is painted after the board lines so that it covers them.
    cairo_arc(cr, 65, 86, 20, pi, 2 * pi);
    cairo_line_to(cr, 85, 118);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 5);
    set_rgb(cr, hex(0x5a2a0a));
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0x3a1a0e));
    cairo_fill(cr);
    glossy(
        cr,
        [&] {
            // The roof is a bent band: the outer edge peaks at y 4, and the inner one at 20 leaves
            // the gable open to the walls. It comes after the walls to overlap their upper part.
            cairo_move_to(cr, 65, 4);
            cairo_line_to(cr, 126, 54);
            cairo_line_to(cr, 118, 62);
            cairo_line_to(cr, 65, 20);
            cairo_line_to(cr, 12, 62);
            cairo_line_to(cr, 4, 54);
            cairo_close_path(cr);
        },
        4, 62, Gloss{hex(0xff8a7a), hex(0xd0283a), hex(0x5e0a16), 3.0, 0.5});
    // A bone on the plate says whose house it is.
    cairo_new_path(cr);
    // Painted after the roof because its upper corners overlap the roof's inner edge.
    rounded_rect(cr, 48, 28, 34, 15, 5);
    cairo_set_line_width(cr, 2.5);
    set_rgb(cr, hex(0x5a2a0a));
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0x8a4a1a));
    cairo_fill(cr);
    set_rgb(cr, hex(0xfff6e0));
    cairo_new_path(cr);
    rounded_rect(cr, 57, 34, 16, 3.5, 1.5);
    for (int i = 0; i < 4; ++i) {
        cairo_new_sub_path(cr);
        // i / 2 picks the end of the bone, x 57 or 73, and i % 2 picks the upper or lower knob, y
        // 33.5 or 38. Each circle starts its own subpath so no line joins them, and one fill
        // merges them with the shaft.
        cairo_arc(cr, 57 + (i / 2) * 16, 33.5 + (i % 2) * 4.5, 2.6, 0, 2 * pi);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void make_hud(Kit& kit) {
    make_progress_bar(kit);
    make_moves_and_score(kit);
    make_target(kit);
    make_clock(kit);
    make_tick(kit);
    make_balloon(kit);
    make_house(kit);
}

}  // namespace assets
