/*
 * Builds two closed bands of quads around a rounded rectangle, a dark one outside a light one.
 * Each band joins two outlines of the same area, grown by different amounts, point by point.
 */
#include "engine/render/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Both ends of each arc are kept, so an outline has 4 * 9 = 36 points even at radius 0, which lets
// two outlines pair by index.
constexpr int steps_per_corner = 8;

// Points around a rounded rectangle, counter-clockwise from the top-right corner's start.
std::vector<Vec2> outline(Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.size.width, r.size.height) / 2);
    const float left = r.origin.x + radius, right = r.origin.x + r.size.width - radius;
    const float bottom = r.origin.y + radius, top = r.origin.y + r.size.height - radius;
    const Vec2 centres[4] = {{right, top}, {left, top}, {left, bottom}, {right, bottom}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps_per_corner; ++i) {
            // Corner 1 at i = 4 gives 135 degrees, the middle of the top-left arc.
            const double a = std::numbers::pi / 2 * (corner + double(i) / steps_per_corner);
            points.push_back({centres[corner].x + radius * float(std::cos(a)),
                              centres[corner].y + radius * float(std::sin(a))});
        }
    return points;
}

Rect grown(Rect r, float by) {
    return {r.origin - Vec2{by, by}, {r.size.width + 2 * by, r.size.height + 2 * by}};
}

// The band between the outline grown by `outer` and the one grown by `inner`.
void band(std::vector<OverlayQuad>& out, Rect area, float radius, float inner, float outer,
          Rgba color) {
    // Radius grows with the rectangle, so corner centres stay put and the band keeps its width.
    const std::vector<Vec2> a = outline(grown(area, outer), radius + outer);
    const std::vector<Vec2> b = outline(grown(area, inner), std::max(radius + inner, 0.0f));
    for (size_t i = 0; i < a.size(); ++i) {
        // Wraps point 35 to 0, closing the ring.
        const size_t j = (i + 1) % a.size();
        out.push_back({{a[i], a[j], b[j], b[i]}, color});
    }
}

}  // namespace

std::vector<OverlayQuad> focus_ring_quads(Rect area, float radius) {
    std::vector<OverlayQuad> quads;
    // Dark covers 2 to 5 units outside, light from 1.5 inside to 2 outside; they meet without
    // overlapping.
    band(quads, area, radius, 2.0f, focus_ring_reach, {22, 12, 48, 255});
    band(quads, area, radius, -1.5f, 2.0f, {255, 255, 255, 255});
    return quads;
}

}  // namespace engine
