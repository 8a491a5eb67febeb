// Which picture set a screen needs: from the pixels the game's box really covers on the
// drawable (a high-density screen gives more pixels than the window's size in points),
// against the design size. Pure, so each backend uses the same rule.
#pragma once

#include "engine/core/geometry.h"

namespace engine {

// 1 while the box is no bigger than the design area (a little over counts as the same
// size: 481 pixels need no set of twice the pixels); 2 up to twice the design size, 3 beyond.
// The larger of the two axes decides, so that no axis is drawn from too few pixels.
int content_density_for(int box_width, int box_height, Size design);

}  // namespace engine
