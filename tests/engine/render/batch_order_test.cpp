#include "engine/render/batch_order.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

using engine::BatchOrder;

// What each pixel of a small target is given, in order, when the quads are drawn in
// `order`: a quad covers the pixels whose centres lie inside it, as a GPU's does.
std::vector<std::vector<int>> writes(const std::vector<std::array<float, 4>>& quads,
                                     const std::vector<int>& order, int size) {
    std::vector<std::vector<int>> px(size_t(size * size));
    for (const int q : order) {
        const auto& [l, t, r, b] = quads[size_t(q)];
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (x + 0.5f >= l && x + 0.5f < r && y + 0.5f >= t && y + 0.5f < b)
                    px[size_t(y * size + x)].push_back(q);
    }
    return px;
}

TEST(BatchOrder, EveryPixelIsGivenTheSameQuadsInTheSameOrder) {
    // Random quads at fractional places, a few keys: moved for batching, never past a quad
    // they share a pixel with. Also with so many quads that the search back is cut short.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-2, 40), size(0, 9);
    std::uniform_int_distribution<int> key(0, 3);
    for (const int count : {12, 60, 400}) {
        SCOPED_TRACE(count);
        std::vector<std::array<float, 4>> quads;
        std::vector<BatchOrder::Quad> in;
        for (int i = 0; i < count; ++i) {
            const float l = place(random), t = place(random);
            const float r = l + size(random), b = t + size(random);
            quads.push_back({l, t, r, b});
            in.push_back({uint64_t(key(random)), engine::pixel_centres_within(l, t, r, b)});
        }
        BatchOrder batching;
        const std::vector<int> order = batching.order(in);
        std::vector<int> scene(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            scene[size_t(i)] = i;
        ASSERT_EQ(order.size(), size_t(count));
        EXPECT_EQ(writes(quads, order, 40), writes(quads, scene, 40));
        int changes = 0, scene_changes = 0;
        for (size_t i = 1; i < order.size(); ++i) {
            changes += in[size_t(order[i])].key != in[size_t(order[i - 1])].key;
            scene_changes += in[i].key != in[i - 1].key;
        }
        EXPECT_LT(changes, scene_changes) << "fewer batches than in the scene's order";
    }
}

TEST(BatchOrder, CellsOfABoardGoInOneBatchForEachPicture) {
    // A 9 x 9 board of 30-pixel cells 2 pixels apart, at a fractional offset: a tile each,
    // light and dark in turn, and a piece of one of five colours over it.
    std::vector<BatchOrder::Quad> in;
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            const float l = 10.3f + float(col) * 32, t = 200.7f + float(row) * 32;
            const auto box = engine::pixel_centres_within(l, t, l + 30, t + 30);
            in.push_back({uint64_t((row + col) % 2), box});
            in.push_back({uint64_t(2 + (row * 9 + col) % 5), box});
        }
    BatchOrder batching;
    const std::vector<int> order = batching.order(in);
    int batches = 1;
    for (size_t i = 1; i < order.size(); ++i)
        batches += in[size_t(order[i])].key != in[size_t(order[i - 1])].key;
    // Two tiles and five pieces; the first colour's batch comes before the dark tiles, so a
    // piece of that colour on a dark tile starts it once more.
    EXPECT_EQ(batches, 8) << "in the scene's order: 162";
    // A piece still comes after its own tile.
    std::vector<size_t> at(in.size());
    for (size_t i = 0; i < order.size(); ++i)
        at[size_t(order[i])] = i;
    for (size_t cell = 0; cell < 81; ++cell)
        EXPECT_LT(at[cell * 2], at[cell * 2 + 1]);
}

TEST(BatchOrder, PixelCentresWithinAQuad) {
    const struct {
        float l, t, r, b;
        BatchOrder::Box box;
    } cases[] = {
        {0, 0, 4, 2, {0, 0, 4, 2}},                    // whole pixels
        {0.6f, 0.4f, 2.4f, 1.6f, {1, 0, 2, 2}},        // centres 1.5 and 0.5, 1.5 inside
        {10.3f, 3.0f, 10.4f, 3.2f, {10, 3, 10, 3}},    // no centre inside
        {-3.0f, -1.0f, 1.49f, 0.52f, {-3, -1, 2, 1}},  // 1.5 is near enough to 1.49
    };
    for (const auto& c : cases) {
        const auto box = engine::pixel_centres_within(c.l, c.t, c.r, c.b);
        EXPECT_EQ(box.left, c.box.left) << c.l;
        EXPECT_EQ(box.top, c.box.top) << c.t;
        EXPECT_EQ(box.right, c.box.right) << c.r;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.b;
    }
}

}  // namespace
