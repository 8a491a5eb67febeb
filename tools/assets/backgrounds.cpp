// Backgrounds (480 x 800 JPEG): one mood per family of modes, all with soft sky
// gradients, rolling hills and a calm middle where the board's tiles sit (design y 75 to
// 525). bbbggg has a meadow edge at design y 540 for the dog's walk and its house.
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit.h"

namespace assets {

namespace {
// Paints six 480 x 800 scenes with cairo and writes each as a JPEG. A scene function opens its own
// Picture, lays shared helpers over one another from back to front (sky, light, clouds or stars,
// then land from far to near) and ends in write. The order of calls is therefore the depth: a
// later band of land covers whatever lies below its crest. Scattered details come from a Scatter
// with a fixed seed, so they land in the same places on every run. Coordinates are cairo's, with y
// growing downwards.
constexpr double pi = 3.14159265358979323846;

// A small fixed-sequence generator for scattering stars and flowers.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    double next() {
        // The product wraps modulo 2^32, as unsigned arithmetic does. The weak low 8 bits are
        // dropped and the other 24 scaled to 0 up to but not including 1: seed 7 gives state
        // 1025555898, then 4006077 / 2^24, about 0.239.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / static_cast<double>(1u << 24);
    }

  private:
    std::uint32_t state_;
};

struct Sky {
    Rgb top, middle, bottom;
};

void sky(cairo_t* cr, const Sky& s) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 800);
    add_stop(g, 0, s.top);
    add_stop(g, 0.45, s.middle);
    add_stop(g, 1, s.bottom);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// A band of hills whose crest wobbles around `crest` (cairo y).
void hills(cairo_t* cr, double crest, double amplitude, double phase, Rgb top, Rgb bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 800);
    for (int x = 0; x <= 480; x += 8) {
        // Two waves of unrelated length keep the crest from looking regular. Together they reach
        // at most 1.45 times the amplitude from `crest`; day's first band (540, 26, 0.3) starts at
        // y 553.4 on the left edge.
        const double y = crest + amplitude * std::sin(x / 480.0 * 2 * pi * 1.2 + phase) +
                         amplitude * 0.45 * std::sin(x / 480.0 * 2 * pi * 2.7 + phase * 1.7);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, 480, 800);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, crest - amplitude, 0, 800);
    add_stop(g, 0, top);
    add_stop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    cairo_new_path(cr);
    const double puffs[5][3] = {
        {0, 0, 0.32}, {0.3, -0.12, 0.36}, {0.62, 0, 0.3}, {0.18, 0.1, 0.28}, {0.45, 0.1, 0.3}};
    for (const auto& p : puffs) {
        // All five puffs go into one path and are filled once, so overlaps are no whiter than the
        // rest. The new sub-path stops cairo from joining one circle to the next with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * pi);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    add_stop(g, 0, c, alpha);
    // Alpha reaches 0 at radius r and stays 0 beyond it, so painting the whole surface changes
    // only the disc.
    add_stop(g, 1, c, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void sparkles(cairo_t* cr, std::uint32_t seed, int count, double y_max, double alpha) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        // Each dot draws four numbers in a fixed order: x, y, radius, alpha. Adding, removing or
        // swapping a draw moves every later dot.
        const double x = s.next() * 480;
        const double y = s.next() * y_max;
        const double r = 0.8 + s.next() * 1.8;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha * (0.5 + s.next() * 0.5));
        cairo_fill(cr);
    }
}

