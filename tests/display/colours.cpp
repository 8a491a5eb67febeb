/*
 * Loads, cuts and measures pictures so that screen tests can compare them loosely. A picture holds
 * four bytes a pixel, row after row; the measures read the first three and leave alpha out. The
 * histogram's bin numbers are what main_colours returns, and overlap compares two histograms bin
 * by bin. A picture without pixels measures as zeros, which avoids dividing by zero.
 */
#include "display/colours.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <sstream>

#include "engine/render/sdl_renderer.h"

namespace testing_support {

std::optional<Picture> read_png(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    engine::SdlImageDecoder decoder;
    const auto image = decoder.decode(bytes.str(), nullptr);
    if (!image)
        return std::nullopt;
    return Picture{image->width, image->height, image->rgba};
}

Histogram histogram(const Picture& p) {
    Histogram h{};
    const size_t pixels = size_t(p.width) * size_t(p.height);
    if (pixels == 0)
        return h;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* c = &p.rgba[i * 4];
        // The top three bits of each channel make a 9-bit number, red highest: (255, 128, 0) gives
        // 7 << 6 | 4 << 3 | 0 = 480.
        h[size_t((c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5))] += 1;
    }
    for (float& v : h)
        v /= float(pixels);
    return h;
}

float overlap(const Histogram& a, const Histogram& b) {
    float sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::min(a[i], b[i]);
    return sum;
}

std::vector<int> main_colours(const Histogram& h, float share) {
    std::vector<int> bins(h.size());
    std::iota(bins.begin(), bins.end(), 0);
    std::sort(bins.begin(), bins.end(), [&](int a, int b) { return h[size_t(a)] > h[size_t(b)]; });
    std::vector<int> out;
    float covered = 0;
    for (int bin : bins) {
        // Shares of 0.5, 0.3 and 0.2 with `share` 0.6 give two bins. An empty bin ends the list
        // even if rounding keeps the sum below `share`.
        if (covered >= share || h[size_t(bin)] <= 0)
            break;
        out.push_back(bin);
        covered += h[size_t(bin)];
    }
    return out;
}

float brightness_spread(const Picture& p) {
    const size_t pixels = size_t(p.width) * size_t(p.height);
    if (pixels == 0)
        return 0;
    double sum = 0, squares = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* c = &p.rgba[i * 4];
        const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        sum += y;
        squares += y * y;
    }
    const double mean = sum / double(pixels);
    // For a flat picture, rounding can leave the variance just below zero, whose root would be
    // NaN.
    return float(std::sqrt(std::max(0.0, squares / double(pixels) - mean * mean)));
}

Picture cropped(const Picture& picture, int x, int y, int width, int height) {
    x = std::clamp(x, 0, picture.width), y = std::clamp(y, 0, picture.height);
    // Needs x and y already clamped: 20 wide at x 90 of a 100 wide picture becomes 10.
    width = std::clamp(width, 0, picture.width - x),
    height = std::clamp(height, 0, picture.height - y);
    Picture out{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (int row = 0; row < height; ++row)
        std::copy_n(&picture.rgba[(size_t(y + row) * size_t(picture.width) + size_t(x)) * 4],
                    size_t(width) * 4, &out.rgba[size_t(row) * size_t(width) * 4]);
    return out;
}

}  // namespace testing_support
