/*
 * Checks how progress moves between the HelloWorld statics, which hold the current run, and the
 * key-value store on disk. The shared rule is that merging keeps the larger value, so neither an
 * old file nor a weaker run can lower progress. Tests seed the store and the statics, call one
 * function, then read the result through on_disk, which opens a second store on the same file and
 * so sees only what was flushed.
 */
#include "progress/progress_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "board/reset_statics.h"
#include "engine/core/log.h"
#include "engine/io/key_value_store.h"
#include "progress/hello_world.h"
#include "support/test_engine.h"

namespace {

using namespace orbelune;

// A store on disk that can be reopened, to see what a flush really kept.
class ProgressRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::reset_game_statics();
        log.set_sink([](std::string_view) {});
        reopen();
    }
    void TearDown() override {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    void reopen() {
        // The old store is dropped first; assigning alone would build the new one while the old
        // still had the same file open.
        store.reset();
        store = std::make_unique<engine::KeyValueStore>(dir / "progress.txt", log);
    }
    // What a fresh process would read.
    int on_disk(std::string_view key) {
        engine::KeyValueStore fresh(dir / "progress.txt", log);
        // The fallback is -1 because 0 is a valid stored value; this tells a missing key from a
        // zero.
        return fresh.get_int(key, -1);
    }

    std::filesystem::path dir = testing_support::make_temp_dir("progress-record");
    engine::Log log;
    std::unique_ptr<engine::KeyValueStore> store;
};

TEST_F(ProgressRecord, KeysAreThePlainDecimalLevelIndex) {
    // Stars use 100 plus the index and best scores the bare index, so 100 to 199 and 0 to 99 never
    // collide.
    EXPECT_EQ(star_key(0), "100");
    EXPECT_EQ(star_key(99), "199");
    EXPECT_EQ(best_score_key(0), "0");
    EXPECT_EQ(best_score_key(99), "99");
}

TEST_F(ProgressRecord, StarRuleBoundsForADivisorOfTwenty) {
    struct Case {
        int score, stars;
    };
    // The bounds are 2020, 1520 and 1020, each tested with the score one below it: 2019 / 20 is
    // 100 in whole numbers, one short of the 101 that three stars need.
    for (const Case& c :
         {Case{20 * 101, 3}, Case{20 * 101 - 1, 2}, Case{20 * 76, 2}, Case{20 * 76 - 1, 1},
          Case{20 * 51, 1}, Case{20 * 51 - 1, 0}, Case{0, 0}, Case{100000, 3}})
        EXPECT_EQ(stars_for_score(c.score, 20), c.stars) << c.score;
    EXPECT_EQ(stars_for_score(3000, 0), 0) << "no divisor: no stars, no crash";
}

TEST_F(ProgressRecord, StarMergeKeepsTheHighestAndWritesEveryKey) {
    store->set_int("100", 3);  // an earlier three-star win of level 1
    store->set_int("101", 1);
    store->flush();
    HelloWorld::no_of_stars[0] = 1;  // then a one-star win in this run
    HelloWorld::no_of_stars[1] = 2;
    const auto merged = merge_all_stars(*store);
    EXPECT_EQ(merged[0], 3);
    EXPECT_EQ(merged[1], 2);
    EXPECT_EQ(merged[2], 0);
    EXPECT_EQ(on_disk("100"), 3) << "a stored value is never lowered";
    EXPECT_EQ(on_disk("101"), 2);
    for (int i = 0; i < level_count; ++i)
        EXPECT_NE(on_disk(star_key(i)), -1) << "every star key is written, level " << i;
    EXPECT_EQ(merge_stars(*store, 100), 0) << "an index past the last level is ignored";
}

TEST_F(ProgressRecord, UnlockMergeTakesTheLargerValueBothWays) {
    store->set_int("HighScore", 5);
    // Here the store is ahead and raises the static; below, the static is ahead at 7 and raises
    // the store.
    EXPECT_EQ(merge_unlock_level(*store), 5);
    EXPECT_EQ(HelloWorld::unlock_level, 5);
    HelloWorld::unlock_level = 7;
    EXPECT_EQ(merge_unlock_level(*store), 7);
    EXPECT_EQ(on_disk("HighScore"), 7);
}

TEST_F(ProgressRecord, BestScoreIsRaisedOnlyByAHigherScore) {
    store->set_int("4", 500);
    EXPECT_EQ(record_best_score(*store, 4, 300), 500);
    EXPECT_EQ(HelloWorld::best_score[4], 500) << "the stored best is what the panel shows";
    EXPECT_EQ(on_disk("4"), 500);
    EXPECT_EQ(record_best_score(*store, 4, 800), 800);
    EXPECT_EQ(on_disk("4"), 800);
    EXPECT_EQ(record_best_score(*store, 0, 120), 120) << "a missing key reads as 0";
    EXPECT_EQ(on_disk("0"), 120);
}

TEST_F(ProgressRecord, WinningTheHighestLevelUnlocksAndStoresItAtOnce) {
    struct Case {
        int current, unlock, stored, unlock_after, stored_after;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1},         // first win: the unlock survives closing the app at once
        {4, 9, 9, 9, 9},         // winning a lower level changes nothing
        {99, 99, 99, 100, 100},  // the last level
        {0, 0, 10, 1, 10},       // a higher stored value is never lowered
    };
    // The last case shows that memory and disk move separately: the win raises unlock_level from 0
    // to 1 and returns true, while the stored 10 stays.
    for (const Case& c : cases) {
        reopen();
        // Overwrites what the case before left in the shared file, such as 100 before the last
        // case.
        store->set_int("HighScore", c.stored);
        store->flush();
        HelloWorld::current_level = c.current;
        HelloWorld::unlock_level = c.unlock;
        EXPECT_EQ(unlock_after_win(*store), c.unlock_after != c.unlock);
        EXPECT_EQ(HelloWorld::unlock_level, c.unlock_after) << "level " << c.current;
        EXPECT_EQ(on_disk("HighScore"), c.stored_after) << "level " << c.current;
    }
}

}  // namespace
