/*
 * Checks that fonts, particle definitions and image sizes are loaded by asset name and then
 * remembered. Requests go through Resources, which reads from the fixture folder and reports
 * failures to a log whose lines the fixture collects. Success is judged by getting the same
 * pointer back, failure by a null or empty result and by the collected lines.
 */
#include "engine/io/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The order of the members matters: resources is built from files and log, so both must be
// declared before it.
struct ResourcesTest : ::testing::Test {
    ResourcesTest()
        : files(std::filesystem::path(ORBELUNE_FIXTURES) / "io" / "assets"), resources(files, log) {
        // The text is copied into a string because a string_view does not own what it points to.
        log.set_sink([this](std::string_view line) { lines.emplace_back(line); });
    }
    FileSystem files;
    Log log;
    std::vector<std::string> lines;
    Resources resources;
};

TEST_F(ResourcesTest, LoadsEachKindOnceAndHandsOutTheSameObject) {
    const BitmapFont* font = resources.font("fonts/small.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(resources.font("fonts/small.fnt"), font);
    ASSERT_EQ(font->pages.size(), 1u);
    // A page name is an asset name the same resources can load.
    EXPECT_EQ(resources.image_size(font->pages[0]), (Size{16, 16}));

    const ParticleDefinition* spark = resources.particles("image/spark.plist");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->max_particles, 40);
    EXPECT_EQ(resources.particles("image/spark.plist"), spark);

    EXPECT_EQ(resources.image_size("image/tiny.png"), (Size{3, 2}));
    EXPECT_THAT(lines, ::testing::IsEmpty());
}

TEST_F(ResourcesTest, LogsEachFailureOnceNamingTheFile) {
    // Three rounds of five failing requests must leave five lines, not fifteen, so failures are
    // remembered just as successes are.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(resources.font("fonts/missing.fnt"), nullptr);
        EXPECT_EQ(resources.font("image/spark.plist"), nullptr);  // not a font
        EXPECT_EQ(resources.particles("image/broken.plist"), nullptr);
        EXPECT_EQ(resources.image_size("fonts/small.fnt"), std::nullopt);
        EXPECT_EQ(resources.image_size("../io/assets/image/tiny.png"), std::nullopt);
    }
    // Matches number, wording and order, so the lines must appear in the order of the first round.
    EXPECT_THAT(
        lines, ElementsAre(
                   "error: cannot load font fonts/missing.fnt: not found in the search paths",
                   "error: cannot load font image/spark.plist: no common line",
                   "error: cannot load particles image/broken.plist: line 6: malformed XML: "
                   "Start-end tags mismatch",
                   "error: cannot load image fonts/small.fnt: neither a PNG nor a JPEG picture",
                   "error: cannot load image ../io/assets/image/tiny.png: not a valid asset name"));
}

}  // namespace
}  // namespace engine
