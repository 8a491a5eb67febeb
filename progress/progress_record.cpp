/*
 * Keeps progress from ever going down: each write to the store is the larger of what is stored and
 * what the game now holds. A win passes through the record and unlock functions, and the merges
 * later bring the store and the HelloWorld statics together. Each function that gets past its
 * early return ends its writes with a flush.
 */
#include "progress/progress_record.h"

#include <algorithm>

#include "engine/io/key_value_store.h"
#include "progress/hello_world.h"

namespace orbelune {

namespace {
// Guards the indexing of the HelloWorld arrays and keeps stray keys out of the store.
bool valid_index(int level_index) {
    return level_index >= 0 && level_index < level_count;
}
}  // namespace

// The offset of 100 keeps star keys apart from the best-score keys in the same store: level index
// 7 uses "107" here and "7" there.
std::string star_key(int level_index) {
    return std::to_string(level_index + 100);
}

std::string best_score_key(int level_index) {
    return std::to_string(level_index);
}

int merge_unlock_level(engine::KeyValueStore& store) {
    const int stored = store.get_int(high_score_key, 0);
    if (HelloWorld::unlock_level > stored)
        store.set_int(high_score_key, HelloWorld::unlock_level);
    store.flush();
    // With 3 in the static and 5 stored, nothing is written above and the static rises to 5.
    HelloWorld::unlock_level = std::max(HelloWorld::unlock_level, stored);
    return HelloWorld::unlock_level;
}

int merge_stars(engine::KeyValueStore& store, int level_index) {
    if (!valid_index(level_index))
        return 0;
    const std::string key = star_key(level_index);
    const int merged = std::max(store.get_int(key, 0), HelloWorld::no_of_stars[level_index]);
    store.set_int(key, merged);
    store.flush();
    return merged;
}

std::array<int, level_count> merge_all_stars(engine::KeyValueStore& store) {
    std::array<int, level_count> merged{};
    for (int i = 0; i < level_count; ++i)
        merged[i] = merge_stars(store, i);
    return merged;
}

int record_best_score(engine::KeyValueStore& store, int level_index, int final_score) {
    if (!valid_index(level_index))
        return 0;
    const std::string key = best_score_key(level_index);
    int& best = HelloWorld::best_score[level_index];
    best = store.get_int(key, 0);
    if (final_score > best) {
        best = final_score;
        store.set_int(key, final_score);
    }
    store.flush();
    return best;
}

bool unlock_after_win(engine::KeyValueStore& store) {
    // Replaying an earlier level leaves the unlock alone.
    if (HelloWorld::current_level != HelloWorld::unlock_level)
        return false;
    HelloWorld::unlock_level = HelloWorld::current_level + 1;
    if (HelloWorld::unlock_level > store.get_int(high_score_key, 0))
        store.set_int(high_score_key, HelloWorld::unlock_level);
    store.flush();
    return true;
}

void record_win(engine::KeyValueStore& store, int level_index, int final_score, int stars) {
    if (!valid_index(level_index))
        return;
    auto raise = [&store](const std::string& key, int value) {
        if (value > store.get_int(key, 0))
            store.set_int(key, value);
    };
    raise(star_key(level_index), stars);
    raise(best_score_key(level_index), final_score);
    store.flush();
}

int stars_for_score(int score, int divisor) {
    if (divisor <= 0)
        return 0;
    // Integer division drops the remainder: with a divisor of 20, 1519 gives 75 and one star, 1520
    // gives 76 and two.
    const int q = score / divisor;
    if (q >= 101)
        return 3;
    if (q >= 76)
        return 2;
    if (q >= 51)
        return 1;
    return 0;
}

}  // namespace orbelune
