/*
 * Turns a tree of nodes into a flat list of quads and sends them to the graphics backend as
 * batches of triangles. The walk (visit and what it calls) carries transform, opacity and clip
 * down the tree and appends quads to items_ in painting order; draw_items then picks from that
 * list, submit cuts and batches, and flush sends. A finished list is normally kept with a key for
 * each item, and where the screen keeps its pixels the next frame redraws only the regions in
 * which the two lists differ. The walk starts from projection_, so begin_target has to run after
 * set_target and before it.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "engine/core/button.h"
#include "engine/core/engine.h"
#include "engine/core/grid_node.h"
#include "engine/core/label.h"
#include "engine/core/node.h"
#include "engine/core/particle_system.h"
#include "engine/core/progress_bar.h"
#include "engine/core/sprite.h"
#include "engine/io/bitmap_font.h"
#include "engine/io/particle_definition.h"
#include "engine/render/grid_targets.h"
#include "engine/render/item_pairing.h"

namespace engine {

namespace {

// Rounds to the nearest step instead of cutting off: halfway between 0 and 255 is 127.5 and gives
// 128. With t in 0..1 the result stays between a and b, so the cast loses nothing.
uint8_t mix(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
}

// Colour and texture coordinates move by the same fraction as the position, so a corner made by a
// cut shows what the whole quad showed at that point.
Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    return {a.x + (b.x - a.x) * t,
            a.y + (b.y - a.y) * t,
            {mix(a.color.r, b.color.r, t), mix(a.color.g, b.color.g, t),
             mix(a.color.b, b.color.b, t), mix(a.color.a, b.color.a, t)},
            a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t};
}

// Sutherland-Hodgman against the four edges of an axis-aligned rectangle; a convex quad
// comes out as a convex polygon of at most eight corners. Returns the new corner count.
template <size_t N>
int clip_polygon(Vertex (&poly)[N], int n, float left, float top, float right, float bottom) {
    // Cuts the polygon by one edge. `distance` is positive inside and zero on the edge, and a
    // corner on the edge counts as inside. A convex polygon gains at most one corner a pass, so N
    // must be at least the starting count plus four.
    auto pass = [&](auto distance) {
        Vertex out[N];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vertex& a = poly[i];
            const Vertex& b = poly[(i + 1) % n];
            const float da = distance(a), db = distance(b);
            if (da >= 0)
                out[m++] = a;
            // The side from a to b crosses the edge here: with da = 3 and db = -1 the new corner
            // lies 3 / 4 of the way to b. The signs differ, so the divisor cannot be zero.
            if ((da >= 0) != (db >= 0))
                out[m++] = lerp(a, b, da / (da - db));
        }
        // poly and n are handed on, so that the next edge cuts what this one left. Once n is 0 the
        // remaining passes do nothing.
        std::copy(out, out + m, poly);
        n = m;
    };
    pass([&](const Vertex& v) { return v.x - left; });
    pass([&](const Vertex& v) { return right - v.x; });
    pass([&](const Vertex& v) { return v.y - top; });
    pass([&](const Vertex& v) { return bottom - v.y; });
    return n;
}

// One target pixel per picture texel, upright and unflipped (y runs down on the target), for
// a picture of `density` texels a design pixel.
bool texel_for_pixel(const Affine& full, int density) {
    const auto d = float(density);
    // Node space runs y up and the target y down, so an upright picture has a negative d. The
    // comparison is exact: a scale that is off by a rounding error counts as scaled, which costs a
    // larger redraw and not a wrong picture.
    return full.a == d && full.d == -d && full.b == 0 && full.c == 0;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, Renderer& renderer, ImageDecoder& decoder)
    : engine_(engine),
      renderer_(renderer),
      textures_(renderer, decoder, engine.files(), engine.log()) {
    engine_.set_simulate_particles(true);
    // Room for 1024 quads at four vertices and six indices each; the vectors grow beyond that if a
    // batch needs it.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SceneRenderer::~SceneRenderer() {
    // The layer and the transition target are given back through the renderer, which must
    // therefore still exist when this object goes.
    free_layer();
    if (transition_target_ != no_texture)
        renderer_.destroy_texture(transition_target_);
}

float SceneRenderer::tile_opacity(float cx, float cy, float progress) {
    // Each tile fades over the same share of the transition; its start is later the nearer
    // it sits to the bottom-left, so the last tile is gone exactly at the end.
    constexpr float fade_share = 0.4f;
    // cx and cy are the tile's centre as shares of the width and height, from the bottom-left. A
    // tile in the middle (0.5, 0.5) has nearness 0.5 and start 0.3, so it fades between progress
    // 0.3 and 0.7 and is half gone at 0.5.
    const float nearness_to_top_right = clamp01((cx + cy) / 2);
    const float start = (1 - nearness_to_top_right) * (1 - fade_share);
    return 1 - clamp01((progress - start) / fade_share);
}

void SceneRenderer::begin_target() {
    // The size is that of the target set at this moment, so a call before set_target would give
    // the projection of the wrong target.
    int w = 0, h = 0;
    renderer_.target_size(&w, &h);
    const Size design = engine_.design_size();
    // A design of 320 x 480 on a target of 640 x 960 gives a scale of 2 both ways, and the
    // design's top edge y = 480 lands on pixel row -2 * 480 + 960 = 0. A design size of zero falls
    // back to a scale of 1 instead of dividing by it.
    const float sx = design.width > 0 ? float(w) / design.width : 1;
    const float sy = design.height > 0 ? float(h) / design.height : 1;
    // Design space is y up from the bottom-left; targets are y down from the top-left.
    projection_ = Affine{sx, 0, 0, -sy, 0, float(h)};
}

// Returns false only when the screen kept its pixels and no region of it had changed; every other
// path draws and returns true.
bool SceneRenderer::render() {
    stats_ = {};
    textures_.begin_frame(engine_.content_density());
    const TransitionState* transition = engine_.transition();
    const Scene* running = engine_.running_scene();
    const Rgba black{0, 0, 0, 255};

    if (transition && transition->from &&
        transition->kind == TransitionKind::fade_tiles_down_left) {
        // The leaving scene goes to a texture first, then breaks into tiles over the new one.
        renderer_.set_target(screen_target);
        int w = 0, h = 0;
        renderer_.target_size(&w, &h);
        // The target is kept from one frame of the transition to the next and made anew only when
        // the screen's size has changed.
        if (transition_target_ == no_texture || w != transition_w_ || h != transition_h_) {
            if (transition_target_ != no_texture)
                renderer_.destroy_texture(transition_target_);
            transition_target_ = renderer_.create_target(w, h);
            transition_w_ = w, transition_h_ = h;
        }
        // Without a target the leaving scene is left out and the new scene is drawn alone, with no
        // tiles over it.
        if (transition_target_ != no_texture) {
            renderer_.set_target(transition_target_);
            begin_target();
            renderer_.clear(black);
            // Items hold pixel positions of the target they were collected for, so the list is
            // emptied whenever collecting starts for another one.
            items_.clear();
            draw_scene(*transition->from);
            draw_grid_passes(transition_target_);
            draw_items(std::nullopt);
        }
        renderer_.set_target(screen_target);
        begin_target();
        renderer_.clear(black);
        items_.clear();
        if (running)
            draw_scene(*running);
        draw_grid_passes(screen_target);
        // The tiles are appended after the running scene's items, which puts them on top of it.
        if (transition_target_ != no_texture)
            draw_tiles(transition_target_, transition->progress());
        draw_items(std::nullopt);
        // What the screen shows is more than its own quads: the next frame starts afresh.
        screen_valid_ = false;
        return true;
    }

    renderer_.set_target(screen_target);
    begin_target();
    items_.clear();
    // The walk sets this again as it passes nodes marked as backdrop; without such a node the
    // backdrop stays empty.
    backdrop_end_ = 0;
    if (transition && transition->from) {
        // Fade through black: out in the first half, in again in the second.
        const float t = transition->progress();
        // At t = 0.25 the leaving scene lies under half-transparent black. At t = 0.5 the scenes
        // change places under full black, (1 - 0.5) * 2 = 1, so the switch itself is not seen.
        if (t < 0.5f) {
            draw_scene(*transition->from);
            fill_black(t * 2);
        } else {
            if (running)
                draw_scene(*running);
            fill_black((1 - t) * 2);
        }
    } else if (running) {
        draw_scene(*running);
    }
    draw_grid_passes(screen_target);
    if (!transition)
        draw_overlay();

    // keys_[i] belongs to items_[i]: the keys are made once the list is complete, and both are
    // swapped together below.
    keys_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        keys_[i] = key_of(items_[i]);
    int w = 0, h = 0;
    renderer_.target_size(&w, &h);
    // The kept pixels can be built upon only if the last frame was recorded as a list of items and
    // the size is still the same; otherwise everything is drawn again.
    const bool partial =
        renderer_.screen_keeps_pixels() && screen_valid_ && w == screen_w_ && h == screen_h_;
    bool drawn = true;
    stats_.kept_screen = partial;
    if (!partial) {
        // -1 stands for an item with no partner in the last frame; in a full redraw that goes for
        // the whole list.
        paired_before_.assign(items_.size(), -1);
        update_layer(w, h, false);
        // A picture known to cover the whole target makes the clear needless, along with the items
        // below it.
        const auto from = first_item_seen({0, 0, float(w), float(h)});
        if (!from)
            renderer_.clear(black);
        draw_items(std::nullopt, from.value_or(0));
    } else {
        // This also fills paired_before_ for the current list, as the other branch does by hand
        // before its update_layer.
        const auto regions = changed_regions(w, h);
        update_layer(w, h, true);
        for (const Clip& region : regions) {
            const PixelRect r{int(region.left), int(region.top), int(region.right - region.left),
                              int(region.bottom - region.top)};
            // The scissor stays in force for both ways of drawing the region, and is lifted only
            // after the last one.
            renderer_.set_scissor(&r);
            if (!draw_region_over_layer(region))
                draw_region(region);
        }
        if (!regions.empty())
            renderer_.set_scissor(nullptr);
        drawn = !regions.empty();
    }
    // Swapping hands this frame's lists over without copying and leaves the older storage to be
    // refilled. From here on items_ holds stale items until the next clear.
    previous_.swap(items_);
    previous_keys_.swap(keys_);
    previous_ages_.swap(ages_);
    previous_backdrop_end_ = backdrop_end_;
    screen_valid_ = true;
    screen_w_ = w, screen_h_ = h;
    return drawn;
}

// Takes the smallest and largest of all four corners, because a turned or mirrored node can have
// any of them at any side. Top is the smaller y, as on the target.
SceneRenderer::Clip SceneRenderer::box_under(const Affine& full, Size size) {
    const Vec2 corners[4] = {full.apply({0, 0}), full.apply({size.width, 0}),
                             full.apply({size.width, size.height}), full.apply({0, size.height})};
    Clip box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& p : corners) {
        box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// Where box and clip do not meet, the result is turned inside out (left beyond right, or top
// beyond bottom) and stands for nothing.
SceneRenderer::Clip SceneRenderer::within_clip(Clip box) const {
    if (clip_) {
        box.left = std::max(box.left, clip_->left), box.right = std::min(box.right, clip_->right);
        box.top = std::max(box.top, clip_->top), box.bottom = std::min(box.bottom, clip_->bottom);
    }
    return box;
}

bool SceneRenderer::shows(const Affine& full, Size size) const {
    int w = 0, h = 0;
    renderer_.target_size(&w, &h);
    // A turned picture is judged by the upright box around it, so one whose box only just reaches
    // the window counts as showing. Boxes that merely touch at an edge do not.
    return RegionSet::overlap(box_of(within_clip({0, 0, float(w), float(h)})),
                              box_of(box_under(full, size)));
}

// Runs the ordinary walk with dry_ set, only so that the textures of what would show are asked
// for. The items are thrown away, and previous_ stays as it was, so the next render() can still
// compare with the last frame.
bool SceneRenderer::pictures_arrived() {
    textures_.begin_frame(engine_.content_density());
    textures_.reset_asked_on_the_way();
    dry_ = true;
    items_.clear();
    renderer_.set_target(screen_target);
    begin_target();
    // During a transition both scenes are walked, since pictures of either can be needed before it
    // ends.
    if (const TransitionState* transition = engine_.transition(); transition && transition->from)
        draw_scene(*transition->from);
    if (const Scene* running = engine_.running_scene())
        draw_scene(*running);
    items_.clear();
    dry_ = false;
    return textures_.asked_on_the_way() == 0;
}

// Equal items can in one case get different keys: 0 and -0 compare equal but have different bits.
// That costs a needless redraw. Different items with one key are told apart in same_item.
uint64_t SceneRenderer::key_of(const Item& item) {
    // FNV-1a over what makes two items the same (same_vertex's fields, not padding bytes).
    uint64_t key = 14695981039346656037ull;
    // The multiplication is meant to wrap around at 64 bits, which is well defined for unsigned
    // numbers.
    const auto mix = [&](uint32_t v) { key = (key ^ v) * 1099511628211ull; };
    const auto bits = [](float f) {
        uint32_t b = 0;
        // Copying the bytes is the permitted way to read a float's bits; a pointer cast would
        // break the aliasing rules.
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    mix(item.texture);
    mix(uint32_t(item.blend));
    for (const Vertex& v : item.corners) {
        mix(bits(v.x)), mix(bits(v.y)), mix(bits(v.u)), mix(bits(v.v));
        // The four channels make one word: r = 1, g = 2, b = 3, a = 255 gives 0xFF030201.
        mix(uint32_t(v.color.r) | uint32_t(v.color.g) << 8 | uint32_t(v.color.b) << 16 |
            uint32_t(v.color.a) << 24);
    }
    if (item.clip)
        for (const float f : {item.clip->left, item.clip->top, item.clip->right, item.clip->bottom})
            mix(bits(f));
    return key;
}

// The box of what the item can touch, unrounded. An item wholly outside its clip comes out inside
// out: corners 0..10 under a clip 20..30 give left 20 and right 10.
SceneRenderer::Clip SceneRenderer::corner_box(const Item& item) {
    Clip b{item.corners[0].x, item.corners[0].y, item.corners[0].x, item.corners[0].y};
    for (const Vertex& v : item.corners) {
        b.left = std::min(b.left, v.x), b.right = std::max(b.right, v.x);
        b.top = std::min(b.top, v.y), b.bottom = std::max(b.bottom, v.y);
    }
    if (item.clip) {
        b.left = std::max(b.left, item.clip->left), b.right = std::min(b.right, item.clip->right);
        b.top = std::max(b.top, item.clip->top), b.bottom = std::min(b.bottom, item.clip->bottom);
    }
    return b;
}

SceneRenderer::Clip SceneRenderer::bounds(const Item& item) {
    // An item reaching from 10.2 to 20.5 gives 9 to 22. The box is meant to be too large rather
    // than too small: a pixel missed here would keep the old picture.
    const Clip b = corner_box(item);
    // Whole pixels, with one to spare for the backend's rounding.
    return {std::floor(b.left) - 1, std::floor(b.top) - 1, std::ceil(b.right) + 1,
            std::ceil(b.bottom) + 1};
}

namespace {

// Floats are compared exactly, so that a move by a fraction of a pixel counts as a change too.
bool same_vertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.color == b.color && a.u == b.u && a.v == b.v;
}

}  // namespace

bool SceneRenderer::same_item(const Item& a, uint64_t a_key, const Item& b, uint64_t b_key) {
    // Told apart by their keys first: most items looked at ahead are not the same.
    return a_key == b_key && a.texture == b.texture && a.blend == b.blend && a.clip == b.clip &&
           std::equal(std::begin(a.corners), std::end(a.corners), std::begin(b.corners),
                      same_vertex);
}

RegionSet::Box SceneRenderer::box_of(const Clip& clip) {
    return {clip.left, clip.top, clip.right, clip.bottom};
}

// Compares items_ with previous_ and returns the target areas to draw again, cut to the target. On
// the way it notes in paired_before_ which item of the last frame each current one pairs with, or
// -1. keys_ must be up to date before the call.
std::vector<SceneRenderer::Clip> SceneRenderer::changed_regions(int width, int height) {
    RegionSet& regions = changed_;
    regions.clear();
    auto add = [&](const Item& item) { regions.add(box_of(item)); };
    // Only the items that pair with none of the last frame's are drawn again, where they are
    // now and where they were.
    paired_before_.assign(items_.size(), -1);
    pair_in_order(
        items_.size(), previous_.size(),
        [&](size_t i, size_t j) {
            return same_item(items_[i], keys_[i], previous_[j], previous_keys_[j]);
        },
        [&](size_t i, size_t j) { paired_before_[i] = int(j); }, [&](size_t i) { add(items_[i]); },
        [&](size_t j) { add(previous_[j]); });
    // Done before the widening below, so that its loop over items and regions has few regions to
    // go through.
    regions.limit();
    // A scaled or turned picture cut by the scissor could sample its texels differently
    // from when it was drawn whole: a region takes in all of every such picture it touches,
    // unless the backend's scissor cuts exactly.
    for (bool grew = !regions.boxes().empty() && !renderer_.scissor_cuts_exactly(); grew;) {
        // A region that has grown may now cut a picture it did not reach before, so the items are
        // gone through again until a whole round changes nothing.
        grew = false;
        for (const Item& item : items_) {
            if (item.exact)
                continue;
            const RegionSet::Box b = box_of(item);
            for (RegionSet::Box& region : regions.boxes()) {
                // A picture that lies wholly inside the region is drawn whole, and one that lies
                // outside is not drawn for it; only a picture crossing the border makes it grow.
                if (RegionSet::holds(region, b) || !RegionSet::overlap(b, region))
                    continue;
                region = RegionSet::joined(region, b);
                grew = true;
            }
        }
        if (grew) {
            // Grown regions can run into each other, and pixels in two regions would be drawn
            // twice, with translucent items blended anew each time.
            regions.join_overlapping();
            regions.limit();
        }
    }
    std::vector<Clip> out;
    for (const RegionSet::Box& box : regions.boxes()) {
        Clip r{box.left, box.top, box.right, box.bottom};
        // Boxes carry a spare pixel, so one at the target's corner starts at -1. A change wholly
        // off the target leaves no region, and render() may then have nothing to draw.
        r.left = std::max(r.left, 0.0f), r.top = std::max(r.top, 0.0f);
        r.right = std::min(r.right, float(width)), r.bottom = std::min(r.bottom, float(height));
        if (r.right > r.left && r.bottom > r.top)
            out.push_back(r);
    }
    return out;
}

// An opaque upright picture that covers the whole area hides everything drawn before it there
// (it replaces the pixels whatever they were): the last such item is where drawing starts.
// Only where the backend covers pixels by their centres, so that "covers" is certain.
std::optional<size_t> SceneRenderer::first_item_seen(const Clip& area, size_t end) const {
    if (!renderer_.covers_pixel_centres())
        return std::nullopt;
    // Counts down from the topmost item below `end`; the test comes before the decrement, so the
    // unsigned index stops at 0 without wrapping and an empty list is skipped.
    for (size_t i = std::min(end, items_.size()); i-- > 0;) {
        const Item& item = items_[i];
        const Vertex* c = item.corners;
        // The corners run top-left, top-right, bottom-right, bottom-left, so these four equalities
        // hold just for a rectangle with upright sides. A turned one could leave corners of its
        // box uncovered.
        if (item.blend != BlendMode::opaque || c[0].y != c[1].y || c[2].y != c[3].y ||
            c[0].x != c[3].x || c[1].x != c[2].x)
            continue;
        // The exact box and not bounds(): the spare pixel there would claim pixels the picture
        // does not cover. The item's clip is taken into account as well.
        const Clip b = corner_box(item);
        if (b.left <= area.left && b.top <= area.top && b.right >= area.right &&
            b.bottom >= area.bottom)
            return i;
    }
    return std::nullopt;
}

void SceneRenderer::draw_region(const Clip& region) {
    const auto from = first_item_seen(region);
    // With no covering picture the old pixels have to go first, or translucent items would be
    // blended over last frame's. clear() cannot do it, since it ignores the scissor.
    if (!from) {
        const Rgba black{0, 0, 0, 255};
        const Vertex corners[4] = {{region.left, region.top, black, 0, 0},
                                   {region.right, region.top, black, 0, 0},
                                   {region.right, region.bottom, black, 0, 0},
                                   {region.left, region.bottom, black, 0, 0}};
        // Goes straight to submit and not through emit, so the black quad does not enter items_
        // and the next frame's comparison. It waits in the batch and is sent ahead of the items
        // that follow.
        submit(no_texture, BlendMode::opaque, corners, std::nullopt);
    }
    draw_items(region, from.value_or(0));
}

// Draws the items from `from` up to but not including `to`, and with a region only those that
// reach it. The region is a filter here; the cut at its border is left to the scissor the caller
// has set.
void SceneRenderer::draw_items(const std::optional<Clip>& region, size_t from, size_t to) {
    const bool reorder = renderer_.covers_pixel_centres();
    order_quads_.clear();
    order_items_.clear();
    for (size_t i = from; i < std::min(to, items_.size()); ++i) {
        const Item& item = items_[i];
        if (region) {
            if (!RegionSet::overlap(box_of(item), box_of(*region)))
                continue;
        }
        // Without certain pixel coverage, neighbouring quads might share pixels, so the items go
        // out strictly in list order.
        if (!reorder) {
            submit(item.texture, item.blend, item.corners, item.clip);
            continue;
        }
        // What the item may touch: its corners' box, inside its clip and the region.
        Clip c = corner_box(item);
        if (region) {
            c.left = std::max(c.left, region->left), c.right = std::min(c.right, region->right);
            c.top = std::max(c.top, region->top), c.bottom = std::min(c.bottom, region->bottom);
        }
        // Items with equal keys can share a draw call. The three blend modes (0 to 2) fit in the
        // two low bits: texture 5 with additive gives 5 * 4 + 1 = 21.
        const uint64_t key = (uint64_t(item.texture) << 2) | uint64_t(item.blend);
        order_quads_.push_back({key, pixel_centres_within(c.left, c.top, c.right, c.bottom)});
        // The batch order speaks of positions in order_quads_, which differ from those in items_
        // as soon as an item is skipped; this list leads back.
        order_items_.push_back(i);
    }
    if (reorder)
        for (const int k : batch_order_.order(order_quads_)) {
            const Item& item = items_[order_items_[size_t(k)]];
            submit(item.texture, item.blend, item.corners, item.clip);
        }
    // Nothing may stay in the batch, because the caller can change the scissor or the target next
    // and the leftover quads would be drawn under the new one.
    flush();
}

void SceneRenderer::draw_scene(const Node& scene) {
    // A scene starts without a clip, whatever was drawn before it.
    clip_.reset();
    visit(scene, projection_, 255);
}

void SceneRenderer::visit(const Node& node, const Affine& parent, int parent_opacity) {
    if (!node.visible())
        return;
    // Integer division rounds down: 128 under 128 gives 64, and 15 under 16 gives 0, which leaves
    // out the node and everything below it.
    const int opacity = parent_opacity * node.opacity() / 255;
    // Opacity cascades as a product: nothing below a fully transparent node can show.
    if (opacity == 0)
        return;
    ++stats_.nodes;
    // The node's own transform is applied first and the parents' after it, so `full` leads from
    // the node's space straight to target pixels.
    const Affine full = parent * node.node_to_parent();
    // Put back at the end, so that a scroll view's window cuts its descendants but not the
    // siblings that come after it.
    const std::optional<Clip> saved_clip = clip_;
    if (node.kind() == NodeKind::scroll_view) {
        // The scrolled content shows only through the view's window (its content rectangle).
        clip_ = within_clip(box_under(full, node.content_size()));
    }
    // A running grid node shows its children through its waves effect.
    if (node.kind() != NodeKind::grid ||
        !draw_grid(static_cast<const GridNode&>(node), full, opacity)) {
        // Children with a negative z order are painted behind the node, the others in front. The
        // first loop stops at the first child that is not negative, so the list must hold the
        // negative ones first.
        const auto& children = node.children();
        size_t i = 0;
        for (; i < children.size() && children[i]->z_order() < 0; ++i)
            visit(*children[i], full, opacity);
        draw_self(node, full, opacity);
        for (; i < children.size(); ++i)
            visit(*children[i], full, opacity);
    }
    clip_ = saved_clip;
    // The backdrop ends with the last item that a node marked as backdrop drew.
    if (node.backdrop() && !in_grid_ && !dry_)
        backdrop_end_ = items_.size();
}

void SceneRenderer::draw_self(const Node& node, const Affine& full, int opacity) {
    switch (node.kind()) {
        case NodeKind::sprite:
            draw_picture(static_cast<const Sprite&>(node).texture(), node, full, opacity, 0, 1);
            break;
        case NodeKind::progress_bar: {
            const auto& bar = static_cast<const ProgressBar&>(node);
            // At 25 percent a bar growing from the left shows 0 to 0.25 of its picture, the other
            // kind 0.75 to 1. At 0 percent both ends meet and draw_picture draws nothing.
            const float p = bar.percent() / 100;
            if (bar.direction() == BarDirection::from_left)
                draw_picture(bar.texture(), node, full, opacity, 0, p);
            else
                draw_picture(bar.texture(), node, full, opacity, 1 - p, 1);
            break;
        }
        case NodeKind::button:
            draw_picture(static_cast<const Button&>(node).current_texture(), node, full, opacity, 0,
                         1);
            break;
        case NodeKind::label:
            draw_label(static_cast<const Label&>(node), full, opacity);
            break;
        case NodeKind::particles:
            draw_particles(static_cast<const ParticleSystem&>(node), full, opacity);
            break;
        // Kinds that draw nothing of their own are listed rather than left to a default, so a
        // compiler can warn when a new kind is not handled.
        case NodeKind::node:
        case NodeKind::scene:
        case NodeKind::armature:     // its bones are sprite children
        case NodeKind::scroll_view:  // only a window onto its children
        case NodeKind::grid:
            break;
    }
}

void SceneRenderer::draw_picture(std::string_view image, const Node& node, const Affine& full,
                                 int opacity, float fraction_from, float fraction_to) {
    const Size s = node.content_size();
    if (image.empty() || s.width <= 0 || s.height <= 0 || fraction_to <= fraction_from)
        return;
    // A frame waits only for what it shows: a picture wholly outside the screen, or outside
    // the scroll view it sits in (the level select's other pages), is not asked for.
    if (dry_ && !shows(full, s))
        return;
    const TextureInfo* texture = textures_.get(image);
    // With no texture to draw, the picture is left out of this frame's list and the rest of the
    // scene goes on.
    if (!texture)
        return;
    const Color3 c = node.color();
    // A cut bar keeps its picture unstretched: the cut is made in texture coordinates too.
    // Fully transparent margins are left out; they would change no pixel.
    const float u0 = std::max(fraction_from, texture->u0), u1 = std::min(fraction_to, texture->u1);
    const float v0 = texture->v0, v1 = texture->v1;
    if (u1 <= u0 || v1 <= v0)
        return;
    // Texture rows run down and node space runs up, hence 1 - v1 for the lower edge: a height of
    // 50 with v from 0.2 to 0.8 covers y from 10 to 40.
    const Rect local{{s.width * u0, s.height * (1 - v1)},
                     {s.width * (u1 - u0), s.height * (v1 - v0)}};
    // A faded picture, or one with any transparent pixel, has to let what is below show through
    // and must not replace it.
    const BlendMode blend =
        texture->opaque && opacity == 255 ? BlendMode::opaque : BlendMode::alpha;
    const auto density = float(texture->density);
    // Besides an unscaled transform the node must have the picture's own size: at density 2 a
    // texture 100 wide needs a node 50 wide. changed_regions may cut such a picture anywhere
    // without widening the region.
    const bool exact = texel_for_pixel(full, texture->density) &&
                       s.width * density == float(texture->width) &&
                       s.height * density == float(texture->height);
    quad(texture->id, blend, full, local, u0, v0, u1, v1, {c.r, c.g, c.b, uint8_t(opacity)}, exact);
}

void SceneRenderer::draw_label(const Label& label, const Affine& full, int opacity) {
    const BitmapFont* font = label.font();
    if (!font || label.string().empty())
        return;
    const Color3 c = label.color();
    const Rgba color{c.r, c.g, c.b, uint8_t(opacity)};
    const float box_width = label.content_size().width;
    const std::string_view text = label.string();
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));

    auto place = [&](std::string_view line, float dx, float dy) {
        for (const TextLayoutGlyph& placed : layout_text(*font, line, nullptr, nullptr)) {
            const Glyph& g = *placed.glyph;
            // Glyphs without an area, and those naming a page the font does not have, are passed
            // over; the rest of the line keeps its place.
            if (g.width <= 0 || g.height <= 0 || g.page < 0 || size_t(g.page) >= font->pages.size())
                continue;
            const TextureInfo* page = textures_.get(font->pages[size_t(g.page)]);
            if (!page)
                continue;
            // The font's metrics are the 1x page's; a page of another density is that page
            // with every glyph at the same place times its density.
            const float pw = float(page->width) / float(page->density),
                        ph = float(page->height) / float(page->density);
            const Rect glyph_rect{{placed.x + dx, placed.y + dy},
                                  {float(g.width), float(g.height)}};
            quad(page->id, BlendMode::alpha, full, glyph_rect, float(g.x) / pw, float(g.y) / ph,
                 float(g.x + g.width) / pw, float(g.y + g.height) / ph, color,
                 texel_for_pixel(full, page->density));
        }
    };
    // Here no line needs an offset of its own, so the whole text is laid out in one go, line
    // breaks included.
    if (lines == 1 || label.align() == TextAlign::left) {
        place(text, 0, 0);
        return;
    }
    // Centred and right-aligned text places each line within the widest one.
    size_t start = 0;
    for (int line_index = 0; line_index < lines; ++line_index) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        float width = 0;
        // This first layout only measures the line; place() lays it out again to draw it.
        layout_text(*font, line, &width, nullptr);
        const float spare = box_width - width;
        const float dx = label.align() == TextAlign::center ? spare / 2 : spare;
        // Node space runs y up, so the first of three lines is raised by two line heights and the
        // last by none.
        place(line, dx, float((lines - 1 - line_index) * font->line_height));
        // Steps over the line break. After the last line this lies past the end of the text, but
        // the loop ends before substr could be called with it.
        start = end + 1;
    }
}

void SceneRenderer::draw_particles(const ParticleSystem& system, const Affine& full, int opacity) {
    for (const ParticleLayer& layer : system.layers())
        draw_particle_layer(system, layer, full, opacity);
}

void SceneRenderer::draw_particle_layer(const ParticleSystem& system, const ParticleLayer& layer,
                                        const Affine& full, int opacity) {
    const ParticleDefinition* def = layer.def;
    if (layer.particles.empty() || def->texture.empty())
        return;
    const TextureInfo* texture = textures_.get(def->texture);
    if (!texture)
        return;
    const BlendMode blend = def->additive ? BlendMode::additive : BlendMode::alpha;
    const Color3 tint = system.color();
    constexpr float to_radians = std::numbers::pi_v<float> / 180;
    // How many target pixels one unit of the system's space covers (the larger axis).
    const float pixel_scale = std::max(std::hypot(full.a, full.b), std::hypot(full.c, full.d));
    for (const Particle& p : layer.particles) {
        // A particle with no lifetime counts as being at its end, which also avoids dividing by
        // zero.
        const float t = p.life > 0 ? clamp01(p.age / p.life) : 1;
        const float size = p.size + (p.end_size - p.size) * t;
        const ParticleColor& a = def->start_color;
        const ParticleColor& b = def->end_color;
        const float alpha = clamp01(a.a + (b.a - a.a) * t) * float(opacity);
        // An alpha below 0.5 would round to 0, so the quad would change nothing.
        if (size <= 0 || alpha < 0.5f)
            continue;
        auto channel = [&](float from, float to, uint8_t tint_channel) {
            // Definition colours run from 0 to 1 and the tint from 0 to 255; the clamp keeps
            // values outside that range from wrapping in the cast.
            return uint8_t(std::lround(clamp01(from + (to - from) * t) * float(tint_channel)));
        };
        const Rgba color{channel(a.r, b.r, tint.r), channel(a.g, b.g, tint.g),
                         channel(a.b, b.b, tint.b), uint8_t(std::lround(alpha))};
        // Spin is clockwise, as node rotation is.
        float cs = 1, sn = 0;
        const float h = size / 2;
        // Below this size on the target the particle ignores its spin and keeps cs = 1, sn = 0.
        if (size * pixel_scale >= upright_below_) {
            const float spin = (p.spin + (p.end_spin - p.spin) * t) * to_radians;
            cs = std::cos(spin), sn = std::sin(spin);
        }
        auto corner = [&](float x, float y, float u, float v) {
            // In a space with y up this turns clockwise: at 90 degrees (cs = 0, sn = 1) the
            // top-left corner (-h, h) goes to (h, h), the top-right.
            const Vec2 local{p.position.x + x * cs + y * sn, p.position.y - x * sn + y * cs};
            const Vec2 out = full.apply(local);
            return Vertex{out.x, out.y, color, u, v};
        };
        const Vertex corners[4] = {corner(-h, h, 0, 0), corner(h, h, 1, 0), corner(h, -h, 1, 1),
                                   corner(-h, -h, 0, 1)};
        emit(texture->id, blend, corners);
    }
}

void SceneRenderer::draw_tiles(TextureId texture, float progress) {
    clip_.reset();
    int w = 0, h = 0;
    renderer_.target_size(&w, &h);
    // Kept as fractions, so the tiles fill the target even when its size does not divide evenly.
    const float tw = float(w) / tile_columns, th = float(h) / tile_rows;
    for (int row = 0; row < tile_rows; ++row)
        for (int col = 0; col < tile_columns; ++col) {
            // The half moves the point from the tile's lower-left corner to its centre, as
            // tile_opacity expects.
            const float o = tile_opacity((float(col) + 0.5f) / tile_columns,
                                         (float(row) + 0.5f) / tile_rows, progress);
            const auto alpha = uint8_t(std::lround(o * 255));
            if (alpha == 0)
                continue;
            // Row 0 is the bottom row; the target's pixel rows run top to bottom.
            const float x0 = float(col) * tw, x1 = x0 + tw;
            const float y1 = float(h) - float(row) * th, y0 = y1 - th;
            const Rgba c{255, 255, 255, alpha};
            // The texture coordinates are the tile's own place on the target, so each tile shows
            // the part of the leaving scene that was there; only its alpha changes.
            const Vertex corners[4] = {{x0, y0, c, x0 / float(w), y0 / float(h)},
                                       {x1, y0, c, x1 / float(w), y0 / float(h)},
                                       {x1, y1, c, x1 / float(w), y1 / float(h)},
                                       {x0, y1, c, x0 / float(w), y1 / float(h)}};
            emit(texture, BlendMode::alpha, corners);
        }
}

void SceneRenderer::fill_black(float alpha) {
    const auto a = uint8_t(std::lround(clamp01(alpha) * 255));
    if (a == 0)
        return;
    // The black has to reach the whole target, so no clip may be attached to its item.
    clip_.reset();
    int w = 0, h = 0;
    renderer_.target_size(&w, &h);
    const Rgba c{0, 0, 0, a};
    const Vertex corners[4] = {{0, 0, c, 0, 0},
                               {float(w), 0, c, 0, 0},
                               {float(w), float(h), c, 0, 0},
                               {0, float(h), c, 0, 0}};
    // Marked exact: without a texture there is nothing to sample, so a region may cut it without
    // having to take in all of it.
    emit(no_texture, BlendMode::alpha, corners, true);
}

void SceneRenderer::draw_overlay() {
    clip_.reset();
    for (const OverlayQuad& q : overlay_) {
        Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            // Overlay corners are given in design space and need only the projection. The quads
            // become ordinary items, so a change in the overlay is found and redrawn like any
            // other.
            const Vec2 p = projection_.apply(q.corners[i]);
            corners[i] = {p.x, p.y, q.color, 0, 0};
        }
        emit(no_texture, BlendMode::alpha, corners, true);
    }
}

void SceneRenderer::quad(TextureId texture, BlendMode blend, const Affine& full, Rect local,
                         float u0, float v0, float u1, float v1, Rgba color, bool exact) {
    const float x0 = local.origin.x, y0 = local.origin.y;
    const float x1 = x0 + local.size.width, y1 = y0 + local.size.height;
    auto corner = [&](float x, float y, float u, float v) {
        const Vec2 p = full.apply({x, y});
        return Vertex{p.x, p.y, color, u, v};
    };
    // y1 is the upper edge in node space and therefore gets v0, the picture's upper row. The order
    // from top-left round to bottom-left is the one the backend expects of rectangles.
    const Vertex corners[4] = {corner(x0, y1, u0, v0), corner(x1, y1, u1, v0),
                               corner(x1, y0, u1, v1), corner(x0, y0, u0, v1)};
    emit(texture, blend, corners, exact);
}

void SceneRenderer::emit(TextureId texture, BlendMode blend, const Vertex (&corners)[4],
                         bool exact) {
    // Only records the quad. The clip is copied into the item, so visit can change clip_
    // afterwards without affecting it.
    Item item{texture, blend, {corners[0], corners[1], corners[2], corners[3]}, clip_, exact};
    items_.push_back(item);
}

void SceneRenderer::submit(TextureId texture, BlendMode blend, const Vertex (&corners)[4],
                           const std::optional<Clip>& clip) {
    // A quad cut by four edges has at most eight corners, so twelve leave room.
    Vertex poly[12];
    int n = 4;
    std::copy(corners, corners + 4, poly);
    if (clip) {
        float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
        for (const Vertex& v : corners) {
            left = std::min(left, v.x), right = std::max(right, v.x);
            top = std::min(top, v.y), bottom = std::max(bottom, v.y);
        }
        if (right <= clip->left || left >= clip->right || bottom <= clip->top ||
            top >= clip->bottom)
            return;
        // A quad wholly inside its clip skips the cutting and keeps its corners untouched.
        const bool inside = left >= clip->left && right <= clip->right && top >= clip->top &&
                            bottom <= clip->bottom;
        if (!inside) {
            n = clip_polygon(poly, n, clip->left, clip->top, clip->right, clip->bottom);
            // Fewer than three corners enclose no area. This also catches a clip that is inside
            // out, which leaves nothing of any quad.
            if (n < 3)
                return;
            // Start again from the top-left corner: a cut quad is then still one rectangle
            // for backends that draw rectangles faster than triangles.
            int first = 0;
            // For an upright rectangle the smallest x + y is the top-left corner. The rotation
            // keeps the order around the polygon, so the triangles below stay the same shape.
            for (int i = 1; i < n; ++i)
                if (poly[i].x + poly[i].y < poly[first].x + poly[first].y)
                    first = i;
            std::rotate(poly, poly + first, poly + n);
        }
    }
    // A draw call has one texture and one blend mode, so a change of either sends what has
    // gathered, as does a batch that would grow past the limit.
    if (texture != batch_texture_ || blend != batch_blend_ ||
        vertices_.size() + size_t(n) > 60000) {
        flush();
        batch_texture_ = texture;
        batch_blend_ = blend;
    }
    // Taken after a possible flush, which empties the vertices: indices count from the start of
    // the current batch.
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), poly, poly + n);
    // A fan around the first corner, right because the polygon is convex. Four corners give 0 1 2
    // and 0 2 3, and a fifth adds 0 3 4.
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void SceneRenderer::flush() {
    if (indices_.empty())
        return;
    // The backend gets views of both vectors, which are emptied right after, so it must be done
    // with them when the call returns.
    renderer_.draw_triangles(batch_texture_, batch_blend_, vertices_, indices_);
    ++stats_.draw_calls;
    stats_.triangles += int(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
