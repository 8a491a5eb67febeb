/*
 * Turns the text of a .fnt file into a checked font and places strings with it. The parser cuts
 * the text into lines, and a reader chosen by each line's tag gathers the values into one font.
 * What depends on several lines is checked only after the last one, and there the glyphs and
 * kernings are also sorted. The lookups are binary searches, so they rely on that order. Layout
 * decodes the string one code point at a time and moves a pen along, using those lookups.
 */
#include "engine/io/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/io/file_system.h"

namespace engine {

namespace {

// One line of the file: its tag and its key=value pairs, values unquoted.
struct Line {
    // The tag, keys and values are views into the text being parsed, so a Line must not outlive
    // that text.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    // When a key is repeated on a line, the first one wins. The pointer stays good only while
    // `pairs` is unchanged.
    const std::string_view* find(std::string_view key) const {
        for (const auto& [k, v] : pairs) {
            if (k == key)
                return &v;
        }
        return nullptr;
    }
};

// Counting '\r' as a space keeps files with CRLF line ends from carrying it into the last value of
// a line.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns false for an unterminated quote.
bool split_line(std::string_view text, Line* line) {
    size_t at = 0;
    auto skip_spaces = [&] {
        while (at < text.size() && is_space(text[at]))
            ++at;
    };
    skip_spaces();
    const size_t tag_start = at;
    while (at < text.size() && !is_space(text[at]))
        ++at;
    line->tag = text.substr(tag_start, at - tag_start);
    // Each round consumes at least one character: the key stops at a space, '=' or the end, and a
    // lone '=' is stepped over, giving an empty key.
    while (true) {
        skip_spaces();
        if (at >= text.size())
            return true;
        const size_t key_start = at;
        while (at < text.size() && !is_space(text[at]) && text[at] != '=')
            ++at;
        const std::string_view key = text.substr(key_start, at - key_start);
        if (at >= text.size() || text[at] != '=')
            continue;  // a bare word: ignored
        ++at;
        std::string_view value;
        // A quoted value may hold spaces and '=': file="my font.png" gives my font.png. There are
        // no escapes, so the next quote ends it.
        if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos)
                return false;
            value = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const size_t value_start = at;
            while (at < text.size() && !is_space(text[at]))
                ++at;
            value = text.substr(value_start, at - value_start);
        }
        line->pairs.emplace_back(key, value);
    }
}

class Parser {
  public:
    Parser(std::string_view file_name, std::string* error) : file_name_(file_name), error_(error) {}

    std::optional<BitmapFont> parse(std::string_view text);

  private:
    // The result is false in every case, so a reader can report and give up in one statement. Line
    // number 0 means the fault belongs to the whole file and gets no line prefix.
    bool fail(std::string reason) {
        if (error_)
            *error_ =
                line_number_ ? "line " + std::to_string(line_number_) + ": " + reason : reason;
        return false;
    }

    bool read_int(const Line& line, std::string_view key, int* out) {
        const std::string_view* value = line.find(key);
        if (!value)
            return fail(std::string(line.tag) + " without '" + std::string(key) + "'");
        const char* end = value->data() + value->size();
        const auto [ptr, ec] = std::from_chars(value->data(), end, *out);
        // The whole value has to be the number: "12px" stops early at 'p', and an empty or too
        // large value sets `ec`. All of them are refused.
        if (ec != std::errc() || ptr != end) {
            return fail("bad number '" + std::string(*value) + "' for '" + std::string(key) + "'");
        }
        return true;
    }

    bool read_common(const Line& line);
    bool read_page(const Line& line);
    bool read_char(const Line& line);
    bool read_kerning(const Line& line);
    bool read_count(const Line& line, int* out);
    bool finish();

