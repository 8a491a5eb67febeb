// The backdrop layer. Whatever a scene draws before and with its nodes marked as backdrop (a
// level's background and the board's tiles under the pieces) is drawn once into a layer of the
// screen's size; a region drawn again over the last frame starts from the layer's copy, one
// opaque pass, and draws only the items above the backdrop. A region may do so only where
// every backdrop item that touches it is the same as when the layer was drawn: items paired
// in order as between two frames (item_pairing.h), so its pixels are the layer's exactly.
// Where the backdrop changed (the rocking badges), regions are drawn as ever. The layer is
// drawn again once a change has held still for a while, never for what keeps moving.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/item_pairing.h"
#include "engine/render/scene_renderer.h"

namespace engine {

namespace {

// Frames a backdrop item must stay the same (or a place stay unchanged where one went) before
// the layer is drawn again for it; also the fewest frames between two drawings of the layer,
// each of which costs about two frames' pixels.
constexpr int settle_frames = 30;

}  // namespace

void SceneRenderer::free_layer() {
    if (layer_.target != no_texture)
        renderer_.destroy_texture(layer_.target);
    layer_.target = no_texture;
    layer_.items.clear();
    layer_.keys.clear();
    layer_.stale.clear();
}

void SceneRenderer::update_layer(int width, int height, bool partial) {
    if (!renderer_.keeps_layers())
        return;
    ++frame_;
    ages_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const int before = paired_before_[i];
        ages_[i] = before >= 0 ? std::min(previous_ages_[size_t(before)] + 1, settle_frames) : 0;
    }
    if (backdrop_end_ == 0) {
        // No screen that uses it: its memory is let go.
        free_layer();
        layer_.moved.clear();
        return;
    }
    // Of no use at another size, nor at another density, whose pictures replace the old ones
    // (their ids free for others) over the next frames.
    if (layer_.target != no_texture && (layer_.width != width || layer_.height != height ||
                                        layer_.density != engine_.content_density()))
        free_layer();

    // Where the backdrop changed since the last frame: a place where an item went is quiet
    // once no such change touched it for settle_frames frames.
    std::erase_if(layer_.moved, [&](const auto& m) { return frame_ - m.second >= settle_frames; });
    RegionSet& moved = layer_.moved_now;
    moved.clear();
    std::vector<char> kept(previous_backdrop_end_, 0);
    for (size_t i = 0; i < backdrop_end_; ++i) {
        const int before = paired_before_[i];
        if (before < 0)
            moved.add(box_of(items_[i]));
        else if (size_t(before) < kept.size())
            kept[size_t(before)] = 1;
    }
    for (size_t j = 0; j < kept.size(); ++j)
        if (!kept[j])
            moved.add(box_of(previous_[j]));
    moved.limit();  // few boxes a frame, each holding what it took in
    for (const RegionSet::Box& box : moved.boxes())
        layer_.moved.emplace_back(box, frame_);
    const auto quiet = [&](const RegionSet::Box& box) {
        return std::none_of(layer_.moved.begin(), layer_.moved.end(),
                            [&](const auto& m) { return RegionSet::overlap(m.first, box); });
    };

    // Where the backdrop differs from what the layer holds; whether any such difference has
    // settled: an item there the same for settle_frames frames, or a place where one went
    // quiet.
    layer_.stale.clear();
    bool settled = false;
    pair_in_order(
        backdrop_end_, layer_.items.size(),
        [&](size_t i, size_t j) {
            return same_item(items_[i], keys_[i], layer_.items[j], layer_.keys[j]);
        },
        [](size_t, size_t) {},
        [&](size_t i) {
            layer_.stale.add(box_of(items_[i]));
            settled = settled || ages_[i] >= settle_frames;
        },
        [&](size_t j) {
            const RegionSet::Box box = box_of(layer_.items[j]);
            layer_.stale.add(box);
            settled = settled || quiet(box);
        });
    layer_.stale.limit();
    if (partial && settled && frame_ - layer_.drawn_at >= settle_frames)
        draw_layer(width, height);
}

void SceneRenderer::draw_layer(int width, int height) {
    if (layer_.target == no_texture) {
        layer_.target = renderer_.create_layer(width, height);
        if (layer_.target == no_texture)
            return;
        layer_.width = width, layer_.height = height;
    }
    renderer_.set_target(layer_.target);
    renderer_.set_scissor(nullptr);
    begin_target();
    const auto from = first_item_seen({0, 0, float(width), float(height)}, backdrop_end_);
    if (!from)
        renderer_.clear({0, 0, 0, 255});
    draw_items(std::nullopt, from.value_or(0), backdrop_end_);
    renderer_.set_target(screen_target);
    begin_target();
    layer_.items.assign(items_.begin(), items_.begin() + std::ptrdiff_t(backdrop_end_));
    layer_.keys.assign(keys_.begin(), keys_.begin() + std::ptrdiff_t(backdrop_end_));
    layer_.stale.clear();
    layer_.drawn_at = frame_;
    layer_.density = engine_.content_density();
    stats_.layer_drawn = true;
}

bool SceneRenderer::draw_region_over_layer(const Clip& region) {
    if (layer_.target == no_texture)
        return false;
    const RegionSet::Box box = box_of(region);
    for (const RegionSet::Box& stale : layer_.stale.boxes())
        if (RegionSet::overlap(stale, box))
            return false;
    // An opaque item above the backdrop that hides all of the region: drawn from it, as ever.
    if (const auto from = first_item_seen(region); from && *from >= backdrop_end_)
        return false;
    flush();
    const PixelRect rect{int(region.left), int(region.top), int(region.right - region.left),
                         int(region.bottom - region.top)};
    if (!renderer_.copy_layer(layer_.target, rect))
        return false;
    ++stats_.draw_calls;
    ++stats_.layer_regions;
    ++layer_regions_drawn_;
    draw_items(region, backdrop_end_);
    return true;
}

}  // namespace engine