void moon(cairo_t* cr, double x, double y, double r) {
    glow(cr, x, y, r * 3, hex(0xfff4c0), 0.5);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x + r * 0.45, y - r * 0.25, r * 0.85, 2 * pi, 0);
    // Even-odd keeps what lies in exactly one of the two circles: the crescent, plus the part of
    // the hollow sticking out of the disc. Filling only the disc below removes that second part.
    // The save and restore keep the clip and fill rule from reaching later drawing.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * pi);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - r, y - r, x + r, y + r);
    add_stop(g, 0, hex(0xfffbe0));
    add_stop(g, 1, hex(0xffd66a));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void round_tree(cairo_t* cr, double x, double y, double s, Rgb leaf) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.2, s * 0.16, s * 0.5);
    set_rgb(cr, hex(0x8a5a3a), 0.8);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The crown's lower edge is at y - 0.09 s and the trunk's top at y - 0.2 s, so the crown,
    // drawn second, covers the joint.
    cairo_arc(cr, x, y - s * 0.45, s * 0.36, 0, 2 * pi);
    set_rgb(cr, leaf, 0.85);
    cairo_fill(cr);
}

void write(Kit& kit, const char* name, const Picture& p) {
    kit.out.jpg(name, p, 88);
}

void day(Kit& kit) {
    Picture p(480, 800, kit.scale);
    cairo_t* cr = p.cr();
    sky(cr, {hex(0x58b9ff), hex(0x9edcff), hex(0xd9f6ff)});
    glow(cr, 90, 90, 220, hex(0xfffbe0), 0.7);
    cloud(cr, 250, 120, 120, 0.85);
    cloud(cr, 20, 230, 90, 0.7);
    cloud(cr, 360, 250, 70, 0.6);
    hills(cr, 540, 26, 0.3, hex(0xbff0a8), hex(0x8fd88a));
    hills(cr, 640, 30, 2.1, hex(0x8fe07a), hex(0x4fb85a));
    hills(cr, 730, 18, 4.0, hex(0x6fd062), hex(0x3a9a4a));
    write(kit, "image/bg2.jpg", p);
}

void sunset(Kit& kit) {
    Picture p(480, 800, kit.scale);
    cairo_t* cr = p.cr();
    sky(cr, {hex(0xff8fa3), hex(0xffb99a), hex(0xffe6b8)});
    glow(cr, 380, 200, 260, hex(0xfff0a0), 0.75);
    cloud(cr, 40, 110, 100, 0.55);
    cloud(cr, 300, 70, 80, 0.45);
    hills(cr, 560, 24, 1.0, hex(0xffc9a0), hex(0xf0a07a));
    // The trees stand between the far band and the nearer ones, at x 30 to 462 in steps of 72.
    for (int i = 0; i < 7; ++i) {
        round_tree(cr, 30 + i * 72, 568 + 14 * std::sin(i * 1.7), 40, hex(0xe0906a));
    }
    hills(cr, 660, 26, 3.0, hex(0xf6a27a), hex(0xd8785a));
    hills(cr, 745, 16, 5.0, hex(0xe88a64), hex(0xc0644a));
    write(kit, "image/bg1.jpg", p);
}

void night(Kit& kit) {
    Picture p(480, 800, kit.scale);
    cairo_t* cr = p.cr();
    sky(cr, {hex(0x25266a), hex(0x4a3f9a), hex(0x9a7ad0)});
    // Dots end at y 522.6 at the lowest (520 plus a radius of 2.6), just above the highest crest
    // the first hills can reach, 560 - 1.45 * 24 = 525.2.
    sparkles(cr, 7, 90, 520, 0.85);
    moon(cr, 380, 110, 48);
    hills(cr, 560, 24, 0.8, hex(0x7a6ac0), hex(0x5a4a9a));
    hills(cr, 660, 28, 2.6, hex(0x5e4eaa), hex(0x3e3280));
    hills(cr, 740, 16, 4.4, hex(0x463a90), hex(0x2a2266));
    write(kit, "image/bg3.jpg", p);
}

