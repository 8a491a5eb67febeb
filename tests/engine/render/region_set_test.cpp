#include "engine/render/region_set.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Box = engine::RegionSet::Box;

float area(const Box& b) {
    return (b.right - b.left) * (b.bottom - b.top);
}

float total_area(const std::vector<Box>& boxes) {
    float sum = 0;
    for (const Box& b : boxes)
        sum += area(b);
    return sum;
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every pixel of every box given lies in exactly one region, and there are no more regions
// than allowed.
void expect_held_once(const engine::RegionSet& set, const std::vector<Box>& given, size_t most) {
    const auto& regions = set.boxes();
    EXPECT_LE(regions.size(), most);
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j)
            EXPECT_FALSE(overlap(regions[i], regions[j])) << "regions " << i << " and " << j;
    for (const Box& b : given)
        for (int y = int(b.top); y < int(b.bottom); ++y)
            for (int x = int(b.left); x < int(b.right); ++x) {
                int holders = 0;
                for (const Box& r : regions)
                    holders += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                ASSERT_EQ(holders, 1) << "pixel " << x << ", " << y;
            }
}

TEST(RegionSet, RandomBoxesAreHeldByFewRegionsThatNeverOverlap) {
    for (const size_t most : {1u, 4u, 8u}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("most " + std::to_string(most) + ", seed " + std::to_string(seed));
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> place(0, 300), size(1, 120);
            engine::RegionSet set(most);
            std::vector<Box> given;
            const int count = 1 + int(random() % 60);
            for (int i = 0; i < count; ++i) {
                const auto x = float(place(random)), y = float(place(random));
                given.push_back({x, y, x + float(size(random)), y + float(size(random))});
                set.add(given.back());
            }
            set.limit();
            expect_held_once(set, given, most);
        }
    }
}

TEST(RegionSet, BoxesFarApartAcrossAnOverlapAreCutNotJoined) {
    // A falling column and a strip that crosses its foot to the far side of the board: their
    // common box would be ten times what they cover.
    engine::RegionSet set(8);
    const std::vector<Box> given = {{0, 0, 20, 400}, {10, 380, 400, 400}};
    for (const Box& b : given)
        set.add(b);
    set.limit();
    expect_held_once(set, given, 8);
    EXPECT_LE(total_area(set.boxes()), 20 * 400 + 380 * 20);
}

TEST(RegionSet, OverlappingBoxesThatWasteLittleBecomeOne) {
    // The particles of one burst, each a small square about one place.
    engine::RegionSet set(8);
    std::vector<Box> given;
    for (int i = 0; i < 12; ++i) {
        const auto x = float(100 + (i * 7) % 30), y = float(200 + (i * 11) % 30);
        given.push_back({x, y, x + 12, y + 12});
        set.add(given.back());
    }
    set.limit();
    ASSERT_EQ(set.boxes().size(), 1u);
    expect_held_once(set, given, 1);
    // Boxes held by a region already add nothing, and empty ones are left out.
    set.add({110, 210, 112, 212});
    set.add({500, 500, 500, 520});
    EXPECT_EQ(set.boxes().size(), 1u);
}

TEST(RegionSet, RegionsGrownInPlaceAreJoinedWhereTheyOverlap) {
    engine::RegionSet set(8);
    set.add({0, 0, 10, 10});
    set.add({100, 0, 110, 10});
    set.add({300, 0, 310, 10});
    ASSERT_EQ(set.boxes().size(), 3u);
    set.boxes()[0].right = 105;  // grown over the second one
    set.join_overlapping();
    ASSERT_EQ(set.boxes().size(), 2u);
    expect_held_once(set, {{0, 0, 110, 10}, {300, 0, 310, 10}}, 2);
}

}  // namespace
