/*
 * Checks how textures and picture sizes are chosen when the assets come in 1x, 2x and 3x sets. The
 * fixture writes small pictures whose sizes scale with their set, so the width of a loaded texture
 * tells which set it came from. Tests call begin_frame with a density, then look pictures up by
 * name, and read the outcome from the texture info, the renderer's list of destroyed ids and the
 * captured log lines. A density change takes effect picture by picture, at the lookups that follow
 * begin_frame.
 */
#include "engine/render/texture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/io/file_system.h"
#include "engine/io/resources.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/engine/render/recording_renderer.h"

namespace {

using engine::testing::TempDir;
using engine::testing::write_text;
using testing_support::BlankDecoder;
using testing_support::RecordingRenderer;

// A PNG of a size with no pixel data: enough for a decoder that makes blank pixels.
std::string header_png(int w, int h) {
    // PNG stores its numbers high byte first, so 10 becomes 00 00 00 0A. The braces build the
    // string from four chars and keep the zero bytes.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The explicit length 5 keeps the trailing zero bytes, which a plain C string would lose at
    // the first one. 4 + 4 + 5 bytes give the 13 announced as the chunk length below.
    std::string ihdr = be32(uint32_t(w)) + be32(uint32_t(h)) + std::string("\x08\x06\0\0\0", 5);
    // The checksums are written as zero, so this serves only readers that don't verify them.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + ihdr + be32(0) + be32(0) +
           "IEND" + be32(0);
}

class TextureCacheTest : public ::testing::Test {
  protected:
    TextureCacheTest() {
        std::filesystem::create_directories(dir / "assets/image");
        std::filesystem::create_directories(dir / "assets/res");
        write_text(dir / "assets/image/a.png", header_png(10, 20));
        write_text(dir / "assets/image/b.png", header_png(4, 4));
        write_text(dir / "assets/res/r.png", header_png(6, 6));
        // At 2x a.png is 20 by 40 pixels and at 3x 30 by 60, always 10 by 20 once divided by the
        // density.
        for (int d : {2, 3}) {
            const std::string set = "assets@" + std::to_string(d) + "x";
            std::filesystem::create_directories(dir / (set + "/image"));
            std::filesystem::create_directories(dir / (set + "/res"));
            write_text(dir / (set + "/image/a.png"), header_png(10 * d, 20 * d));
            write_text(dir / (set + "/image/b.png"), header_png(4 * d, 4 * d));
            write_text(dir / (set + "/res/r.png"), header_png(6 * d, 6 * d));
        }
        files.add_search_path("res");
        log.set_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the line, so a line that merely
        // mentions a warning is not counted.
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [](const std::string& l) { return l.rfind("warning:", 0) == 0; });
        return out;
    }

    TempDir dir;
    // "assets/" with its slash: the sets still sit beside the folder, not inside it.
    engine::FileSystem files{dir.path() / "assets/"};
    // Declared before the log because the log's sink appends here: members are destroyed in
    // reverse order, so the list outlives the log.
    std::vector<std::string> lines;
    engine::Log log;
    RecordingRenderer renderer;
    BlankDecoder decoder;
    // Stays last: it is built from the members above and is destroyed before them.
    engine::TextureCache cache{renderer, decoder, files, log};
};

TEST(DensitySetRoot, BesideTheAssetFolder) {
    EXPECT_EQ(engine::density_set_root("/x/assets", 1), "/x/assets");
    EXPECT_EQ(engine::density_set_root("/x/assets", 2), "/x/assets@2x");
    EXPECT_EQ(engine::density_set_root("/x/assets/", 3), "/x/assets@3x");
}

