/*
 * Runs content_density_for over drawable sizes, most of them against a 480 x 800 design size, and
 * checks the whole-number density, from 1 to 3.
 */
#include "engine/platform/content_density.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentDensity, FromTheBoxsPixelsAgainstTheDesignSize) {
    const engine::Size design{480, 800};
    struct Case {
        int width, height, density;
        const char* what;
    };
    // The larger ratio is rounded up, with a little slack: 1200 / 480 = 2.5 gives 3, but 820 / 800
    // = 1.025 still gives 1.
    const Case cases[] = {
        {480, 800, 1, "the design size"},
        {300, 500, 1, "a smaller window"},
        {490, 820, 1, "a few pixels more"},
        {540, 900, 2, "a bigger window"},
        {960, 1600, 2, "twice the design size (a high-density laptop screen)"},
        {1080, 1920, 3, "a full screen 1080 pixels wide, upright"},
        {1200, 800, 3, "a wide box: the wider axis decides"},
        {1440, 2400, 3, "three times"},
        {4320, 7200, 3, "nine times: no set beyond 3"},
        {0, 800, 1, "no drawable yet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::content_density_for(c.width, c.height, design), c.density) << c.what;
    EXPECT_EQ(engine::content_density_for(960, 1600, {0, 0}), 1) << "no design size";
}

}  // namespace