    std::string_view file_name_;
    std::string* error_;
    int line_number_ = 0;
    BitmapFont font_;
    bool have_common_ = false;
    int page_count_ = 0;
    // Keyed by id because page lines may come in any order; finish() copies the names out in id
    // order.
    std::map<int, std::string> pages_;
    // -1 means that no such count line was seen. The line is optional, and finish() then skips the
    // comparison.
    int char_count_ = -1;
    int kerning_count_ = -1;
};

bool Parser::read_common(const Line& line) {
    if (have_common_)
        return fail("second common line");
    have_common_ = true;
    if (!read_int(line, "lineHeight", &font_.line_height) || !read_int(line, "base", &font_.base) ||
        !read_int(line, "scaleW", &font_.scale_w) || !read_int(line, "scaleH", &font_.scale_h) ||
        !read_int(line, "pages", &page_count_)) {
        return false;
    }
    if (font_.line_height <= 0)
        return fail("lineHeight must be positive");
    if (font_.scale_w <= 0 || font_.scale_h <= 0)
        return fail("scaleW and scaleH must be positive");
    // A font has a handful of pages; a huge count is a damaged file, not a font.
    if (page_count_ < 1 || page_count_ > 256)
        return fail("pages must be between 1 and 256");
    return true;
}

bool Parser::read_page(const Line& line) {
    int id = 0;
    if (!read_int(line, "id", &id))
        return false;
    const std::string_view* file = line.find("file");
    if (!file || file->empty())
        return fail("page without a file name");
    if (pages_.count(id))
        return fail("second page " + std::to_string(id));
    // Page names are relative to the .fnt file's folder and must stay inside the assets.
    const std::filesystem::path folder = std::filesystem::path(file_name_).parent_path();
    const std::filesystem::path page(*file);
    // Checked before joining, because joining an absolute path to `folder` would drop the folder
    // altogether.
    if (page.is_absolute())
        return fail("page file name must be relative");
    // The dots are resolved before the name is checked. With "fonts/a.fnt", the page "../ui/b.png"
    // becomes "ui/b.png", while "../../b.png" becomes "../b.png".
    const std::string name = (folder / page).lexically_normal().generic_string();
    if (!is_safe_asset_name(name))
        return fail("page file '" + std::string(*file) + "' leaves the assets");
    pages_[id] = name;
    return true;
}

bool Parser::read_char(const Line& line) {
    Glyph g;
    if (!read_int(line, "id", &g.id) || !read_int(line, "x", &g.x) || !read_int(line, "y", &g.y) ||
        !read_int(line, "width", &g.width) || !read_int(line, "height", &g.height) ||
        !read_int(line, "xoffset", &g.xoffset) || !read_int(line, "yoffset", &g.yoffset) ||
        !read_int(line, "xadvance", &g.xadvance) || !read_int(line, "page", &g.page)) {
        return false;
    }
    // Only what the line can tell by itself is checked here. The page and the picture's size wait
    // for finish(), since the common line may come later.
    if (g.id < 0)
        return fail("negative char id");
    if (g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0)
        return fail("char with a negative rectangle");
    font_.glyphs.push_back(g);
    return true;
}

bool Parser::read_kerning(const Line& line) {
    Kerning k;
    if (!read_int(line, "first", &k.first) || !read_int(line, "second", &k.second) ||
        !read_int(line, "amount", &k.amount)) {
        return false;
    }
    font_.kernings.push_back(k);
    return true;
}

bool Parser::read_count(const Line& line, int* out) {
    // A value of 0 or more means this count was already read, so a second line with the same tag
    // is refused.
    if (*out >= 0)
        return fail("second " + std::string(line.tag) + " line");
    if (!read_int(line, "count", out))
        return false;
    if (*out < 0)
        return fail("negative count");
    return true;
}

