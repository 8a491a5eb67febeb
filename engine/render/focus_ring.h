// The keyboard focus ring as plain quads in design space, for the backend to lay over the
// scene: a bright band around the focused area with a dark edge on both sides, so that it
// shows on light and dark pictures alike.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/scene_renderer.h"

namespace engine {

// `radius` rounds the corners; half the smaller side makes a circle of a square.
std::vector<OverlayQuad> focus_ring_quads(Rect area, float radius);

}  // namespace engine
