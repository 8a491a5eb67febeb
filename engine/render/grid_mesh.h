// The mesh of a grid node's waves effect as plain geometry: each cell of the grid split into
// two triangles whose corners the waves have moved, cut to the part of the grid that holds
// something to draw. Within a triangle the picture is moved affinely, exactly as a backend
// draws a textured triangle, so a cut changes nothing that is seen.
#pragma once

#include <array>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class GridNode;

// A corner of a mesh triangle in the grid's coordinates: where the waves have moved it, and
// where it rests (which says what part of the children's picture it shows).
struct MeshCorner {
    Vec2 at;
    Vec2 rest;
};
using MeshTriangle = std::array<MeshCorner, 3>;

// The triangles of the grid's mesh that fall inside `area` (the grid's coordinates).
std::vector<MeshTriangle> grid_mesh(const GridNode& grid, Rect area);

}  // namespace engine
