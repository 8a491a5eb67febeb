// The rectangles of a frame to draw again over the last one's pixels: together they hold
// every box given, no two share a pixel (a pixel drawn twice costs twice), and they are few
// (each is a scissor and a walk over the frame's items). Boxes that overlap become their
// common box only where that box is little more than the two; otherwise the newer box is cut
// around the older, so that a falling column and the burst beside it, or two badges at either
// end of a strip, do not make one box of everything between them.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RegionSet {
  public:
    // Right and bottom exclusive, in target pixels.
    struct Box {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // Whether two boxes share a pixel; whether `outer` holds all of `inner`; the box of both.
    static bool overlap(const Box& a, const Box& b);
    static bool holds(const Box& outer, const Box& inner);
    static Box joined(const Box& a, const Box& b);

    explicit RegionSet(size_t most) : most_(most) {}
    void clear() { boxes_.clear(); }
    // Takes in `box` (nothing when it is empty).
    void add(const Box& box);
    // Every region that overlaps another becomes one with it, their common box: for regions
    // grown in place through boxes().
    void join_overlapping();
    // At most the regions given at construction, joining the pairs whose common box adds the
    // least area.
    void limit();
    std::vector<Box>& boxes() { return boxes_; }
    const std::vector<Box>& boxes() const { return boxes_; }

  private:
    // Puts `box` into boxes_ as a region of its own, all of it, taking in every region it
    // overlaps.
    void absorb(Box box);

    size_t most_;
    std::vector<Box> boxes_;
    std::vector<Box> pending_;
};

}  // namespace engine
