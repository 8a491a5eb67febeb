#include "engine/render/region_set.h"

#include <algorithm>

namespace engine {

namespace {

using Box = RegionSet::Box;

float area(const Box& b) {
    return (b.right - b.left) * (b.bottom - b.top);
}

Box common(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Two overlapping boxes become one when it adds no more than this share of itself, or a
// small square's worth: a cut makes up to four regions, each a scissor and a walk of its own.
constexpr float joined_waste_share = 0.25f;
constexpr float joined_waste_pixels = 48 * 48;

}  // namespace

bool RegionSet::overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool RegionSet::holds(const Box& outer, const Box& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

RegionSet::Box RegionSet::joined(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void RegionSet::add(const Box& box) {
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    pending_.assign(1, box);
    while (!pending_.empty()) {
        const Box b = pending_.back();
        pending_.pop_back();
        const auto other =
            std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& r) { return overlap(r, b); });
        if (other == boxes_.end()) {
            boxes_.push_back(b);
            continue;
        }
        const Box r = *other;
        if (holds(r, b))
            continue;
        const Box u = joined(r, b);
        const float waste = area(u) - area(r) - area(b) + area(common(r, b));
        if (waste <= std::max(joined_waste_pixels, joined_waste_share * area(u))) {
            boxes_.erase(other);
            pending_.push_back(u);  // grown: it may overlap others now
            continue;
        }
        // The parts of b outside r: above, below, then left and right of it.
        const Box c = common(r, b);
        if (b.top < c.top)
            pending_.push_back({b.left, b.top, b.right, c.top});
        if (b.bottom > c.bottom)
            pending_.push_back({b.left, c.bottom, b.right, b.bottom});
        if (b.left < c.left)
            pending_.push_back({b.left, c.top, c.left, c.bottom});
        if (b.right > c.right)
            pending_.push_back({c.right, c.top, b.right, c.bottom});
    }
    // Many small cuts (a burst of particles) are joined again before they pile up.
    if (boxes_.size() > 4 * most_)
        limit();
}

void RegionSet::absorb(Box box) {
    for (auto it = boxes_.begin(); it != boxes_.end();)
        if (overlap(*it, box)) {
            box = joined(box, *it);
            boxes_.erase(it);
            it = boxes_.begin();  // the grown box may reach regions already passed
        } else {
            ++it;
        }
    boxes_.push_back(box);
}

void RegionSet::join_overlapping() {
    std::vector<Box> all;
    all.swap(boxes_);
    for (const Box& b : all)
        absorb(b);
}

void RegionSet::limit() {
    while (boxes_.size() > std::max<size_t>(most_, 1)) {
        size_t bi = 0, bj = 1;
        float best = -1;
        for (size_t i = 0; i < boxes_.size(); ++i)
            for (size_t j = i + 1; j < boxes_.size(); ++j) {
                const float added =
                    area(joined(boxes_[i], boxes_[j])) - area(boxes_[i]) - area(boxes_[j]);
                if (best < 0 || added < best)
                    best = added, bi = i, bj = j;
            }
        const Box u = joined(boxes_[bi], boxes_[bj]);
        boxes_.erase(boxes_.begin() + long(bj));
        boxes_.erase(boxes_.begin() + long(bi));
        absorb(u);
    }
}

}  // namespace engine
