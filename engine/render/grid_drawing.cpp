// The waves effect on screen. A running grid node's children are drawn into a texture of
// their own, just big enough for what they cover, and the grid shows that texture as its mesh
// with the corners where the waves have moved them. The texture is drawn before the frame's
// own quads (draw_grid_passes), so the frame's order of drawing stays one list.
#include <algorithm>
#include <cmath>

#include "engine/core/grid_node.h"
#include "engine/render/grid_mesh.h"
#include "engine/render/grid_targets.h"
#include "engine/render/scene_renderer.h"

namespace engine {

namespace {

// Beyond this a grid's picture is cut: no backend need make a texture larger.
constexpr float largest_texture = 4096;

}  // namespace

bool SceneRenderer::draw_grid(const GridNode& grid, const Affine& full, int opacity) {
    if (!grid.running())
        return false;
    if (dry_) {
        // Only the pictures count: no target is taken for a frame that is not drawn.
        for (const auto& child : grid.children())
            visit(*child, full, opacity);
        return true;
    }
    // Target pixels per unit of the grid's space, along each of its axes.
    const float ppu_x = std::hypot(full.a, full.b), ppu_y = std::hypot(full.c, full.d);
    if (ppu_x <= 0 || ppu_y <= 0)
        return true;

    // The children at the target's scale, upright and y down, placed once their extent is
    // known. Outer clips belong to the target, not to the grid's picture.
    std::vector<Item> outer;
    outer.swap(items_);
    const std::optional<Clip> outer_clip = clip_;
    clip_.reset();
    const Affine to_pixels{ppu_x, 0, 0, -ppu_y, 0, 0};
    const bool was_in_grid = in_grid_;
    in_grid_ = true;
    for (const auto& child : grid.children())
        visit(*child, to_pixels, 255);
    in_grid_ = was_in_grid;
    std::vector<Item> own;
    own.swap(items_);
    items_.swap(outer);
    clip_ = outer_clip;
    if (own.empty())
        return true;

    // Only what the children cover, within the grid's content: the mesh exists only there.
    Clip extent = bounds(own.front());
    for (const Item& item : own) {
        const Clip b = bounds(item);
        extent.left = std::min(extent.left, b.left), extent.right = std::max(extent.right, b.right);
        extent.top = std::min(extent.top, b.top), extent.bottom = std::max(extent.bottom, b.bottom);
    }
    const Size content = grid.content_size();
    extent.left = std::max(extent.left, 0.0f);
    extent.right =
        std::min({extent.right, std::ceil(content.width * ppu_x), extent.left + largest_texture});
    extent.top = std::max(extent.top, std::floor(-content.height * ppu_y));
    extent.bottom = std::min({extent.bottom, 0.0f, extent.top + largest_texture});
    const int width = int(extent.right - extent.left), height = int(extent.bottom - extent.top);
    if (width <= 0 || height <= 0)
        return true;

    if (!grid_targets_)
        grid_targets_ = std::make_unique<GridTargets>(renderer_);
    const GridTargets::Target target = grid_targets_->take(width, height);
    if (target.id == no_texture) {
        // No texture to draw into: the children show flat, as on a plain node.
        for (const auto& child : grid.children())
            visit(*child, full, opacity);
        return true;
    }
    for (Item& item : own) {
        for (Vertex& v : item.corners)
            v.x -= extent.left, v.y -= extent.top;
        if (item.clip) {
            item.clip->left -= extent.left, item.clip->right -= extent.left;
            item.clip->top -= extent.top, item.clip->bottom -= extent.top;
        }
    }
    grid_passes_.push_back({target.id, std::move(own)});

    const Rect area{{extent.left / ppu_x, -extent.bottom / ppu_y},
                    {float(width) / ppu_x, float(height) / ppu_y}};
    const Rgba color{255, 255, 255, uint8_t(opacity)};
    auto corner = [&](const MeshCorner& m) {
        const Vec2 p = full.apply(m.at);
        return Vertex{p.x, p.y, color, (m.rest.x * ppu_x - extent.left) / float(target.width),
                      (-m.rest.y * ppu_y - extent.top) / float(target.height)};
    };
    for (const MeshTriangle& t : grid_mesh(grid, area)) {
        const Vertex corners[4] = {corner(t[0]), corner(t[1]), corner(t[2]), corner(t[2])};
        emit(target.id, BlendMode::alpha, corners);
    }
    return true;
}

void SceneRenderer::draw_grid_passes(TextureId back_to) {
    if (grid_passes_.empty())
        return;
    for (const GridPass& pass : grid_passes_) {
        renderer_.set_target(pass.target);
        renderer_.clear({0, 0, 0, 0});
        for (const Item& item : pass.items)
            submit(item.texture, item.blend, item.corners, item.clip);
        flush();
    }
    grid_passes_.clear();
    grid_targets_->next_round();
    renderer_.set_target(back_to);
}

}  // namespace engine
