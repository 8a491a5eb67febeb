// Random play of the whole game on the headless stage: from the loading screen through the
// menu and the level select into every level, with random taps anywhere (board, panels,
// head-up display, buttons) and the back key at random moments, checking the board and the
// node count after every frame. A level that does not open its mode's scene is a failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soak {

struct Options {
    uint64_t seed = 1;
    std::vector<int> levels;  // in order; empty: all one hundred
    int games_per_level = 1;
    // A game still going after this many frames is left with the back key (still checked).
    int max_frames_per_game = 4000;
    // The long run: keeps cycling through the levels with fresh seeds until then.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Stops at this many failures; the first ones are what matter.
    int max_failures = 10;
};

struct LevelCount {
    int games = 0;  // games whose board was filled
    int wins = 0;
    int fails = 0;
    int64_t frames = 0;
};

struct Report {
    int64_t frames = 0;
    int games = 0;
    int games_ended = 0;  // by a win or a fail; the others were left or cut short
    int sessions = 0;     // app launches (the back key on the menu ends one)
    int scene_changes = 0;
    std::map<int, LevelCount> levels;  // by level number, levels that were played
    std::vector<std::string> failures;
};

Report run(const Options& options);

// Several lines: totals, games per mode, the failures.
std::string summary(const Report& report);

}  // namespace soak
