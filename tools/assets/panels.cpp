// The panel cards. Numbers are written by the game at fixed points of each panel; each
// card prints the caption of every number beside it and leaves a plate under it.
#include <cmath>

#include "panels.h"

namespace assets {

namespace {
constexpr double pi = 3.14159265358979323846;

const Rgb start_ribbon = hex(0x47b8ff);
const Rgb fail_ribbon = hex(0xff6a6a);
const Rgb win_ribbon = hex(0xffb21f);

// A crying heart: the fail panels' picture.
void sad_heart(const Card& card, double x, double y, double size) {
    cairo_t* cr = card.cr();
    const double cx = card.px(x);
    const double cy = card.py(y);
    draw_piece_shape(cr, 4, cx, cy, size);
    const double s = size / 50;
    set_rgb(cr, hex(0x4a0612));
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * 8 * s, cy - 2 * s, 2.6 * s, 0, 2 * pi);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 11 * s, 5 * s, pi * 1.15, pi * 1.85);
    cairo_set_line_width(cr, 1.8 * s);
    cairo_stroke(cr);
    cairo_new_path(cr);
    drop_path(cr, cx + 9 * s, cy + 6 * s, 7 * s);
    cairo_set_source_rgba(cr, 0.55, 0.85, 1, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8 * s);
    set_rgb(cr, hex(0x1d5a9a));
    cairo_stroke(cr);
}

