// Inputs the fuzzers found that broke a loader: numbers at the edge of their types. Each
// input is also in the fuzz corpus (tests/fuzz/corpus/).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/armature.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/layout_loader.h"
#include "engine/io/particle_definition.h"
#include "support/test_engine.h"

namespace engine {
namespace {

TEST(FuzzFindings, LayoutWholeNumbersBeyondIntAreClamped) {
    testing_support::TestEngine t;
    // z-orders and frame numbers far outside int used to be cast from float to int.
    const char* text = R"({"format": "orbelune-layout", "root": {"children": [
        {"name": "high", "z": 1e300}, {"name": "low", "z": -1e300}, {"name": "big", "z": 3e9},
        {"type": "Armature", "name": "dog", "z": 2.5,
         "animations": {"walking": {"frames": 1e300,
                                    "tracks": {"x": [{"frame": -1e300}, {"frame": 1e300}]}}}}]}})";
    std::string error;
    auto root = parse_layout(*t, text, "edge.csb", &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_GT(root->get_child_by_name("high")->z_order(), INT_MAX / 2);
    EXPECT_LT(root->get_child_by_name("low")->z_order(), INT_MIN / 2);
    EXPECT_GT(root->get_child_by_name("big")->z_order(), INT_MAX / 2);
    EXPECT_EQ(root->get_child_by_name("dog")->z_order(), 2);
    auto* dog = static_cast<Armature*>(root->get_child_by_name("dog"));
    ASSERT_TRUE(dog->has_animation("walking"));
}

TEST(FuzzFindings, ParticleNumbersBeyondFloatAreRefused) {
    // A finite double that no float holds became an infinite angle or speed.
    for (const char* key : {"angle", "speed", "gravity_y", "start_spin"}) {
        const std::string xml =
            std::string("<plist><dict><key>texture</key><string>a.png</string>") + "<key>" + key +
            "</key><real>1e300</real></dict></plist>";
        std::string error;
        EXPECT_FALSE(parse_particle_definition(xml, &error)) << key;
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
}

TEST(FuzzFindings, TextInAFontWithHugeMetricsIsPlacedWithoutOverflow) {
    // Line height times line count, and the glyph offsets, used to be summed in int.
    const char* fnt =
        "common lineHeight=2000000000 base=10 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"a.png\"\n"
        "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=-2000000000 xadvance=9 page=0\n";
    std::string error;
    const auto font = parse_bitmap_font(fnt, "fonts/edge.fnt", &error);
    ASSERT_TRUE(font) << error;
    float width = 0, height = 0;
    const auto placed = layout_text(*font, "A\nA\nA", &width, &height);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_FLOAT_EQ(height, 6e9f);
    // The top line's glyph stands highest; every position is a plain finite number.
    EXPECT_GT(placed[0].y, placed[2].y);
    for (const auto& p : placed)
        EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_FLOAT_EQ(placed[2].y, 2e9f + 2e9f - 10);
}

}  // namespace
}  // namespace engine
