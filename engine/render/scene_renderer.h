// Turns the running scene (and a scene transition) into batches of textured, coloured
// triangles for a Renderer. Knows nothing of any backend: tests drive it with a renderer
// that records what it is given.
//
// Drawing order: a node's children with z < 0, the node itself, then the rest of its
// children; equal z keep their order of addition. Opacity cascades; colour tints only the
// node's own picture. The design area is stretched over the whole target (exact fit).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/batch_order.h"
#include "engine/render/region_set.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine {

class Engine;
class Node;
class Label;
class ParticleSystem;
struct ParticleLayer;
class GridNode;
class GridTargets;

// A shape laid over the scene by the platform (the keyboard focus ring): a convex quad in
// design space, in one colour.
struct OverlayQuad {
    Vec2 corners[4];
    Rgba color;
};

struct RenderStats {
    int draw_calls = 0;
    int triangles = 0;
    int nodes = 0;
    // Drawn over the last frame's pixels, only where something changed.
    bool kept_screen = false;
    // The backdrop layer drawn again this frame; the regions that started from its copy.
    bool layer_drawn = false;
    int layer_regions = 0;
};

class SceneRenderer {
  public:
    // Attaching a renderer turns on particle simulation: from now on particles are seen.
    SceneRenderer(Engine& engine, Renderer& renderer, ImageDecoder& decoder);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the frame into the screen target; the caller presents. On a screen that keeps
    // its pixels only the part that changed since the last frame is drawn again. Returns
    // false when nothing changed (nothing was drawn).
    bool render();
    // Walks the frame as render() would, without drawing anything: false while a picture it
    // shows is still on its way (TextureCache::set_on_the_way). A platform that streams its
    // pictures in asks this before drawing, so that no screen shows before its pictures; one
    // off the screen, or outside its scroll view's window, is not waited for until it shows.
    bool pictures_arrived();
    // The screen's pixels were lost (a resize, an expose): the next frame is drawn whole.
    void invalidate() { screen_valid_ = false; }
    // Drawn above the running scene from the next frame on, until replaced; no node of the
    // scene knows of it. Not drawn during a transition.
    void set_overlay(std::vector<OverlayQuad> quads) { overlay_ = std::move(quads); }
    const RenderStats& last_frame() const { return stats_; }
    // The regions that started from the backdrop layer's copy since this renderer was made.
    long layer_regions_drawn() const { return layer_regions_drawn_; }
    // Particles drawn smaller than this many pixels across are drawn without their spin:
    // a software rasteriser blits an upright quad many times faster than two turned
    // triangles, and at that size a turn cannot be seen. 0 (the default) always turns them.
    void set_upright_particles_below(float pixels) { upright_below_ = pixels; }
    TextureCache& textures() { return textures_; }

    // Tiles of the tile-fade transition, across and up.
    static constexpr int tile_columns = 12;
    static constexpr int tile_rows = 20;
    // Opacity (0..1) of a tile whose centre sits at (cx, cy), 0..1 from the bottom-left,
    // at `progress` 0..1 through the tile-fade transition: the wave starts at the top-right.
    static float tile_opacity(float cx, float cy, float progress);

  private:
    struct Clip {
        float left, top, right, bottom;
        friend bool operator==(const Clip&, const Clip&) = default;
    };
    // One quad of the frame, as collected by the scene walk.
    struct Item {
        TextureId texture;
        BlendMode blend;
        Vertex corners[4];
        std::optional<Clip> clip;
        // Drawn texel for pixel, upright: a scissor cuts it without changing any pixel.
        bool exact;
    };
    // The area an item's corners span, inside its clip; bounds() in whole pixels, one to spare.
    static Clip corner_box(const Item& item);
    static Clip bounds(const Item& item);
    // The same areas as the region set takes them.
    static RegionSet::Box box_of(const Clip& clip);
    static RegionSet::Box box_of(const Item& item) { return box_of(bounds(item)); }
    // Equal for items that are the same (different ones may share one, rarely).
    static uint64_t key_of(const Item& item);
    static bool same_item(const Item& a, uint64_t a_key, const Item& b, uint64_t b_key);
    // Separate rectangles of what changed (few, not overlapping); empty when nothing did.
    // Notes each item's pair in the last frame (paired_before_).
    std::vector<Clip> changed_regions(int width, int height);
    // Draws the items from `from` up to `to`, inside `region` (all of them without one).
    void draw_items(const std::optional<Clip>& region, size_t from = 0, size_t to = size_t(-1));
    // The item before `end` from which on everything drawn in `area` shows; none when the
    // area's pixels must be filled first.
    std::optional<size_t> first_item_seen(const Clip& area, size_t end = size_t(-1)) const;
    // Fills a region black, then draws its items: the region drawn with nothing kept.
    void draw_region(const Clip& region);

