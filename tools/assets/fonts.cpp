// The three bitmap fonts (text BMFont with one PNG page each), cut from the rounded face
// with a dark outline. Line boxes are set so that digits sit centred on a label's
// position: base = (lineHeight + cap height) / 2.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "kit.h"

namespace assets {

namespace {

// Draws the printable ASCII characters onto one page per font and writes the matching text
// descriptor. make_fonts() supplies the styles, and make_font() works in passes: it measures and
// packs the glyphs, creates the page once its height is known, draws each glyph in its box, then
// writes both files. Positions stay in design pixels while the page surface uses kit.scale, so the
// descriptor's numbers are the same at every scale.
struct FontStyle {
    const char* file;  // without extension, under fonts/
    double size;
    double outline;
    Rgb top;
    Rgb bottom;
    Rgb outline_colour;
};

// The box on the page, the offsets from the text cursor and line top to that box, and the pen
// position used to draw it. A width of 0 marks a glyph with nothing to draw.
struct Glyph {
    int id;
    int x, y, w, h;
    int xoffset, yoffset, xadvance;
    double origin_x, origin_y;  // pen position inside the page
};

void make_font(Kit& kit, const FontStyle& style) {
    const int page_w = 512;
    // A throwaway context just for measuring, since the real page cannot be created before packing
    // has fixed its height.
    Picture probe(8, 8);
    cairo_t* pc = probe.cr();
    kit.face.use(pc, style.size);
    cairo_text_extents_t cap;
    cairo_text_extents(pc, "H", &cap);
    const double cap_height = -cap.y_bearing;
    // Size 44 gives 57 and size 56 gives 73.
    const int line_height = static_cast<int>(std::lround(style.size * 1.3));
    const int base = static_cast<int>(std::lround((line_height + cap_height) / 2));
    // Room for the outline outside the ink plus a margin for soft edges: an outline of 3.5 gives
    // 6, and 4.5 gives 7.
    const int pad = static_cast<int>(std::ceil(style.outline)) + 2;
    const int spacing = 2;

    std::vector<Glyph> glyphs;
    int cx = spacing;
    int cy = spacing;
    int row_h = 0;
    for (int id = 32; id <= 126; ++id) {
        const char text[2] = {static_cast<char>(id), 0};
        cairo_text_extents_t e;
        cairo_text_extents(pc, text, &e);
        const int advance = static_cast<int>(std::lround(e.x_advance + style.outline * 1.1));
        // The space has no ink, so it takes no room on the page and only moves the cursor.
        if (id == ' ') {
            glyphs.push_back({id, 0, 0, 0, 0, 0, 0, advance, 0, 0});
            continue;
        }
        // Near edges round down and far edges round up so the box covers the ink. With a bearing
        // of 2.6, a width of 20.1 and a pad of 6, x0 is -4 and w is 29 + 4 = 33.
        const int x0 = static_cast<int>(std::floor(e.x_bearing)) - pad;
        const int y0 = static_cast<int>(std::floor(e.y_bearing)) - pad;
        const int w = static_cast<int>(std::ceil(e.x_bearing + e.width)) + pad - x0;
        // The extra 1 makes room for the shadow, which is drawn one pixel lower.
        const int h = static_cast<int>(std::ceil(e.y_bearing + e.height)) + pad + 1 - y0;
        // Starts a new row below the tallest box of the current one when the glyph and its gap
        // would pass the right edge.
        if (cx + w + spacing > page_w) {
            cx = spacing;
            cy += row_h + spacing;
            row_h = 0;
        }
        // Subtracting x0 and y0 puts the pen where the ink falls inside the box: with cx = 2 and
        // x0 = -4 the pen stands at 6.
        glyphs.push_back({id, cx, cy, w, h, x0, base + y0, advance, static_cast<double>(cx - x0),
                          static_cast<double>(cy - y0)});
        cx += w + spacing;
        row_h = std::max(row_h, h);
    }
    // Rounds the height up to a multiple of 32: 250 becomes 256, and 256 stays 256.
    const int page_h = ((cy + row_h + spacing + 31) / 32) * 32;

    Picture page(page_w, page_h, kit.scale);
    cairo_t* cr = page.cr();
    kit.face.use(cr, style.size);
    for (const Glyph& g : glyphs) {
        if (g.w == 0) {
            continue;
        }
        const char text[2] = {static_cast<char>(g.id), 0};
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.w, g.h);
        // Keeps outline and shadow from spilling into neighbouring boxes.
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, g.origin_x, g.origin_y + 1);
        cairo_text_path(cr, text);
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_stroke(cr);
        // The shadow's stroke cleared the path and its current point, so the glyph is placed
        // again, one pixel higher.
        cairo_move_to(cr, g.origin_x, g.origin_y);
        cairo_text_path(cr, text);
        cairo_set_line_width(cr, style.outline * 2);
        set_rgb(cr, style.outline_colour);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* fill =
            cairo_pattern_create_linear(0, g.origin_y - cap_height, 0, g.origin_y);
        add_stop(fill, 0, style.top);
        add_stop(fill, 1, style.bottom);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
        cairo_restore(cr);
    }

    std::ostringstream fnt;
    fnt << "info face=\"Comfortaa Bold\" size=" << static_cast<int>(style.size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
        << " spacing=" << spacing << "," << spacing << " outline=" << std::lround(style.outline)
        << "\n";
    fnt << "common lineHeight=" << line_height << " base=" << base << " scaleW=" << page_w
        << " scaleH=" << page_h << " pages=1 packed=0\n";
    // The page is named without its folder because both files are written to the same one.
    fnt << "page id=0 file=\"" << style.file << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.w
            << " height=" << g.h << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    const std::string stem = std::string("fonts/") + style.file;
    kit.out.text(stem + ".fnt", fnt.str());
    kit.out.png(stem + ".png", page);
}

}  // namespace

void make_fonts(Kit& kit) {
    // font.fnt is tinted white or blue by the game, so its glyphs stay near white.
    make_font(kit, {"font", 44, 3.5, hex(0xffffff), hex(0xe4ddf4), hex(0x2a1a40)});
    make_font(kit, {"target", 56, 4.5, hex(0xfff6a0), hex(0xffa80f), hex(0x5a2a00)});
    make_font(kit, {"ingrdt", 44, 3.5, hex(0xffffff), hex(0xbfeaff), hex(0x1a2a6a)});
}

}  // namespace assets
