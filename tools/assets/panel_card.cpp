// The shared look of every panel card: cream body, brown rim, ribbon title.
#include "panels.h"

namespace assets {

// Paints the empty card in the constructor, after which callers add captions, plates and star
// slots and finish with save. The constructor works from back to front: shadow, body, rim, ribbon
// tails, ribbon, title. Card methods take panel coordinates, in which a larger y is higher up, and
// convert them with px and py; draw_plate takes picture coordinates, so it also serves pictures
// that are not cards.
Card::Card(const Kit& kit, const std::string& title, Rgb ribbon)
    : kit_(kit), picture_(static_cast<int>(card_w), static_cast<int>(card_h), kit.scale) {
    cairo_t* c = cr();
    const double top = py(740);
    const double bottom = py(80);
    soft_shadow(c, card_w / 2, bottom - 6, card_w * 0.5, 14, 0.25);
    cairo_new_path(c);
    rounded_rect(c, 6, top, card_w - 12, bottom - top - 4, 34);
    cairo_set_line_width(c, 10);
    set_rgb(c, ui::card_edge);
    // The fill below covers the inner half of this line, leaving 5 of its 10 units as the brown
    // edge.
    cairo_stroke_preserve(c);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    add_stop(g, 0, ui::card_top);
    add_stop(g, 1, ui::card_bottom);
    cairo_set_source(c, g);
    cairo_fill(c);
    cairo_pattern_destroy(g);
    // Inner rim highlight.
    cairo_new_path(c);
    rounded_rect(c, 16, top + 10, card_w - 32, bottom - top - 24, 26);
    cairo_set_line_width(c, 3);
    cairo_set_source_rgba(c, 1, 1, 1, 0.8);
    cairo_stroke(c);

    // Ribbon across the top edge, with folded tails.
    const double rw = 330;
    const double rh = 62;
    const double rx = (card_w - rw) / 2;
    const double ry = 4;
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? rx - 30 : rx + rw + 30;
        // Mirrors the tail: each starts 30 units outside the ribbon and runs 46 inwards, so 16
        // units end up hidden beneath it.
        const double dir = side == 0 ? 1 : -1;
        cairo_new_path(c);
        cairo_move_to(c, x0, ry + 18);
        cairo_line_to(c, x0 + dir * 46, ry + 18);
        cairo_line_to(c, x0 + dir * 46, ry + rh + 14);
        cairo_line_to(c, x0, ry + rh + 14);
        // The notch lies at half the tail's height: the tail runs from y 22 to 80, which puts it
        // at 51.
        cairo_line_to(c, x0 + dir * 14, ry + 18 + (rh - 4) / 2);
        cairo_close_path(c);
        cairo_set_line_width(c, 5);
        set_rgb(c, darker(ribbon, 0.6));
        cairo_stroke_preserve(c);
        set_rgb(c, darker(ribbon, 0.22));
        cairo_fill(c);
    }
    glossy(
        c, [&] { rounded_rect(c, rx, ry, rw, rh, 20); }, ry, ry + rh,
        Gloss{lighter(ribbon, 0.35), darker(ribbon, 0.12), darker(ribbon, 0.6), 2.5, 0.5});
    TextStyle s;
    // Counts bytes, not letters. "Level failed" has 12 and keeps 34, while "Level complete" has 14
    // and drops to 30.
    s.size = title.size() > 12 ? 30 : 34;
    s.outline = darker(ribbon, 0.65);
    s.outline_width = 3.5;
    draw_text(c, kit.face, title, card_w / 2, ry + rh / 2, s);
}

void Card::level_row(double y) {
    // Right-aligned, so the word ends 8 units before the left edge of a level pill centred at x
    // 300.
    caption("Level", 300 - level_pill_w / 2 - 8, y, 30, Align::right);
}

void Card::caption(const std::string& text, double x, double y, double size, Align align) {
    TextStyle s;
    s.size = size;
    s.top = lighter(ui::caption, 0.15);
    s.bottom = ui::caption;
    s.outline = hex(0xffffff);
    s.outline_width = size * 0.1;
    s.align = align;
    s.shadow = false;
    draw_text(cr(), kit_.face, text, px(x), py(y), s);
}

void draw_plate(cairo_t* c, double cx, double cy, double w, double h, bool dark) {
    cairo_new_path(c);
    // A radius of half the height makes the ends fully round.
    rounded_rect(c, cx - w / 2, cy - h / 2, w, h, h / 2);
    if (dark) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
        add_stop(g, 0, hex(0x7a5a9a));
        add_stop(g, 1, hex(0x5a3a7a));
        cairo_set_source(c, g);
        cairo_fill_preserve(c);
        cairo_pattern_destroy(g);
        // Stroked after the fill, so the full line shows and reaches 1.5 units beyond w and h.
        // Pictures that hold just a plate need that margin.
        cairo_set_line_width(c, 3);
        set_rgb(c, hex(0x3a2250));
        cairo_stroke(c);
    } else {
        set_rgb(c, hex(0xffffff), 0.92);
        cairo_fill_preserve(c);
        cairo_set_line_width(c, 3);
        set_rgb(c, hex(0xe8b98a));
        cairo_stroke(c);
    }
}

void Card::plate(double x, double y, double w, double h, bool dark) {
    draw_plate(cr(), px(x), py(y), w, h, dark);
}

void Card::star_slots(double y_side, double y_middle, double x0) {
    cairo_t* c = cr();
    const double xs[3] = {x0, x0 + 110, x0 + 220};
    const double ys[3] = {y_side, y_middle, y_side};
    const double tilt[3] = {-0.21, 0, 0.21};
    for (int i = 0; i < 3; ++i) {
        cairo_save(c);
        cairo_translate(c, px(xs[i]), py(ys[i]));
        // Each star turns about its own centre, the outer two by about 12 degrees away from the
        // middle one.
        cairo_rotate(c, tilt[i]);
        draw_star(c, 0, 0, i == 1 ? 34 : 30, false);
        cairo_restore(c);
    }
}

// The Kit is passed in again because writing changes its Output.
void Card::save(Kit& kit, const std::string& name) const {
    kit.out.png(name, picture_);
}

}  // namespace assets
