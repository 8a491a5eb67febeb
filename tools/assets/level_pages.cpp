// Page pictures of the level select map: a translucent card per page in its own tint,
// a title ribbon with the page's level range and a dotted path through its buttons; and the
// thin bar that shows while the pages move.
#include <cmath>
#include <string>

#include "kit.h"
#include "level_map.h"

namespace assets {

void make_level_pages(Kit& kit) {
    const Rgb tints[8] = {hex(0xffd0e4), hex(0xc8f5d8), hex(0xcbe6ff), hex(0xfff0b0),
                          hex(0xe4d4ff), hex(0xffd9c0), hex(0xc0f0f0), hex(0xffc8d0)};
    const Rgb ribbons[8] = {hex(0xff5f9e), hex(0x2fbf71), hex(0x3f8cff), hex(0xf0a400),
                            hex(0x9a5cf0), hex(0xff7a3c), hex(0x1fb5b5), hex(0xe8486a)};
    const auto& pages = level_pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const LevelPage& page = pages[i];
        Picture p(480, 800, kit.scale);
        cairo_t* cr = p.cr();
        cairo_new_path(cr);
        rounded_rect(cr, 18, 16, 444, 768, 40);
        set_rgb(cr, tints[i], 0.45);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_stroke(cr);

        const auto slots = level_slots(static_cast<int>(page.buttons.size()));
        cairo_set_line_width(cr, 9);
        cairo_set_dash(cr, nullptr, 0, 0);
        const double dash[2] = {0.1, 20};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_new_path(cr);
        for (std::size_t k = 0; k < slots.size(); ++k) {
            const double x = slots[k].x;
            const double y = page_height - slots[k].y;
            if (k == 0) {
                cairo_move_to(cr, x, y);
            } else {
                const double px = slots[k - 1].x;
                const double py = page_height - slots[k - 1].y;
                // Rising steps bend outward so the path winds like a trail.
                if (y != py) {
                    const double bend = x < 240 ? -70 : 70;
                    cairo_curve_to(cr, px + bend, py, x + bend, y, x, y);
                } else {
                    cairo_line_to(cr, x, y);
                }
            }
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);

        const Rgb ribbon = ribbons[i];
        glossy(
            cr, [&] { rounded_rect(cr, 90, 48, 300, 56, 22); }, 48, 104,
            Gloss{lighter(ribbon, 0.3), darker(ribbon, 0.1), darker(ribbon, 0.6), 2.5, 0.5});
        const int first = page.buttons.front().level;
        const int last = page.buttons.back().level;
        TextStyle s;
        s.size = 30;
        s.outline = darker(ribbon, 0.65);
        s.outline_width = 3.5;
        draw_text(cr, kit.face,
                  "Levels " + std::to_string(first) + "\xE2\x80\x93" + std::to_string(last), 240,
                  76, s);
        kit.out.png("image1/page" + std::to_string(i + 1) + ".png", p);
    }

    // As long as the scroll view makes it for eight pages (the window's share of its track),
    // so it is drawn unstretched; a dark pill with a light rim reads on every page tint.
    const double track = 800 - 2 * 4;
    const int length = static_cast<int>(std::lround(track / static_cast<double>(pages.size())));
    Picture bar(8, length, kit.scale);
    cairo_t* cr = bar.cr();
    rounded_rect(cr, 1, 1, 6, length - 2, 3);
    cairo_set_source_rgba(cr, 0.23, 0.15, 0.35, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    kit.out.png("image1/scroll_bar.png", bar);
}

}  // namespace assets
