// Buttons: every push button of the menus and panels in a normal and a pressed picture,
// the level buttons, the locked level button and the privacy button.
#include <cmath>
#include <string>

#include "kit.h"

namespace assets {

namespace {
// Draws button pictures with cairo and hands each finished one to kit.out.png under its file name.
// make_buttons is the entry point: it sends the plain round buttons through round_pair, which
// draws a normal and a pressed picture, and paints the privacy, start and level buttons itself.
// The icons come from draw_icon, which builds each shape from fractions of one size and, except
// for the lock, uses finish_icon for outline and white fill. The cairo context carries the current
// path from call to call, so the order of outline, fill and new sub-path matters.
constexpr double pi = 3.14159265358979323846;

// Expects the shape as the current path of cr and uses it up. The stroke straddles the path and
// the fill then covers its inner half, so s * 0.06 of outline stays visible outside. Filling last
// also hides contour lines inside overlapping parts.
void finish_icon(cairo_t* cr, double s, Rgb outline) {
    cairo_set_line_width(cr, s * 0.12);
    set_rgb(cr, outline);
    // A plain cairo_stroke would clear the path and leave the fill nothing to paint.
    cairo_stroke_preserve(cr);
    set_rgb(cr, hex(0xffffff));
    cairo_fill(cr);
}

void round_pair(Kit& kit, const std::string& stem, double d, Rgb base, Icon icon,
                double icon_size) {
    // Leaves a margin of 4 around the disc: d = 124 gives a 132 x 132 picture with its centre at
    // 66.
    const int size = static_cast<int>(d) + 8;
    for (int pressed = 0; pressed < 2; ++pressed) {
        Picture p(size, size, kit.scale);
        const double c = size / 2.0;
        round_button(p.cr(), c, c, d, base, pressed == 1);
        // The icon rests 2% of d above the centre and drops by 3% when pressed: for d = 124, y
        // goes from 63.52 to 67.24.
        draw_icon(p.cr(), icon, c, c - d * 0.02 + (pressed ? d * 0.03 : 0), icon_size,
                  darker(base, 0.6));
        kit.out.png(stem + (pressed ? "_p.png" : ".png"), p);
    }
}

}  // namespace

// Save and restore keep line width and colour from leaking to the caller, but cairo does not save
// the path: the caller's path is dropped at the start and each case consumes its own. An Icon
// value without a case draws nothing.
void draw_icon(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb outline) {
    cairo_save(cr);
    cairo_new_path(cr);
    switch (icon) {
        case Icon::play:
            cairo_move_to(cr, cx - s * 0.3, cy - s * 0.42);
            cairo_line_to(cr, cx + s * 0.44, cy);
            cairo_line_to(cr, cx - s * 0.3, cy + s * 0.42);
            cairo_close_path(cr);
            finish_icon(cr, s, outline);
            break;
        case Icon::replay: {
            // A circular arrow running clockwise, its head at the end of the run (top left).
            const double r = s * 0.3;
            const double oy = cy + s * 0.04;
            // Angles grow clockwise on screen because y points down. The arc runs from -54 degrees
            // (upper right) through the bottom to 189 degrees (left, just above the middle),
            // leaving a gap of 117 degrees.
            const double a0 = -pi * 0.3;
            const double a1 = pi * 1.05;
            cairo_arc(cr, cx, oy, r, a0, a1);
            // The white pass below is 0.13 * s wide, so 0.065 * s of this wider stroke stays
            // visible on each side.
            cairo_set_line_width(cr, s * 0.26);
            set_rgb(cr, outline);
            cairo_stroke(cr);
            const double ex = cx + r * std::cos(a1);
            const double ey = oy + r * std::sin(a1);
            const double tx = -std::sin(a1);  // direction of travel
            const double ty = std::cos(a1);
            const double nx = std::cos(a1);  // outward normal
            const double ny = std::sin(a1);
            cairo_new_path(cr);
            // The tip lies 0.3 * s ahead of the arc's end along the tangent. The base corners lie
            // 0.05 * s behind that end and 0.27 * s to either side, so the head overlaps the
            // shaft.
            cairo_move_to(cr, ex + tx * s * 0.3, ey + ty * s * 0.3);
            cairo_line_to(cr, ex - tx * s * 0.05 + nx * s * 0.27,
                          ey - ty * s * 0.05 + ny * s * 0.27);
            cairo_line_to(cr, ex - tx * s * 0.05 - nx * s * 0.27,
                          ey - ty * s * 0.05 - ny * s * 0.27);
            cairo_close_path(cr);
            finish_icon(cr, s * 0.9, outline);
            cairo_new_path(cr);
            // Painted after the head so that the white shaft crosses the outline of the head's
            // base and joins it. Stopping 0.05 radians early, about 0.015 * s, keeps the shaft's
            // end inside the head.
            cairo_arc(cr, cx, oy, r, a0, a1 - 0.05);
            cairo_set_line_width(cr, s * 0.13);
            set_rgb(cr, hex(0xffffff));
            cairo_stroke(cr);
            break;
        }
        case Icon::list:
            for (int i = 0; i < 3; ++i) {
                const double y = cy - s * 0.3 + i * s * 0.3;
                // Without a new sub-path cairo_arc would draw a line from where the previous row
                // ended to this dot.
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx - s * 0.3, y, s * 0.08, 0, 2 * pi);
                rounded_rect(cr, cx - s * 0.14, y - s * 0.07, s * 0.5, s * 0.14, s * 0.07);
            }
            finish_icon(cr, s * 0.8, outline);
            break;
        case Icon::gear: {
            const int teeth = 8;
            // Sixteen arcs of 22.5 degrees alternate between two radii. cairo_arc joins itself to
            // the current point with a straight line, and these lines form the sides of the teeth.
            for (int i = 0; i < teeth * 2; ++i) {
                const double a0 = i * pi / teeth;
                const double a1 = (i + 1) * pi / teeth;
                const double r = (i % 2 == 0) ? s * 0.46 : s * 0.34;
                cairo_arc(cr, cx, cy, r, a0, a1);
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // Runs against the direction of the rim: under cairo's default winding rule the two
            // cancel out in the middle, which leaves the hole unfilled.
            cairo_arc_negative(cr, cx, cy, s * 0.15, 0, -2 * pi);
            finish_icon(cr, s * 0.8, outline);
            break;
        }
        case Icon::note:
            cairo_new_sub_path(cr);
            cairo_save(cr);
            cairo_translate(cr, cx - s * 0.18, cy + s * 0.28);
            // Turns the circle into an ellipse with radii 0.175 * s and 0.14 * s. Path points are
            // stored already transformed, so the restore keeps the ellipse while the later stroke
            // gets an even width.
            cairo_scale(cr, 1.25, 1);
            cairo_arc(cr, 0, 0, s * 0.14, 0, 2 * pi);
            cairo_restore(cr);
            cairo_new_sub_path(cr);
            cairo_save(cr);
            cairo_translate(cr, cx + s * 0.24, cy + s * 0.18);
            cairo_scale(cr, 1.25, 1);
            cairo_arc(cr, 0, 0, s * 0.14, 0, 2 * pi);
            cairo_restore(cr);
            cairo_new_sub_path(cr);
            // Each stem ends at the height of its note head's centre, here cy + 0.28 * s. Heads,
            // stems and beam wind the same way, so their overlaps stay filled.
            cairo_rectangle(cr, cx - s * 0.06, cy - s * 0.36, s * 0.08, s * 0.64);
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, cx + s * 0.36, cy - s * 0.46, s * 0.08, s * 0.64);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx - s * 0.06, cy - s * 0.36);
            cairo_line_to(cr, cx + s * 0.44, cy - s * 0.46);
            cairo_line_to(cr, cx + s * 0.44, cy - s * 0.3);
            cairo_line_to(cr, cx - s * 0.06, cy - s * 0.2);
            cairo_close_path(cr);
            finish_icon(cr, s * 0.8, outline);
            break;
        case Icon::speaker:
            cairo_move_to(cr, cx - s * 0.42, cy - s * 0.14);
            cairo_line_to(cr, cx - s * 0.22, cy - s * 0.14);
            cairo_line_to(cr, cx + s * 0.04, cy - s * 0.38);
            cairo_line_to(cr, cx + s * 0.04, cy + s * 0.38);
            cairo_line_to(cr, cx - s * 0.22, cy + s * 0.14);
            cairo_line_to(cr, cx - s * 0.42, cy + s * 0.14);
            cairo_close_path(cr);
            finish_icon(cr, s * 0.8, outline);
            // Waves of radius 0.2 * s and 0.36 * s. Being open lines, they get their outline from
            // a wide stroke under a narrow white one, with 0.055 * s showing on each side.
            for (int i = 0; i < 2; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, cx + s * 0.06, cy, s * (0.2 + i * 0.16), -pi / 4, pi / 4);
                cairo_set_line_width(cr, s * 0.2);
                set_rgb(cr, outline);
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, s * 0.09);
                set_rgb(cr, hex(0xffffff));
                cairo_stroke(cr);
            }
            break;
        case Icon::grid:
            for (int i = 0; i < 4; ++i) {
                // The remainder picks the column and the integer division the row: i = 2 is the
                // left cell of the lower row. Cells of 0.34 * s at a step of 0.42 * s leave a gap
                // of 0.08 * s.
                const double x = cx - s * 0.38 + (i % 2) * s * 0.42;
                const double y = cy - s * 0.38 + (i / 2) * s * 0.42;
                rounded_rect(cr, x, y, s * 0.34, s * 0.34, s * 0.08);
            }
            finish_icon(cr, s * 0.8, outline);
            break;
        case Icon::star:
            star_path(cr, cx, cy + s * 0.04, s * 0.48, s * 0.24, 5, 0);
            finish_icon(cr, s * 0.8, outline);
            break;
        case Icon::shield:
            // Runs from the top point down the right side and back up the left with mirrored
            // control points, so a change on one side needs its mirror on the other.
            cairo_move_to(cr, cx, cy - s * 0.46);
            cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.34, cx + s * 0.34, cy - s * 0.32,
                           cx + s * 0.4, cy - s * 0.32);
            cairo_curve_to(cr, cx + s * 0.42, cy + s * 0.1, cx + s * 0.24, cy + s * 0.34, cx,
                           cy + s * 0.48);
            cairo_curve_to(cr, cx - s * 0.24, cy + s * 0.34, cx - s * 0.42, cy + s * 0.1,
                           cx - s * 0.4, cy - s * 0.32);
            cairo_curve_to(cr, cx - s * 0.34, cy - s * 0.32, cx - s * 0.2, cy - s * 0.34, cx,
                           cy - s * 0.46);
            cairo_close_path(cr);
            finish_icon(cr, s * 0.8, outline);
            cairo_new_path(cr);
            // The tick is an open line in the outline colour, so it must follow the white fill.
            cairo_move_to(cr, cx - s * 0.17, cy + s * 0.0);
            cairo_line_to(cr, cx - s * 0.03, cy + s * 0.14);
            cairo_line_to(cr, cx + s * 0.19, cy - s * 0.12);
            cairo_set_line_width(cr, s * 0.1);
            set_rgb(cr, outline);
            cairo_stroke(cr);
            break;
        case Icon::lock:
            // From pi to 2 * pi is the upper half circle. Its ends meet the body's top edge at cy
            // - s * 0.1, and the body is painted later to cover the joint.
            cairo_arc(cr, cx, cy - s * 0.1, s * 0.22, pi, 2 * pi);
            cairo_set_line_width(cr, s * 0.22);
            set_rgb(cr, outline);
            cairo_stroke(cr);
            // The stroke cleared the path, so the arc is built again for the narrower, lighter
            // pass.
            cairo_arc(cr, cx, cy - s * 0.1, s * 0.22, pi, 2 * pi);
            cairo_set_line_width(cr, s * 0.1);
            set_rgb(cr, hex(0xe8e8f0));
            cairo_stroke(cr);
            cairo_new_path(cr);
            rounded_rect(cr, cx - s * 0.34, cy - s * 0.1, s * 0.68, s * 0.52, s * 0.1);
            cairo_set_line_width(cr, s * 0.1);
            set_rgb(cr, outline);
            cairo_stroke_preserve(cr);
            set_rgb(cr, hex(0xffcf4a));
            cairo_fill(cr);
            cairo_new_path(cr);
            // Disc and slot overlap from cy + s * 0.12 to cy + s * 0.17 and fill as one keyhole.
            cairo_arc(cr, cx, cy + s * 0.1, s * 0.07, 0, 2 * pi);
            cairo_rectangle(cr, cx - s * 0.03, cy + s * 0.12, s * 0.06, s * 0.14);
            set_rgb(cr, outline);
            cairo_fill(cr);
            break;
    }
    cairo_restore(cr);
}

