// One level's line of the report, summed up from its games: win rate with its interval,
// score mean and quartiles, the stars histogram and the mean effort in moves or clock steps.
#pragma once

#include <array>
#include <vector>

#include "tools/lab/game_record.h"
#include "tools/lab/statistics.h"

namespace orbelune::lab {

struct LevelSummary {
    int level = 0;
    Mode mode = Mode::gameplay4;
    int games = 0;  // decided games (won or lost)
    int wins = 0;
    int undecided = 0;    // games that never started or never ended
    double win_rate = 0;  // of the decided games
    Interval win_interval{0, 1};
    double mean_score = 0;
    Quartiles score_quartiles{0, 0, 0};
    std::array<int, 4> stars{};  // games with 0, 1, 2 and 3 stars; a loss counts as 0
    double mean_stars = 0;
    bool effort_in_clock_steps = false;
    double mean_effort = 0;  // moves used, or clock steps taken, per decided game
};

// `games` are the level's games in any order; the summary depends on their values only.
LevelSummary summarize_level(int level, Mode mode, const std::vector<GameRecord>& games);

}  // namespace orbelune::lab
