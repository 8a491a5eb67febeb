// The keyboard focus ring as plain quads in design space, for the backend to lay over the
// scene: a light line on the focused area's edge with a dark line round it, so that one of
// the two stands out over any picture (a pale moon, a night sky, yellow stars).
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/scene_renderer.h"

namespace engine {

// How far the ring's lines reach outside `area`, in design units.
inline constexpr float focus_ring_reach = 5;

// `radius` rounds the corners; half the smaller side makes a circle of a square.
std::vector<OverlayQuad> focus_ring_quads(Rect area, float radius);

}  // namespace engine
