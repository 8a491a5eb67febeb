// A drawing order that puts the quads of one texture next to each other, so that they reach
// the backend as one batch, without changing a pixel: a quad is drawn ahead of others only
// when it shares no pixel with any of them. A board's cells alternate their pictures (light
// and dark tiles, five colours of pieces); drawn in the scene's order, each would be a draw
// call of its own, and a software rasteriser pays for every one (it wakes all its threads).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class BatchOrder {
  public:
    // The pixels a quad may touch, right and bottom exclusive (empty when none).
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct Quad {
        uint64_t key;  // what puts quads into one batch (texture and blending)
        Box box;
    };
    // The indices of `quads`, given in the order they are to be seen, in an order that draws
    // the same pixels with fewer changes of key. Valid until the next call.
    const std::vector<int>& order(std::span<const Quad> quads);

  private:
    struct Batch {
        uint64_t key;
        Box box;  // holds every member's
        int first, last;
    };
    bool batch_touches(const Batch& batch, const Box& box, std::span<const Quad> quads) const;

    std::vector<Batch> batches_;
    std::vector<int> next_;  // a quad's next member of its batch, or -1
    std::vector<int> order_;
};

// The box of the pixels whose centres lie inside [left, right] x [top, bottom] (target
// pixels, fractions allowed), with a margin for the rasteriser's snapping of corners.
BatchOrder::Box pixel_centres_within(float left, float top, float right, float bottom);

}  // namespace engine
