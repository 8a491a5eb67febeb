#include "engine/platform/content_density.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A box up to this much bigger than a density's size still takes that density: its pictures
// are then magnified a little, which no one sees, instead of a set of many more pixels.
constexpr float slack = 0.05f;
}  // namespace

int content_density_for(int box_width, int box_height, Size design) {
    if (box_width <= 0 || box_height <= 0 || design.width <= 0 || design.height <= 0)
        return 1;
    const float scale =
        std::max(float(box_width) / design.width, float(box_height) / design.height);
    return std::clamp(int(std::ceil(scale - slack)), 1, 3);
}

}  // namespace engine
