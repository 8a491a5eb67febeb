/*
 * Checks the parser for text bitmap fonts and the text layout that uses its result.
 * parse_bitmap_font takes the text of a font and its path, against which page images are resolved,
 * and gives back either a font or a reason in the error string. layout_text places glyphs in a box
 * whose y runs up, so the last line is the lowest, and reports the size of that box. Two tests
 * share a font read from a fixture file; the others write theirs inline.
 */
#include "engine/io/bitmap_font.h"

#include <gtest/gtest.h>

#include "engine/io/file_system.h"

namespace engine {
namespace {

// A file that cannot be read becomes empty text, which the parser refuses. The failure is recorded
// here and an empty font returned, because an ASSERT cannot be used in a function that returns a
// value; the caller then goes on with that empty font.
BitmapFont small_font() {
    const auto text = FileSystem(std::filesystem::path(ORBELUNE_FIXTURES) / "io" / "assets")
                          .read_file("fonts/small.fnt", nullptr);
    std::string error;
    std::optional<BitmapFont> font =
        parse_bitmap_font(text.value_or(""), "fonts/small.fnt", &error);
    EXPECT_TRUE(font) << error;
    return font.value_or(BitmapFont{});
}

TEST(BitmapFont, ParsesMetricsPagesGlyphsAndKerning) {
    const BitmapFont font = small_font();
    EXPECT_EQ(font.line_height, 10);
    EXPECT_EQ(font.base, 8);
    EXPECT_EQ(font.scale_w, 16);
    EXPECT_EQ(font.scale_h, 16);
    EXPECT_EQ(font.pages, std::vector<std::string>{"fonts/small_0.png"});
    ASSERT_NE(font.glyph('V'), nullptr);
    const Glyph& v = *font.glyph('V');
    // Compared as one list so that a failure prints the fields together.
    EXPECT_EQ((std::vector<int>{v.id, v.x, v.y, v.width, v.height, v.xoffset, v.yoffset, v.xadvance,
                                v.page}),
              (std::vector<int>{86, 6, 0, 5, 8, 1, 2, 6, 0}));
    EXPECT_EQ(font.glyph('B'), nullptr);
    // Kerning belongs to an ordered pair: A before V has an entry, V before A has none and gives
    // 0.
    EXPECT_EQ(font.kerning('A', 'V'), -2);
    EXPECT_EQ(font.kerning('V', 'A'), 0);
}

TEST(BitmapFont, LaysOutTextWithYUpKerningAndMissingGlyphsSkipped) {
    const BitmapFont font = small_font();
    // Starting at -1, a value no layout gives, shows whether the sizes were written.
    float width = -1, height = -1;
    // "AVxé": A, V kerned by -2, x missing, é (U+00E9) as two UTF-8 bytes.
    const auto glyphs = layout_text(font, "AVx\xc3\xa9", &width, &height);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].glyph->id, 'A');
    EXPECT_FLOAT_EQ(glyphs[0].x, 0);
    EXPECT_FLOAT_EQ(glyphs[0].y, 0);  // 10 - yoffset 2 - height 8
    EXPECT_EQ(glyphs[1].glyph->id, 'V');
    EXPECT_FLOAT_EQ(glyphs[1].x, 6 - 2 + 1);  // advance, kerning, xoffset
    EXPECT_FLOAT_EQ(glyphs[1].y, 0);
    EXPECT_EQ(glyphs[2].glyph->id, 233);
    // The pen stands at 6 - 2 + 6 = 10 after V; the missing x in between adds no advance.
    EXPECT_FLOAT_EQ(glyphs[2].x, 10);
    EXPECT_FLOAT_EQ(glyphs[2].y, 0);  // 10 - 4 - 6
    EXPECT_FLOAT_EQ(width, 15);       // 6 - 2 + 6 + 5
    EXPECT_FLOAT_EQ(height, 10);
}

TEST(BitmapFont, LaysOutLinesDownwardsAndSurvivesBadUtf8) {
    const BitmapFont font = small_font();
    float width = 0, height = 0;
    // Second line is the longer; a lone continuation byte and a cut sequence are skipped.
    const auto glyphs = layout_text(font, "A\n\x80VA\xc3", &width, &height);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].y, 10);  // first line sits on top
    // Only V's own xoffset. Had the A above still counted as its neighbour, the kerning of -2
    // would have made this -1.
    EXPECT_FLOAT_EQ(glyphs[1].x, 1);   // no kerning carried across the line break
    EXPECT_FLOAT_EQ(glyphs[1].y, 0);
    // V and A advance by 6 each, with no kerning in that order; the skipped bytes add nothing. The
    // first line is 6 wide, and two lines of 10 make the height 20.
    EXPECT_FLOAT_EQ(width, 12);
    EXPECT_FLOAT_EQ(height, 20);
    // Both size pointers may be null.
    EXPECT_TRUE(layout_text(font, "", nullptr, nullptr).empty());
}

