/*
 * Folds one level's game records into a summary in a single pass. Games that were not played to a
 * result are only counted, while decided ones feed the win count, the stars histogram and the
 * samples behind the means and quartiles.
 */
#include "tools/lab/level_summary.h"

#include <algorithm>

#include "tools/lab/mode_labels.h"

namespace orbelune::lab {

LevelSummary summarize_level(int level, Mode mode, const std::vector<GameRecord>& games) {
    LevelSummary s;
    s.level = level;
    s.mode = mode;
    s.effort_in_clock_steps = mode_has_clock(mode);

    std::vector<double> scores;
    std::vector<double> stars;
    std::vector<double> effort;
    for (const GameRecord& g : games) {
        if (!g.played()) {
            ++s.undecided;
            continue;
        }
        ++s.games;
        if (g.outcome == GameOutcome::won)
            ++s.wins;
        scores.push_back(g.score);
        stars.push_back(g.stars);
        ++s.stars[size_t(std::clamp(g.stars, 0, 3))];
        effort.push_back(s.effort_in_clock_steps ? g.clock_steps : g.moves_used);
    }
    // With no decided game the rate is 0 instead of a division by zero; games == 0 tells that case
    // apart from a level that was lost every time.
    s.win_rate = s.games ? double(s.wins) / s.games : 0;
    s.win_interval = wilson_interval(s.wins, s.games);
    s.mean_score = mean(scores);
    s.score_quartiles = quartiles(scores);
    s.mean_stars = mean(stars);
    s.mean_effort = mean(effort);
    return s;
}

}  // namespace orbelune::lab
