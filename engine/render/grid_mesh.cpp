/*
 * Cuts each cell's two triangles to the area at their resting positions, splits what is left into
 * triangles again and moves every corner by the map of the triangle it came from. The cut has to
 * come before the move, because the area is given in resting coordinates and the waves may carry a
 * corner outside it.
 */
#include "engine/render/grid_mesh.h"

#include <algorithm>

#include "engine/core/grid_node.h"

namespace engine {

namespace {

// A triangle cut by a rectangle has at most seven corners.
struct Polygon {
    std::array<Vec2, 8> points;
    int count = 0;
};

// Sutherland-Hodgman against one edge: keeps the side where `inside` is at least 0.
template <class Distance>
Polygon cut(const Polygon& in, Distance inside) {
    Polygon out;
    // An empty polygon skips the loop, so one cut away entirely stays empty through the later
    // cuts.
    for (int i = 0; i < in.count; ++i) {
        const Vec2 a = in.points[size_t(i)];
        const Vec2 b = in.points[size_t((i + 1) % in.count)];
        const float da = inside(a), db = inside(b);
        if (da >= 0)
            out.points[size_t(out.count++)] = a;
        // The edge crosses the line, so the distances differ in sign and the divisor is not 0.
        // With da = 3 and db = -1 the new point lies 3/4 of the way from a to b.
        if ((da >= 0) != (db >= 0))
            out.points[size_t(out.count++)] = a + (b - a) * (da / (da - db));
    }
    return out;
}

// The affine map of one mesh triangle: a resting point to where the waves have moved it.
struct TriangleMap {
    std::array<Vec2, 3> rest;
    std::array<Vec2, 3> moved;

    Vec2 apply(Vec2 p) const {
        const Vec2 e1 = rest[1] - rest[0], e2 = rest[2] - rest[0], q = p - rest[0];
        const float det = e1.x * e2.y - e1.y * e2.x;
        // A resting triangle without area has no such map.
        if (det == 0)
            return moved[0];
        // The weights of p along the two edges. For rest (0,0), (10,0), (10,10) and p = (10,5),
        // det is 100 and both weights are 0.5.
        const float l1 = (q.x * e2.y - q.y * e2.x) / det;
        const float l2 = (e1.x * q.y - e1.y * q.x) / det;
        return moved[0] + (moved[1] - moved[0]) * l1 + (moved[2] - moved[0]) * l2;
    }
};

void add_cut_triangle(const TriangleMap& map, Rect area, std::vector<MeshTriangle>& out) {
    const float left = area.origin.x, right = left + area.size.width;
    const float bottom = area.origin.y, top = bottom + area.size.height;
    Polygon p;
    p.points = {map.rest[0], map.rest[1], map.rest[2]};
    p.count = 3;
    p = cut(p, [&](Vec2 v) { return v.x - left; });
    p = cut(p, [&](Vec2 v) { return right - v.x; });
    p = cut(p, [&](Vec2 v) { return v.y - bottom; });
    p = cut(p, [&](Vec2 v) { return top - v.y; });
    auto corner = [&](int i) {
        const Vec2 rest = p.points[size_t(i)];
        return MeshCorner{map.apply(rest), rest};
    };
    // A fan from corner 0, which works because a cut triangle stays convex. Five corners give
    // three triangles; fewer than three give none.
    for (int i = 1; i + 1 < p.count; ++i)
        out.push_back({corner(0), corner(i), corner(i + 1)});
}

}  // namespace

std::vector<MeshTriangle> grid_mesh(const GridNode& grid, Rect area) {
    std::vector<MeshTriangle> out;
    if (area.size.width <= 0 || area.size.height <= 0)
        return out;
    const int columns = std::max(grid.waves().grid.columns, 1);
    const int rows = std::max(grid.waves().grid.rows, 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const Vec2 r00 = grid.rest_vertex(i, j), r11 = grid.rest_vertex(i + 1, j + 1);
            // Cells that lie outside the area or merely touch its edge are skipped before their
            // moved corners are asked for.
            if (r11.x <= area.origin.x || r00.x >= area.origin.x + area.size.width ||
                r11.y <= area.origin.y || r00.y >= area.origin.y + area.size.height)
                continue;
            const Vec2 r10 = grid.rest_vertex(i + 1, j), r01 = grid.rest_vertex(i, j + 1);
            const Vec2 m00 = grid.vertex(i, j), m10 = grid.vertex(i + 1, j);
            const Vec2 m11 = grid.vertex(i + 1, j + 1), m01 = grid.vertex(i, j + 1);
            // Both triangles share the diagonal from r00 to r11, at rest and moved, so no gap
            // opens between them. Each moved corner must stand at the same index as its resting
            // one.
            add_cut_triangle({{r00, r10, r11}, {m00, m10, m11}}, area, out);
            add_cut_triangle({{r00, r11, r01}, {m00, m11, m01}}, area, out);
        }
    return out;
}

}  // namespace engine
