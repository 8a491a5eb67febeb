/*
 * Numbers the games of a run, has a thread pool play them and sums them up per level. The number
 * alone fixes a game's level, index and place in the results, so the order in which threads finish
 * does not matter.
 */
#include "tools/lab/lab_run.h"

#include <chrono>

#include "progress/level_catalogue.h"
#include "tools/lab/thread_pool.h"

namespace orbelune::lab {

RunResult run_lab(const Options& options, const std::function<void(int, int)>& on_progress,
                  const GameSetup& base) {
    RunResult result;
    const int games = options.games;
    const int total = int(options.levels.size()) * games;
    // Sized before the threads start, so each task writes its own element and the vector never
    // reallocates under them.
    result.games.resize(size_t(total));
    result.threads = options.threads > 0 ? options.threads : default_thread_count();

    const auto start = std::chrono::steady_clock::now();
    ThreadPool pool(result.threads);
    pool.run(
        total,
        [&](int i) {
            // Settings not replaced below, such as the frame limit, come from base. With 50 games
            // per level, i = 120 is game 20 of the third level.
            GameSetup setup = base;
            setup.level = options.levels[size_t(i / games)];
            setup.game = i % games;
            setup.policy = options.policy;
            setup.run_seed = options.seed;
            result.games[size_t(i)] = play_game(setup);
        },
        [&](int done) {
            if (on_progress)
                on_progress(done, total);
        });
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    result.report.policy = options.policy;
    result.report.seed = options.seed;
    result.report.games_per_level = games;
    for (size_t l = 0; l < options.levels.size(); ++l) {
        const int level = options.levels[l];
        const LevelRow* row = find_level(level);
        const auto first = result.games.begin() + std::ptrdiff_t(l) * games;
        const std::vector<GameRecord> level_games(first, first + games);
        result.report.levels.push_back(
            summarize_level(level, row ? row->mode : Mode::gameplay4, level_games));
    }
    return result;
}

}  // namespace orbelune::lab
