// Bitmap fonts on arbitrary text: never a crash, an accepted font keeps the promises of its
// header (sorted unique glyphs inside their pages), and placing text in it is safe, with the
// input itself as the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/bitmap_font.h"
#include "engine/io/file_system.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto font = engine::parse_bitmap_font(text, "fonts/fuzz.fnt", &error);
    if (!font) {
        FUZZ_CHECK(!error.empty(), "a refused font gives a reason");
        return 0;
    }
    FUZZ_CHECK(font->line_height > 0 && !font->pages.empty() && !font->glyphs.empty(), "header");
    for (const std::string& page : font->pages)
        FUZZ_CHECK(engine::is_safe_asset_name(page), "page names stay inside the assets");
    for (size_t i = 0; i < font->glyphs.size(); ++i) {
        const engine::Glyph& g = font->glyphs[i];
        FUZZ_CHECK(i == 0 || font->glyphs[i - 1].id < g.id, "glyphs sorted and unique");
        FUZZ_CHECK(g.page >= 0 && size_t(g.page) < font->pages.size(), "glyph page exists");
        FUZZ_CHECK(
            int64_t(g.x) + g.width <= font->scale_w && int64_t(g.y) + g.height <= font->scale_h,
            "glyph inside its page");
        FUZZ_CHECK(font->glyph(g.id) == &g, "glyph lookup");
    }
    float width = 0, height = 0;
    const auto placed = engine::layout_text(*font, text, &width, &height);
    FUZZ_CHECK(placed.size() <= text.size(), "at most one glyph per byte");
    FUZZ_CHECK(height > 0, "a text is at least one line tall");
    for (const auto& p : placed)
        FUZZ_CHECK(p.glyph != nullptr, "placed glyphs exist");
    return 0;
}
