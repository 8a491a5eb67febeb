// Bitmap fonts in the text BMFont format, and the placement of a line of text in one.
// Only the parts a label needs are kept: metrics, page picture names, glyphs and kerning.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Glyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // rectangle on the page picture, y down
    int xoffset = 0, yoffset = 0;             // from the pen to the rectangle's top-left
    int xadvance = 0;
    int page = 0;
};

struct Kerning {
    int first = 0;
    int second = 0;
    int amount = 0;
};

struct BitmapFont {
    int line_height = 0;
    int base = 0;
    int scale_w = 0;
    int scale_h = 0;
    // Page picture names as asset names, resolved against the .fnt file's folder
    // ("fonts/font_0.png" for "font_0.png" in "fonts/font.fnt"), indexed by page id.
    std::vector<std::string> pages;
    std::vector<Glyph> glyphs;      // sorted by id, ids unique
    std::vector<Kerning> kernings;  // sorted by (first, second), pairs unique

    const Glyph* glyph(int id) const;
    int kerning(int first, int second) const;
};

// Parses a text BMFont file named `file_name` (its asset name, for the page names).
// Keys may be quoted; unknown lines and keys are ignored. A missing `common` line, a
// missing page, a glyph outside its page, a count that does not match the lines that follow
// or a bad number give nothing, with the reason (and line number) in `error`.
std::optional<BitmapFont> parse_bitmap_font(std::string_view text, std::string_view file_name,
                                            std::string* error);

struct TextLayoutGlyph {
    const Glyph* glyph = nullptr;
    // Bottom-left corner of the glyph's rectangle, y up, in font pixels.
    float x = 0;
    float y = 0;
};

// Places `text` (UTF-8; plain ASCII is a subset) in y-up font pixels with the text's
// bottom-left at (0, 0). Each line is line_height tall and left-aligned; '\n' starts a new
// line below. `width` is the longest line's sum of advances and kerning, `height` the number
// of lines times line_height. Characters the font lacks are skipped. Either out pointer may be
// null.
std::vector<TextLayoutGlyph> layout_text(const BitmapFont& font, std::string_view text,
                                         float* width, float* height);

}  // namespace engine
