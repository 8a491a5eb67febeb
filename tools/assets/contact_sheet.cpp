// docs/assets.png: every picture the generator wrote, on a checkerboard (so transparency
// shows), scaled to fit its cell, with its file name.
#include <algorithm>
#include <cmath>

#include "kit.h"

namespace assets {

// Fills the grid in the order sheet() lists its entries, left to right and then down. Each pass
// draws the checkerboard, the fitted picture and the label from the cell's top left corner.
void make_contact_sheet(Kit& kit) {
    const auto& entries = kit.out.sheet();
    const int columns = 8;
    const int cell_w = 150;
    const int cell_h = 160;
    const int header = 70;
    // Rounds up so that a part-filled last row gets its height: 9 entries give (9 + 7) / 8 = 2
    // rows. With no entries only the header remains.
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    Picture sheet(columns * cell_w, header + rows * cell_h);
    cairo_t* cr = sheet.cr();
    set_rgb(cr, hex(0xf6f2fb));
    cairo_paint(cr);
    TextStyle title;
    title.size = 34;
    title.outline = ui::ink;
    title.align = Align::left;
    draw_text(cr, kit.face, "Orbelune assets", 20, 36, title);

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const double x = col * cell_w;
        const double y = header + row * cell_h;
        const double bx = x + 10, by = y + 8, bw = cell_w - 20, bh = cell_h - 40;
        cairo_save(cr);
        cairo_rectangle(cr, bx, by, bw, bh);
        cairo_clip(cr);
        for (int cy = 0; cy * 10 < bh; ++cy) {
            for (int cx = 0; cx * 10 < bw; ++cx) {
                set_rgb(cr, (cx + cy) % 2 == 0 ? hex(0xffffff) : hex(0xdcd6e8));
                cairo_rectangle(cr, bx + cx * 10, by + cy * 10, 10, 10);
                cairo_fill(cr);
            }
        }
        cairo_surface_t* s = entries[i].surface;
        const double w = cairo_image_surface_get_width(s);
        const double h = cairo_image_surface_get_height(s);
        // The tighter side decides, and small pictures grow 1.5 times at most. A 260 x 60 picture
        // in the 130 x 120 area gets min(0.5, 2, 1.5) = 0.5.
        const double scale = std::min({bw / w, bh / h, 1.5});
        cairo_translate(cr, bx + (bw - w * scale) / 2, by + (bh - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        // Drops the clip as well as the scale; the label lies below the clipped area and would not
        // show otherwise.
        cairo_restore(cr);

        TextStyle name;
        name.size = 11;
        name.top = ui::ink;
        name.bottom = ui::ink;
        name.outline_width = 0;
        name.shadow = false;
        std::string label = entries[i].name;
        // Shortens from the front to keep the end of the name, one character less per pass:
        // "dog/body.png", "...body.png", "...ody.png".
        while (label.size() > 4 && text_width(cr, kit.face, label, name.size) > cell_w - 8) {
            label = "..." + label.substr(4);
        }
        draw_text(cr, kit.face, label, x + cell_w / 2.0, y + cell_h - 20, name);
    }
    kit.out.root_png("docs/assets.png", sheet);
}

}  // namespace assets