void make_buttons(Kit& kit) {
    // Main menu.
    round_pair(kit, "image1/btn_play", 124, ui::play, Icon::play, 56);
    round_pair(kit, "image1/btn_settings", 60, ui::replay, Icon::gear, 34);
    round_pair(kit, "image1/btn_more", 52, hex(0xa468f5), Icon::grid, 26);
    round_pair(kit, "image1/btn_rate", 52, hex(0xffb21f), Icon::star, 30);
    round_pair(kit, "image1/btn_music", 52, ui::list, Icon::note, 28);
    round_pair(kit, "image1/btn_sound", 52, hex(0x2fc4b2), Icon::speaker, 28);
    {
        // Drawn directly because round_pair would add a pressed picture and a margin of 4; here a
        // disc of 46 in a picture of 52 leaves 3.
        Picture p(52, 52, kit.scale);
        round_button(p.cr(), 26, 26, 46, hex(0x2fc4b2), false);
        draw_icon(p.cr(), Icon::shield, 26, 25, 26, darker(hex(0x2fc4b2), 0.6));
        kit.out.png("res/ppBtn.png", p);
    }
    // Panels.
    round_pair(kit, "image1/btn_replay", 84, ui::replay, Icon::replay, 44);
    round_pair(kit, "image1/btn_list", 84, ui::list, Icon::list, 44);
    for (int pressed = 0; pressed < 2; ++pressed) {
        Picture p(190, 74, kit.scale);
        cairo_t* cr = p.cr();
        pill_button(cr, 0, 0, 190, 74, ui::play, pressed == 1);
        // Icon and caption must move by the same amount to sink together.
        const double dy = pressed ? 4 : 0;
        draw_icon(cr, Icon::play, 42, 32 + dy, 34, darker(ui::play, 0.6));
        TextStyle s;
        s.size = 30;
        s.outline = darker(ui::play, 0.6);
        s.outline_width = 3.5;
        s.align = Align::left;
        s.shadow = false;
        draw_text(cr, kit.face, "Play", 70, 32 + dy, s);
        kit.out.png(pressed ? "image1/btn_start_p.png" : "image1/btn_start.png", p);
    }
    // Level buttons: the level number is the button's title, so the face is left plain.
    const Rgb level = hex(0xff7aa8);
    const Rgb grey = hex(0xa8a4bc);
    // Look 0 is normal, 1 pressed and 2 locked; the locked look has no pressed picture.
    for (int look = 0; look < 3; ++look) {
        const bool pressed = look == 1;
        const bool locked = look == 2;
        const Rgb base = locked ? grey : level;
        Picture p(92, 92, kit.scale);
        cairo_t* cr = p.cr();
        const double sink = pressed ? 3 : 0;
        if (!pressed) {
            soft_shadow(cr, 46, 85, 34, 6, 0.25);
        }
        cairo_new_path(cr);
        // The darker base stays put while the face above it sinks. The face ends at 79, or 82 when
        // pressed, against the base's 87, so the visible rim shrinks from 8 to 5.
        rounded_rect(cr, 6, 11, 80, 76, 28);
        set_rgb(cr, darker(base, 0.45));
        cairo_fill(cr);
        // The two numbers after the path are the face's top and bottom; they carry the same sink
        // as the path so the shading moves with it.
        glossy(
            cr, [&] { rounded_rect(cr, 6, 5 + sink, 80, 74, 28); }, 5 + sink, 79 + sink,
            Gloss{lighter(base, pressed ? 0.15 : 0.4), darker(base, 0.15), darker(base, 0.6), 2.0,
                  pressed ? 0.3 : 0.6});
        if (locked) {
            draw_icon(cr, Icon::lock, 46, 42, 44, hex(0x3a3450));
        }
        kit.out.png(locked ? "image1/button lock.png"
                           : (pressed ? "image1/level_p.png" : "image1/level.png"),
                    p);
    }
}

}  // namespace assets
