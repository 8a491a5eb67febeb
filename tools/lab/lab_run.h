// A whole run: every game of every chosen level, spread over the threads, then summed up per
// level. Each game's result depends only on the run's seed, its level and its index.
#pragma once

#include <functional>
#include <vector>

#include "tools/lab/game_driver.h"
#include "tools/lab/options.h"
#include "tools/lab/run_report.h"

namespace orbelune::lab {

struct RunResult {
    RunReport report;
    std::vector<GameRecord> games;  // level by level, each level's games in index order
    int threads = 1;
    double seconds = 0;  // wall-clock time of the games
};

// `on_progress(done, total)` is called on the calling thread while the games run.
RunResult run_lab(const Options& options,
                  const std::function<void(int done, int total)>& on_progress = {},
                  const GameSetup& base = {});

}  // namespace orbelune::lab