// Runs once, after the last line. The order matters: the page and rectangle checks need the common
// line, and the searches for duplicates need the sorted lists.
bool Parser::finish() {
    line_number_ = 0;
    if (!have_common_)
        return fail("no common line");
    for (int id = 0; id < page_count_; ++id) {
        auto it = pages_.find(id);
        if (it == pages_.end())
            return fail("page " + std::to_string(id) + " is missing");
        font_.pages.push_back(it->second);
    }
    // The loop above proved that ids 0 to page_count_ - 1 exist, so a different size means an
    // extra id. With pages=2 and ids 0, 1 and 5, the loop passes but 3 differs from 2.
    if (pages_.size() != size_t(page_count_))
        return fail("page id outside the common page count");
    if (font_.glyphs.empty())
        return fail("no char lines");
    // A file cut short loses its last lines; the counts tell.
    if (char_count_ >= 0 && size_t(char_count_) != font_.glyphs.size()) {
        return fail("chars count=" + std::to_string(char_count_) + " but " +
                    std::to_string(font_.glyphs.size()) + " char lines");
    }
    if (kerning_count_ >= 0 && size_t(kerning_count_) != font_.kernings.size()) {
        return fail("kernings count=" + std::to_string(kerning_count_) + " but " +
                    std::to_string(font_.kernings.size()) + " kerning lines");
    }
    for (const Glyph& g : font_.glyphs) {
        const std::string which = "char " + std::to_string(g.id);
        if (g.page >= page_count_ || g.page < 0)
            return fail(which + " on a missing page");
        // Summed in 64 bits, since x + width from a damaged file could overflow an int and slip
        // under the limit.
        if (int64_t(g.x) + g.width > font_.scale_w || int64_t(g.y) + g.height > font_.scale_h) {
            return fail(which + " lies outside its page");
        }
    }
    // Gives the order that BitmapFont::glyph() searches by, and puts equal ids side by side, so
    // comparing neighbours finds every duplicate.
    std::stable_sort(font_.glyphs.begin(), font_.glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return a.id < b.id; });
    for (size_t i = 1; i < font_.glyphs.size(); ++i) {
        if (font_.glyphs[i].id == font_.glyphs[i - 1].id) {
            return fail("char " + std::to_string(font_.glyphs[i].id) + " appears twice");
        }
    }
    // Must compare in the same order, first and then second, as the search in
    // BitmapFont::kerning().
    auto pair = [](const Kerning& k) { return std::make_tuple(k.first, k.second); };
    std::stable_sort(font_.kernings.begin(), font_.kernings.end(),
                     [&](const Kerning& a, const Kerning& b) { return pair(a) < pair(b); });
    for (size_t i = 1; i < font_.kernings.size(); ++i) {
        if (pair(font_.kernings[i]) == pair(font_.kernings[i - 1])) {
            return fail("kerning " + std::to_string(font_.kernings[i].first) + "," +
                        std::to_string(font_.kernings[i].second) + " appears twice");
        }
    }
    return true;
}

std::optional<BitmapFont> Parser::parse(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        // For a last line without '\n' this lands one past the text's size, which ends the loop.
        start = end + 1;
        ++line_number_;
        Line line;
        // Splitting comes before the tag is looked at, so an unterminated quote fails the file
        // even on a line whose tag is ignored.
        if (!split_line(raw, &line)) {
            fail("unterminated quote");
            return std::nullopt;
        }
        bool ok = true;
        if (line.tag == "common") {
            ok = read_common(line);
        } else if (line.tag == "page") {
            ok = read_page(line);
        } else if (line.tag == "chars") {
            ok = read_count(line, &char_count_);
        } else if (line.tag == "char") {
            ok = read_char(line);
        } else if (line.tag == "kernings") {
            ok = read_count(line, &kerning_count_);
        } else if (line.tag == "kerning") {
            ok = read_kerning(line);
        }
        if (!ok)
            return std::nullopt;
    }
    if (!finish())
        return std::nullopt;
    // Moves the font out, so a Parser serves for one parse only.
    return std::move(font_);
}

