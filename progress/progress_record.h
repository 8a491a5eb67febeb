// The progress record's rules over the key-value store: the merges that the level select and
// the game scenes run, the best score, the unlock and the star rule of a won level. Plain
// functions over the store and the HelloWorld statics, so they are tested without a stage.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace orbelune {

inline constexpr int level_count = 100;
inline constexpr std::string_view high_score_key = "HighScore";

// "100".."199": the most stars ever earned in a level (by level index 0..99).
std::string star_key(int level_index);
// "0".."99": the best score ever reached in a level.
std::string best_score_key(int level_index);

// Level select build: "HighScore" takes HelloWorld::unlock_level when that is higher, the
// store is flushed, and HelloWorld::unlock_level becomes the larger of the two. Returns it.
int merge_unlock_level(engine::KeyValueStore& store);

// One level's stars: the larger of the stored value and HelloWorld::no_of_stars[i] is written
// back and flushed (also when nothing changed) and returned. Out-of-range indices give 0.
int merge_stars(engine::KeyValueStore& store, int level_index);
// The same for every level, in increasing order; entry i is what level i shows.
std::array<int, level_count> merge_all_stars(engine::KeyValueStore& store);

// A won level's best score: HelloWorld::best_score[c] is read from the store, raised to
// `final_score` (and stored) when that is higher, and the store is flushed. Returns the entry.
int record_best_score(engine::KeyValueStore& store, int level_index, int final_score);

// A won level unlocks the next one when it was the highest unlocked. The raised value is also
// written to "HighScore" at once (never lowering what is stored) and flushed, so closing the
// app before the level select is built again loses nothing. Returns whether it was raised.
bool unlock_after_win(engine::KeyValueStore& store);

// A won level's stars and final score reach the store the moment the win is decided, each
// raised only when higher than what is stored, and the store is flushed: closing the game
// during the celebration or on the win panel loses nothing. The merges and the win panel
// later find nothing to raise. Out-of-range indices store nothing.
void record_win(engine::KeyValueStore& store, int level_index, int final_score, int stars);

// Stars of a final score: q = score / divisor; 3 above 100, 2 from 76, 1 from 51, else 0.
// A divisor of 0 or less gives 0 stars rather than a division by zero.
int stars_for_score(int score, int divisor);

}  // namespace orbelune
