/*
 * Hands out targets by order of request: the n-th take of a round gets the n-th slot, and ending
 * the round switches every slot to its other side.
 */
#include "engine/render/grid_targets.h"

#include <algorithm>

namespace engine {

GridTargets::~GridTargets() {
    for (const auto& pair : slots_)
        for (const Target& t : pair)
            if (t.id != no_texture)
                renderer_.destroy_texture(t.id);
}

GridTargets::Target GridTargets::take(int width, int height) {
    if (used_ == slots_.size())
        slots_.emplace_back();
    Target& t = slots_[used_++][side_];
    if (t.id != no_texture && t.width >= width && t.height >= height)
        return t;
    // Grown, never shrunk: a grid whose children move a little keeps its target.
    const int w = std::max(width, t.width), h = std::max(height, t.height);
    if (t.id != no_texture)
        renderer_.destroy_texture(t.id);
    // If this yields no_texture, the next take of this slot and side tries again.
    t = {renderer_.create_target(w, h), w, h};
    return t;
}

void GridTargets::next_round() {
    used_ = 0;
    side_ = 1 - side_;
}

}  // namespace engine