void confetti(const Card& card) {
    cairo_t* cr = card.cr();
    const double spots[][3] = {{60, 640, 0}, {410, 650, 1}, {52, 470, 2}, {428, 500, 3},
                               {90, 380, 4}, {395, 395, 0}, {70, 560, 1}, {412, 570, 2}};
    for (const auto& s : spots) {
        const auto& c = piece_colours()[static_cast<std::size_t>(s[2])];
        cairo_save(cr);
        cairo_translate(cr, card.px(s[0]), card.py(s[1]));
        cairo_rotate(cr, s[0] * 0.05);
        cairo_new_path(cr);
        rounded_rect(cr, -7, -3.5, 14, 7, 3);
        set_rgb(cr, c.base);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void fruit_icon(const Card& card, double x, double y, double size) {
    draw_fruit(card.cr(), card.px(x), card.py(y), size);
}

void bomb_icon(const Card& card, double x, double y, double size) {
    draw_bomb(card.cr(), card.px(x), card.py(y), size, hex(0xff5a4e));
}

void score_start(Kit& kit) {
    Card c(kit, "Score goal", start_ribbon);
    c.level_row(600);
    c.star_slots(450, 480);
    c.caption("Target", 240, 354, 28);
    c.plate(240, 300, 220, 54, true);
    c.save(kit, "image1/panel_score_start.png");
}

void score_fail(Kit& kit) {
    Card c(kit, "Level failed", fail_ribbon);
    c.level_row(600);
    sad_heart(c, 240, 470, 110);
    c.caption("Target", 240, 357, 26);
    c.plate(240, 320, 180, 42, true);
    c.caption("Score", 240, 257, 26);
    c.plate(240, 220, 180, 42, true);
    c.save(kit, "image1/panel_score_fail.png");
}

void win(Kit& kit) {
    Card c(kit, "Level complete", win_ribbon);
    confetti(c);
    c.level_row(600);
    c.star_slots(450, 480);
    c.caption("Score", 212, 327, 28, Align::right);
    c.plate(300, 327, 150, 42, true);
    c.caption("Best", 212, 257, 28, Align::right);
    c.plate(300, 257, 150, 42, true);
    c.save(kit, "image1/panel_win.png");
}

void fruit_start(Kit& kit) {
    Card c(kit, "Fruit hunt", start_ribbon);
    c.level_row(570);
    c.star_slots(420, 450);
    c.caption("Collect", 240, 298, 26);
    c.plate(240, 250, 120, 44, false);
    fruit_icon(c, 158, 252, 44);
    fruit_icon(c, 322, 252, 44);
    c.save(kit, "image1/panel_fruit_start.png");
}

void fruit_fail(Kit& kit) {
    Card c(kit, "Level failed", fail_ribbon);
    // The game writes the level at y 600 or 570 depending on the mode, each time on its own
    // pill: the caption sits between the two.
    c.level_row(585);
    sad_heart(c, 240, 440, 110);
    c.caption("Missing", 240, 318, 26);
    c.plate(240, 270, 120, 44, false);
    fruit_icon(c, 158, 272, 44);
    fruit_icon(c, 322, 272, 44);
    c.save(kit, "image1/panel_fruit_fail.png");
}

// The count plates belong to the icons of the layout ("image1/count_pill.png" under each),
// so that a kind the level does not ask for hides its plate with its icon.
void counts_row(Card& c, const std::string& caption) {
    c.caption(caption, 240, 250, 26);
}

// A light plate behind a blue count, like the card's own plates.
void count_pill(Kit& kit) {
    Picture p(100, 46, kit.scale);
    draw_plate(p.cr(), 50, 23, 96, 42, false);
    kit.out.png("image1/count_pill.png", p);
}

// Under the level number on every panel; the game places it with the number.
void level_pill(Kit& kit) {
    Picture p(static_cast<int>(level_pill_w) + 4, static_cast<int>(level_pill_h) + 4, kit.scale);
    draw_plate(p.cr(), p.width() / 2.0, p.height() / 2.0, level_pill_w, level_pill_h, true);
    kit.out.png("image1/level_pill.png", p);
}

void ingredient_start(Kit& kit) {
    Card c(kit, "Bring them down", start_ribbon);
    c.level_row(590);
    c.star_slots(440, 470);
    counts_row(c, "to the bottom row");
    c.save(kit, "image1/panel_ingredient_start.png");
}

void ingredient_fail(Kit& kit) {
    Card c(kit, "Level failed", fail_ribbon);
    c.level_row(590);
    sad_heart(c, 240, 470, 96);
    counts_row(c, "Missing");
    c.save(kit, "image1/panel_ingredient_fail.png");
}

void colour_start(Kit& kit) {
    Card c(kit, "Colour hunt", start_ribbon);
    c.level_row(590);
    c.star_slots(440, 470);
    c.caption("Pop these", 245, 250, 26);
    c.save(kit, "image1/panel_colour_start.png");
}

void colour_fail(Kit& kit) {
    Card c(kit, "Level failed", fail_ribbon);
    c.level_row(590);
    sad_heart(c, 240, 470, 96);
    counts_row(c, "Missing");
    c.save(kit, "image1/panel_colour_fail.png");
}

void bomb_start(Kit& kit) {
    Card c(kit, "Bomb rescue", start_ribbon);
    c.level_row(570);
    c.star_slots(420, 450);
    c.caption("Bring down", 240, 298, 26);
    c.plate(240, 250, 120, 44, false);
    bomb_icon(c, 158, 252, 50);
    bomb_icon(c, 322, 252, 50);
    c.save(kit, "image1/panel_bomb_start.png");
}

void bomb_fail(Kit& kit) {
    Card c(kit, "Level failed", fail_ribbon);
    c.level_row(570);
    sad_heart(c, 240, 430, 110);
    c.caption("Missing", 240, 298, 26);
    c.plate(240, 250, 120, 44, false);
    bomb_icon(c, 158, 252, 50);
    bomb_icon(c, 322, 252, 50);
    c.save(kit, "image1/panel_bomb_fail.png");
}

void house_start(Kit& kit) {
    Card c(kit, "Home sweet home", start_ribbon);
    c.level_row(580);
    c.star_slots(437, 465, 138);
    // The drawing's box is 100 wide: its left edge at 190 centres it on the card.
    draw_house(c.cr(), c.px(190), c.py(355), 100, 92);
    c.caption("Pop pieces to build", 240, 244, 24);
    c.caption("the dog's house", 240, 214, 24);
    c.save(kit, "image1/panel_house_start.png");
}

void house_fail(Kit& kit) {
    Card c(kit, "Level failed", fail_ribbon);
    c.level_row(570);
    sad_heart(c, 170, 400, 100);
    draw_house(c.cr(), c.px(250), c.py(445), 100, 92);
    c.caption("Out of moves", 240, 260, 28);
    c.save(kit, "image1/panel_house_fail.png");
}

}  // namespace

void make_panels(Kit& kit) {
    level_pill(kit);
    score_start(kit);
    score_fail(kit);
    win(kit);
    fruit_start(kit);
    fruit_fail(kit);
    count_pill(kit);
    ingredient_start(kit);
    ingredient_fail(kit);
    colour_start(kit);
    colour_fail(kit);
    bomb_start(kit);
    bomb_fail(kit);
    house_start(kit);
    house_fail(kit);
}

}  // namespace assets