// Decodes one UTF-8 sequence at `*at`, advancing past it; malformed bytes give U+FFFD.
char32_t next_code_point(std::string_view text, size_t* at) {
    // Bytes are read as unsigned; a plain char may be negative and would spoil the comparisons and
    // masks below.
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(*at);
    ++*at;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xe0) == 0xc0) {
        extra = 1, code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2, code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3, code = lead & 0x07;
    } else {
        return 0xfffd;
    }
    // The lead byte gives the number of following bytes, each adding six bits: E2 82 AC goes 0x2,
    // 0x82, 0x20AC. A byte that does not continue the sequence is left unread, so it starts the
    // next one.
    for (int i = 0; i < extra; ++i) {
        if (*at >= text.size() || (byte(*at) & 0xc0) != 0x80)
            return 0xfffd;
        code = code << 6 | (byte(*at) & 0x3f);
        ++*at;
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses longer encodings than needed (C0 80 would give 0, below 0x80), values past Unicode's
    // end and the surrogates.
    if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return 0xfffd;
    }
    return code;
}

}  // namespace

const Glyph* BitmapFont::glyph(int id) const {
    // Finds the first glyph whose id is not below the wanted one, which may be a different glyph
    // or the end, hence the second test.
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), id,
                               [](const Glyph& g, int wanted) { return g.id < wanted; });
    return it != glyphs.end() && it->id == id ? &*it : nullptr;
}

int BitmapFont::kerning(int first, int second) const {
    auto it = std::lower_bound(kernings.begin(), kernings.end(), std::make_pair(first, second),
                               [](const Kerning& k, std::pair<int, int> wanted) {
                                   return std::make_pair(k.first, k.second) < wanted;
                               });
    // A pair without an entry gives 0, so callers can add the result without asking first.
    return it != kernings.end() && it->first == first && it->second == second ? it->amount : 0;
}

std::optional<BitmapFont> parse_bitmap_font(std::string_view text, std::string_view file_name,
                                            std::string* error) {
    return Parser(file_name, error).parse(text);
}

std::vector<TextLayoutGlyph> layout_text(const BitmapFont& font, std::string_view text,
                                         float* width, float* height) {
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    // The placed glyphs point into `font.glyphs`, so the font must outlive them and its glyph list
    // must stay as it is.
    std::vector<TextLayoutGlyph> placed;
    // Each code point takes at least one byte, so the byte count is enough room for every glyph.
    placed.reserve(text.size());
    float widest = 0;
    float pen = 0;
    // In float: metrics are whatever the file says, and int products of them can overflow.
    const float line_height = float(font.line_height);
    // Lines are placed from the top down to 0: three lines of height 20 have their bottoms at 40,
    // 20 and 0.
    float line_bottom = float(lines - 1) * line_height;
    const Glyph* previous = nullptr;
    size_t at = 0;
    while (at < text.size()) {
        const char32_t code = next_code_point(text, &at);
        if (code == U'\n') {
            widest = std::max(widest, pen);
            pen = 0;
            line_bottom -= line_height;
            // Kerning does not reach across a line break.
            previous = nullptr;
            continue;
        }
        const Glyph* g = code <= 0x7fffffff ? font.glyph(int(code)) : nullptr;
        // A skipped character leaves the pen and `previous` alone, so the glyphs on either side of
        // it are kerned as neighbours.
        if (!g)
            continue;
        if (previous)
            pen += float(font.kerning(previous->id, g->id));
        // BMFont measures down from the line's top; flip to y up.
        const float y = line_bottom + line_height - float(g->yoffset) - float(g->height);
        placed.push_back({g, pen + float(g->xoffset), y});
        // The pen moves by the advance, not by the picture's width, so a glyph's picture may reach
        // past the reported width.
        pen += float(g->xadvance);
        previous = g;
    }
    // The last line has no '\n' to record its width, so it is counted here.
    widest = std::max(widest, pen);
    if (width)
        *width = widest;
    if (height)
        *height = float(lines) * line_height;
    return placed;
}

}  // namespace engine