void meadow(Kit& kit) {
    Picture p(480, 800, kit.scale);
    cairo_t* cr = p.cr();
    sky(cr, {hex(0x5fd6c0), hex(0x9ff0d8), hex(0xe4fff2)});
    glow(cr, 240, 40, 260, hex(0xffffff), 0.5);
    cloud(cr, 60, 150, 80, 0.6);
    cloud(cr, 330, 220, 100, 0.55);
    hills(cr, 560, 22, 1.7, hex(0xb8f0b0), hex(0x8adc98));
    hills(cr, 660, 28, 3.4, hex(0x7fd88a), hex(0x4ab870));
    Scatter s(11);
    for (int i = 0; i < 40; ++i) {
        const double x = s.next() * 480;
        const double y = 690 + s.next() * 100;
        // The index runs from 0 to 4, so piece_colours() must hold at least five entries; each
        // colour gets eight of the 40 flowers.
        const auto& c = piece_colours()[static_cast<std::size_t>(i % 5)];
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 2.5 + s.next() * 2, 0, 2 * pi);
        set_rgb(cr, c.light, 0.9);
        cairo_fill(cr);
    }
    write(kit, "image/bg4.jpg", p);
}

void meadow_edge(Kit& kit) {
    // Ground line at design y 540 (cairo y 260): the dog walks on it, the house stands on it.
    Picture p(480, 800, kit.scale);
    cairo_t* cr = p.cr();
    sky(cr, {hex(0x6ac4ff), hex(0xaee4ff), hex(0xe6f8ff)});
    glow(cr, 400, 70, 200, hex(0xfffbe0), 0.7);
    cloud(cr, 40, 90, 90, 0.8);
    cloud(cr, 250, 150, 70, 0.65);
    hills(cr, 215, 16, 0.5, hex(0xc8eeb8), hex(0xa8e0a0));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 258);
    for (int x = 0; x <= 480; x += 6) {
        // A ripple of 2.5 around y 256 makes the grass edge. The step of 6 divides 480 evenly, so
        // the last point falls on the right edge.
        cairo_line_to(cr, x, 256 + 2.5 * std::sin(x * 0.21));
    }
    cairo_line_to(cr, 480, 800);
    cairo_line_to(cr, 0, 800);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 256, 0, 800);
    add_stop(g, 0, hex(0x7ad86a));
    add_stop(g, 0.08, hex(0x5cc05a));
    add_stop(g, 1, hex(0x3a9a4a));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The path the dog walks.
    cairo_new_path(cr);
    // The strip starts and ends 10 units outside the picture, which hides its rounded ends.
    rounded_rect(cr, -10, 259, 500, 9, 4.5);
    set_rgb(cr, hex(0xe0b87a), 0.9);
    cairo_fill(cr);
    Scatter s(5);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 60; ++i) {
        const double x = s.next() * 480;
        const double y = 272 + s.next() * 520;
        // All 60 tufts of two blades collect in one path and are stroked once after the loop, so
        // crossing blades do not add up their alpha.
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 2, y - 6);
        cairo_move_to(cr, x + 4, y);
        cairo_line_to(cr, x + 6, y - 5);
    }
    set_rgb(cr, hex(0x9aea80), 0.6);
    cairo_stroke(cr);
    write(kit, "image/bbbggg.jpg", p);
}

void menu(Kit& kit) {
    Picture p(480, 800, kit.scale);
    cairo_t* cr = p.cr();
    sky(cr, {hex(0x5a5ee0), hex(0xa77ae6), hex(0xffb8d8)});
    sparkles(cr, 3, 70, 420, 0.8);
    moon(cr, 400, 90, 40);
    hills(cr, 600, 26, 0.4, hex(0xd4a0f0), hex(0xb888e0));
    hills(cr, 690, 24, 2.4, hex(0xa888f0), hex(0x8a6ad8));
    write(kit, "image1/menu.jpg", p);
}

}  // namespace

// Each scene has its own Picture and its own seeds, so reordering these calls changes only the
// order of writing.
void make_backgrounds(Kit& kit) {
    sunset(kit);
    day(kit);
    night(kit);
    meadow(kit);
    meadow_edge(kit);
    menu(kit);
}

}  // namespace assets