TEST(BitmapFont, ResolvesQuotedPageNamesAgainstTheFontFolder) {
    // The pages come in reverse and are stored by id. One line ends in a carriage return and its
    // name holds a space, neither of which may damage the path. The leading ../ is resolved from
    // fonts/title, which gives fonts/shared. The character has no size, which is allowed.
    const std::string text =
        "common lineHeight=4 base=3 scaleW=8 scaleH=8 pages=2\n"
        "page id=1 file=\"../shared/page one.png\"\r\n"
        "page id=0 file=plain.png\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=2 page=1\n";
    std::string error;
    const auto font = parse_bitmap_font(text, "fonts/title/big.fnt", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->pages,
              (std::vector<std::string>{"fonts/title/plain.png", "fonts/shared/page one.png"}));
}

TEST(BitmapFont, RefusesBrokenFilesWithAReason) {
    // Sound lines that the cases below combine, leave out, repeat or replace with a faulty one.
    const std::string common = "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string glyph =
        "char id=65 x=0 y=0 width=5 height=8 xoffset=0 yoffset=2 xadvance=6 page=0\n";
    // Some limits are met closely. Character 65 at x 12 with width 5 reaches 17 on a page 16 wide.
    // From the fonts folder the first ../ still lands in the assets root and the second leaves it.
    // A number must be read to its last character, so 1x is refused, and so is 99999999999, which
    // does not fit a 32-bit int.
    const struct {
        std::string text;
        // The whole message, compared exactly. Faults found in one line start with its number,
        // counted from 1; those that show only when the file is taken as a whole, such as a
        // missing page or a wrong count, have no line number.
        std::string reason;
    } cases[] = {
        {"", "no common line"},
        {"info face=x\n" + page + glyph, "no common line"},
        {page + glyph, "no common line"},
        {common + glyph, "page 0 is missing"},
        {common + page, "no char lines"},
        {common + page + "page id=1 file=q.png\n" + glyph, "page id outside the common page count"},
        {"common lineHeight=10 base=8 scaleW=16 pages=1\n" + page + glyph,
         "line 1: common without 'scaleH'"},
        {"common lineHeight=0 base=8 scaleW=16 scaleH=16 pages=1\n",
         "line 1: lineHeight must be positive"},
        {"common lineHeight=1x base=8 scaleW=16 scaleH=16 pages=1\n",
         "line 1: bad number '1x' for 'lineHeight'"},
        {"common lineHeight=99999999999 base=8 scaleW=16 scaleH=16 pages=1\n",
         "line 1: bad number '99999999999' for 'lineHeight'"},
        {common + "page id=0 file=\"p.png\n", "line 2: unterminated quote"},
        {common + "page id=0 file=../../p.png\n",
         "line 2: page file '../../p.png' leaves the assets"},
        {common + "page id=0 file=/etc/p.png\n", "line 2: page file name must be relative"},
        {common + page + "char id=65 x=0 y=0 width=5 height=8\n", "line 3: char without 'xoffset'"},
        {common + page +
             "char id=65 x=12 y=0 width=5 height=8 xoffset=0 yoffset=2 xadvance=6 page=0\n",
         "char 65 lies outside its page"},
        {common + page +
             "char id=65 x=0 y=0 width=5 height=8 xoffset=0 yoffset=2 xadvance=6 page=1\n",
         "char 65 on a missing page"},
        {common + page + glyph + glyph, "char 65 appears twice"},
        {common + page + "chars count=2\n" + glyph, "chars count=2 but 1 char lines"},
        {common + page + glyph + "kernings count=3\nkerning first=65 second=65 amount=1\n",
         "kernings count=3 but 1 kerning lines"},
        {common + common, "line 2: second common line"},
    };
    for (const auto& c : cases) {
        // Names the text that failed, since the cases share the same two checks.
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parse_bitmap_font(c.text, "fonts/f.fnt", &error));
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace engine