    // The backdrop layer (backdrop_layer.cpp): the frame's items up to the last one a node
    // marked as backdrop drew, drawn once into a layer of the screen's size.
    // Before a frame's regions are drawn: keeps, draws again or lets go of the layer, and
    // finds where this frame's backdrop differs from what the layer holds.
    void update_layer(int width, int height, bool partial);
    // Draws `region` from the layer's copy, if the layer holds what is to be drawn there.
    bool draw_region_over_layer(const Clip& region);
    void draw_layer(int width, int height);
    void free_layer();

    void begin_target();
    void draw_scene(const Node& scene);
    void visit(const Node& node, const Affine& parent, int parent_opacity);
    void draw_self(const Node& node, const Affine& full, int opacity);
    void draw_picture(std::string_view image, const Node& node, const Affine& full, int opacity,
                      float fraction_from, float fraction_to);
    void draw_label(const Label& label, const Affine& full, int opacity);
    void draw_particles(const ParticleSystem& system, const Affine& full, int opacity);
    void draw_particle_layer(const ParticleSystem& system, const ParticleLayer& layer,
                             const Affine& full, int opacity);
    void draw_tiles(TextureId texture, float progress);
    void fill_black(float alpha);
    void draw_overlay();
    // A running grid node (grid_drawing.cpp): its children go to a texture of their own,
    // shown as the grid's moved mesh; false when it is drawn as a plain node.
    bool draw_grid(const GridNode& grid, const Affine& full, int opacity);
    // Draws the textures of the grids collected so far, then sets the target `back_to`.
    void draw_grid_passes(TextureId back_to);

    // A quad from a local rectangle (y up) and its picture rectangle (v = 0 at the top).
    void quad(TextureId texture, BlendMode blend, const Affine& full, Rect local, float u0,
              float v0, float u1, float v1, Rgba color, bool exact = false);
    void emit(TextureId texture, BlendMode blend, const Vertex (&corners)[4], bool exact = false);
    // A node's rectangle (0,0 to size, under full) as a box in the target, and that box cut
    // to the current clip.
    static Clip box_under(const Affine& full, Size size);
    Clip within_clip(Clip box) const;
    // Whether that rectangle lies at least partly on the target and inside the current clip.
    bool shows(const Affine& full, Size size) const;
    void submit(TextureId texture, BlendMode blend, const Vertex (&corners)[4],
                const std::optional<Clip>& clip);
    void flush();

    Engine& engine_;
    Renderer& renderer_;
    TextureCache textures_;
    Affine projection_;
    std::optional<Clip> clip_;
    TextureId batch_texture_ = no_texture;
    BlendMode batch_blend_ = BlendMode::alpha;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    TextureId transition_target_ = no_texture;
    int transition_w_ = 0, transition_h_ = 0;
    RenderStats stats_;
    float upright_below_ = 0;
    std::vector<Item> items_, previous_;
    std::vector<uint64_t> keys_, previous_keys_;  // key_of() each item, for changed_regions()
    mutable RegionSet changed_{8};                // changed_regions(), its storage kept
    BatchOrder batch_order_;                      // draw_items(): the items' order, by batch
    std::vector<BatchOrder::Quad> order_quads_;
    std::vector<size_t> order_items_;
    std::vector<OverlayQuad> overlay_;
    struct GridPass {
        TextureId target;
        std::vector<Item> items;
    };
    std::vector<GridPass> grid_passes_;
    std::unique_ptr<GridTargets> grid_targets_;
    struct Layer {
        TextureId target = no_texture;
        int width = 0, height = 0, density = 0;
        std::vector<Item> items;  // what it holds, as drawn
        std::vector<uint64_t> keys;
        RegionSet stale{8};  // where this frame's backdrop differs from it
        // Boxes of the backdrop's changes from one frame to the next, with their frame.
        std::vector<std::pair<RegionSet::Box, long>> moved;
        RegionSet moved_now{8};
        long drawn_at = 0;
    } layer_;
    long frame_ = 0;
    long layer_regions_drawn_ = 0;
    size_t backdrop_end_ = 0, previous_backdrop_end_ = 0;  // items_ before it are the backdrop
    bool in_grid_ = false;  // visit(): the items go to a grid's texture, not the frame's list
    std::vector<int> paired_before_;         // each item's pair in the last frame, or -1
    std::vector<int> ages_, previous_ages_;  // frames each item has been drawn the same
    bool screen_valid_ = false;
    bool dry_ = false;  // pictures_arrived(): collect, never draw
    int screen_w_ = 0, screen_h_ = 0;
};

}  // namespace engine
