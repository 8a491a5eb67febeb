// Robust picture comparisons for screen tests: colour histograms and main colours instead
// of pixel-exact goldens, so window size, scaling and small timing shifts do not matter.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace testing_support {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

std::optional<Picture> read_png(const std::filesystem::path& file);
// The part of `picture` at (x, y), `width` x `height` pixels (cut to the picture).
Picture cropped(const Picture& picture, int x, int y, int width, int height);

// Share of the pixels in each colour bin (3 bits a channel); the shares add up to 1.
using Histogram = std::array<float, 512>;
Histogram histogram(const Picture& picture);
// 1 for the same colour mix, 0 for nothing in common.
float overlap(const Histogram& a, const Histogram& b);
// The fewest bins, most common first, that together hold `share` of the pixels.
std::vector<int> main_colours(const Histogram& h, float share);
// Standard deviation of the brightness, 0..255: near 0 for a blank screen.
float brightness_spread(const Picture& picture);

}  // namespace testing_support
