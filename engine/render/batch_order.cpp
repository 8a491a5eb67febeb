#include "engine/render/batch_order.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How far back a quad looks for a batch of its own key: enough for a board's rows, and a
// bound on the time a frame of thousands of particles could take.
constexpr size_t most_batches_passed = 64;

bool touch(const BatchOrder::Box& a, const BatchOrder::Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool empty(const BatchOrder::Box& b) {
    return b.right <= b.left || b.bottom <= b.top;
}

}  // namespace

BatchOrder::Box pixel_centres_within(float left, float top, float right, float bottom) {
    // A GPU snaps corners to a sixteenth of a pixel or finer: a centre that near an edge
    // counts as inside.
    constexpr float snap = 1.0f / 16;
    return {int(std::ceil(left - 0.5f - snap)), int(std::ceil(top - 0.5f - snap)),
            int(std::floor(right - 0.5f + snap)) + 1, int(std::floor(bottom - 0.5f + snap)) + 1};
}

bool BatchOrder::batch_touches(const Batch& batch, const Box& box,
                               std::span<const Quad> quads) const {
    if (!touch(batch.box, box))
        return false;
    for (int q = batch.first; q >= 0; q = next_[size_t(q)])
        if (touch(quads[size_t(q)].box, box))
            return true;
    return false;
}

const std::vector<int>& BatchOrder::order(std::span<const Quad> quads) {
    batches_.clear();
    next_.assign(quads.size(), -1);
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad& quad = quads[i];
        // Back through the batches so far: the quad joins the latest of its key that it can
        // reach without passing a batch it shares a pixel with.
        Batch* joined = nullptr;
        const size_t oldest =
            batches_.size() > most_batches_passed ? batches_.size() - most_batches_passed : 0;
        for (size_t b = batches_.size(); b-- > oldest;) {
            if (batches_[b].key == quad.key) {
                joined = &batches_[b];
                break;
            }
            if (!empty(quad.box) && batch_touches(batches_[b], quad.box, quads))
                break;
        }
        if (!joined) {
            batches_.push_back({quad.key, quad.box, int(i), int(i)});
            continue;
        }
        next_[size_t(joined->last)] = int(i);
        joined->last = int(i);
        if (empty(joined->box)) {
            joined->box = quad.box;
        } else if (!empty(quad.box)) {
            joined->box = {std::min(joined->box.left, quad.box.left),
                           std::min(joined->box.top, quad.box.top),
                           std::max(joined->box.right, quad.box.right),
                           std::max(joined->box.bottom, quad.box.bottom)};
        }
    }
    order_.clear();
    for (const Batch& batch : batches_)
        for (int q = batch.first; q >= 0; q = next_[size_t(q)])
            order_.push_back(q);
    return order_;
}

}  // namespace engine