TEST_F(TextureCacheTest, EachDensityTakesItsOwnSetThroughTheSameSearchPaths) {
    for (int d : {1, 2, 3}) {
        // A new cache for each density has nothing loaded yet, so no texture of the previous round
        // can answer the lookups.
        engine::TextureCache fresh{renderer, decoder, files, log};
        fresh.begin_frame(d);
        const engine::TextureInfo* a = fresh.get("image/a.png");
        const engine::TextureInfo* r = fresh.get("r.png");
        ASSERT_TRUE(a && r) << "density " << d;
        EXPECT_EQ(a->width, 10 * d);
        EXPECT_EQ(a->height, 20 * d);
        EXPECT_EQ(a->density, d);
        EXPECT_EQ(r->width, 6 * d) << "res/ is searched in the set as in the 1x folder";
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(TextureCacheTest, PictureSizesAreDesignSizesFromTheSetOfTheDensity) {
    // A set alone (the 1x picture gone) still gives the design size; a set lacking the
    // picture gives the 1x one's.
    std::filesystem::remove(dir / "assets/image/a.png");
    std::filesystem::remove(dir / "assets@2x/image/b.png");
    engine::Resources resources{files, log};
    resources.set_density(2);
    // Only the 2x picture is left, and its 20 by 40 pixels divided by 2 give the design size.
    EXPECT_EQ(resources.image_size("image/a.png"), (engine::Size{10, 20}));
    EXPECT_EQ(resources.image_size("image/b.png"), (engine::Size{4, 4}));
    EXPECT_EQ(resources.image_size("r.png"), (engine::Size{6, 6}));
    // With no density set the 1x folder alone counts, even though a.png still exists in the 2x and
    // 3x sets.
    engine::Resources at_1x{files, log};
    EXPECT_EQ(at_1x.image_size("image/a.png"), std::nullopt) << "no 1x picture";
}

TEST_F(TextureCacheTest, AMissingSetGivesThe1xPicturesAfterOneWarning) {
    std::filesystem::remove_all(dir / "assets@2x");
    cache.begin_frame(2);
    const engine::TextureInfo* a = cache.get("image/a.png");
    const engine::TextureInfo* b = cache.get("image/b.png");
    ASSERT_TRUE(a && b);
    // The first pointer is read after a second lookup, so loading another picture must not
    // invalidate it.
    EXPECT_EQ(a->width, 10);
    EXPECT_EQ(a->density, 1);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("assets@2x"), std::string::npos) << warnings()[0];
    cache.begin_frame(3);
    EXPECT_EQ(cache.get("image/a.png")->width, 30) << "the other set is still used";
}

TEST_F(TextureCacheTest, DamagedOrMissingPicturesOfASetFallBackTo1xWithOneWarning) {
    // Twenty bytes hold the signature (8), the chunk length (4), its type (4) and the width (4);
    // the height is gone.
    write_text(dir / "assets@2x/image/a.png", header_png(20, 40).substr(0, 20));  // cut short
    std::filesystem::remove(dir / "assets@2x/image/b.png");
    cache.begin_frame(2);
    EXPECT_EQ(cache.get("image/a.png")->width, 10);
    EXPECT_EQ(cache.get("image/b.png")->width, 4);
    EXPECT_EQ(cache.get("r.png")->width, 12) << "the set's whole pictures are still used";
    // Only the damaged picture is reported: the absent b.png falls back to 1x without a warning of
    // its own.
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find("image/a.png"), std::string::npos) << warnings()[0];
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("error:", 0) == 0; }),
              0);
}

TEST_F(TextureCacheTest, ANewDensityReplacesEachTextureOnlyOnceItsNewOneIsUp) {
    cache.begin_frame(1);
    // Ids are kept by value, because the later lookups of the same names yield other textures.
    const engine::TextureId old_a = cache.get("image/a.png")->id;
    const engine::TextureId old_b = cache.get("image/b.png")->id;
    cache.begin_frame(2);
    const engine::TextureInfo* a = cache.get("image/a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 20);
    EXPECT_NE(a->id, old_a);
    EXPECT_EQ(renderer.destroyed, (std::vector<engine::TextureId>{old_a}))
        << "the old texture goes after the new one was made, the other one is still there";
    // One texture, b.png's, still belongs to the old density; its own lookup below brings the
    // count to zero.
    EXPECT_EQ(cache.stale(), 1u);
    EXPECT_EQ(cache.get("image/b.png")->width, 8);
    EXPECT_EQ(renderer.destroyed, (std::vector<engine::TextureId>{old_a, old_b}));
    EXPECT_EQ(cache.stale(), 0u);
    EXPECT_EQ(cache.loaded(), 2u);
}

TEST_F(TextureCacheTest, AFrameReplacesOnlyAsManyTexelsAsItsAllowance) {
    // Two pictures, each more than a frame's allowance at 3x: one a frame.
    write_text(dir / "assets/image/a.png", header_png(900, 900));
    write_text(dir / "assets/image/b.png", header_png(900, 900));
    write_text(dir / "assets@3x/image/a.png", header_png(2700, 2700));
    write_text(dir / "assets@3x/image/b.png", header_png(2700, 2700));
    // Guards the premise: 2700 by 2700 is 7,290,000 texels, and with an allowance at or above that
    // both pictures might be replaced in one frame.
    ASSERT_GT(2700LL * 2700, engine::TextureCache::replace_texels_per_frame);
    cache.begin_frame(1);
    cache.get("image/a.png");
    cache.get("image/b.png");
    cache.begin_frame(3);
    // The first replacement goes through although it alone exceeds the allowance; otherwise a
    // picture this large would never be replaced.
    EXPECT_EQ(cache.get("image/a.png")->density, 3);
    EXPECT_EQ(cache.get("image/b.png")->density, 1) << "drawn as it was until the next frame";
    // The density is unchanged, so this call serves only to start a new frame with a new
    // allowance.
    cache.begin_frame(3);
    EXPECT_EQ(cache.get("image/b.png")->density, 3);
}

}  // namespace
