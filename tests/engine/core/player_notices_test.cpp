/*
 * Takes notices through their life: posted, read with next(), marked with shown(), and ended by
 * tapped() or withdraw(). Reading with next() uses nothing up, so the tests call it repeatedly
 * between the other steps.
 */
#include "engine/core/player_notices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlayerNotices, OneThatDoesNotLastIsHandedOutUntilShownALastingOneUntilTapped) {
    engine::PlayerNotices n;
    EXPECT_EQ(n.next(), nullptr);
    n.post(1, "once", false);
    n.post(2, "until tapped", true);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(n.next(), nullptr);
    EXPECT_EQ(n.next()->id, 1) << "the oldest first";
    n.shown(1);
    ASSERT_NE(n.next(), nullptr);
    EXPECT_EQ(n.next()->id, 2);
    n.shown(2);
    ASSERT_NE(n.next(), nullptr) << "a lasting notice went after one showing";
    EXPECT_EQ(n.next()->id, 2);
    n.post(5, "news", false);
    ASSERT_NE(n.next(), nullptr);
    EXPECT_EQ(n.next()->id, 5) << "one not yet shown goes before a lasting one shown already";
    n.shown(5);

    std::vector<int> heard;
    n.on_tapped([&](int id) { heard.push_back(id); });
    // Read just before the tap, so that the change seen below can only come from it.
    const int before = n.revision();
    n.tapped(2);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(n.next(), nullptr);
    EXPECT_NE(n.revision(), before);
}

TEST(PlayerNotices, PostingTheSameIdAgainReplacesItAndShowsItAnew) {
    engine::PlayerNotices n;
    n.post(3, "first", false);
    // Marked as shown first: the second post must clear that mark, or next() would return null.
    n.shown(3);
    n.post(3, "second", false);
    ASSERT_NE(n.next(), nullptr);
    EXPECT_EQ(n.next()->text, "second");
    n.withdraw(3);
    EXPECT_EQ(n.next(), nullptr);
}

}  // namespace
