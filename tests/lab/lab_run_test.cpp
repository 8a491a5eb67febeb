// Whole games through the real scenes: a run gives the same results on any number of threads,
// its report is exactly what the games replayed one by one give, and each game stops with a
// result and final score that agree with the level's rules.
#include "tools/lab/lab_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "progress/level_catalogue.h"
#include "progress/progress_record.h"
#include "tools/lab/game_driver.h"
#include "tools/lab/mode_labels.h"

namespace orbelune::lab {
namespace {

// Runs small batches of games through run_lab and checks the records and the report it returns.
// The tests build their options here with one fixed seed, so a failure can be repeated with the
// same games. Expected values come from three places: a second run with another thread count,
// single games replayed with play_game, and the level's own row in the catalogue. Records are laid
// out level by level in the order of the options, with the games of a level side by side.
Options tiny_run(std::vector<int> levels, int games, PolicyKind policy, int threads) {
    Options o;
    o.levels = std::move(levels);
    o.games = games;
    o.policy = policy;
    o.seed = 2024;
    o.threads = threads;
    return o;
}

// The first level of each mode, so that every mode is played.
std::vector<int> one_level_per_mode() {
    // The first row met for a mode wins and later rows of that mode are skipped; seen stays as
    // short as the list of modes, so a linear search is enough.
    std::vector<int> levels;
    std::vector<Mode> seen;
    for (const LevelRow& row : level_catalogue())
        if (std::find(seen.begin(), seen.end(), row.mode) == seen.end()) {
            seen.push_back(row.mode);
            levels.push_back(row.level);
        }
    // Rows are taken in catalogue order, so sorting makes the result ascend by level number
    // whatever that order is.
    std::sort(levels.begin(), levels.end());
    return levels;
}

TEST(LabRun, SameSeedSameResultsOnAnyNumberOfThreads) {
    const std::vector<int> levels = one_level_per_mode();
    const RunResult one = run_lab(tiny_run(levels, 3, PolicyKind::random, 1));
    const RunResult many = run_lab(tiny_run(levels, 3, PolicyKind::random, 5));
    // The loop below indexes by position, so this size has to hold first. Equal records at equal
    // positions also show that the order does not depend on which thread finishes first.
    ASSERT_EQ(one.games.size(), levels.size() * 3) << "every game of every level";
    for (size_t i = 0; i < one.games.size(); ++i)
        EXPECT_EQ(one.games[i], many.games[i])
            << "level " << one.games[i].level << " game " << one.games[i].game;
    // And the seed matters: another seed plays other games.
    Options other = tiny_run(levels, 3, PolicyKind::random, 5);
    // Everything else stays as in the five-thread run, so a difference can come only from the
    // seed.
    other.seed = 7;
    const RunResult elsewhere = run_lab(other);
    EXPECT_NE(one.games, elsewhere.games) << "the seed reaches the games";
}

TEST(LabRun, ReportMatchesGamesReplayedOneByOne) {
    // Three threads share the batch, while the replays below run one after another on the test's
    // own thread.
    const Options options = tiny_run({1, 12}, 4, PolicyKind::greedy, 3);
    const RunResult run = run_lab(options);
    ASSERT_EQ(run.report.levels.size(), 2u) << "one line per level";
    for (size_t l = 0; l < 2; ++l) {
        const LevelSummary& s = run.report.levels[l];
        int wins = 0;
        double score_sum = 0;
        double moves_sum = 0;
        std::array<int, 4> stars{};
        for (int g = 0; g < options.games; ++g) {
            // Level, game number, policy and run seed are all a replay is given; together they
            // have to be enough to reproduce the game.
            GameSetup setup;
            setup.level = options.levels[l];
            setup.game = g;
            setup.policy = options.policy;
            setup.run_seed = options.seed;
            const GameRecord replay = play_game(setup);
            // Stops before an undecided game can enter the sums or be used to index the star
            // counts.
            ASSERT_TRUE(replay.played()) << "level " << setup.level << " game " << g;
            // Game 2 of the second level is at 1 * 4 + 2 = 6.
            EXPECT_EQ(replay, run.games[l * size_t(options.games) + size_t(g)])
                << "level " << setup.level << " game " << g << " replays alike";
            wins += replay.outcome == GameOutcome::won;
            score_sum += replay.score;
            moves_sum += replay.moves_used;
            // Slot n counts the games that ended with n stars, from 0 to 3, so losses are counted
            // too.
            ++stars[size_t(replay.stars)];
        }
        EXPECT_EQ(s.games, options.games) << "every game decided";
        EXPECT_EQ(s.wins, wins) << "level " << s.level;
        // The sum is divided by all four games, lost ones included, so the mean is not one over
        // wins alone.
        EXPECT_DOUBLE_EQ(s.mean_score, score_sum / options.games) << "level " << s.level;
        EXPECT_DOUBLE_EQ(s.mean_effort, moves_sum / options.games) << "level " << s.level;
        EXPECT_EQ(s.stars, stars) << "level " << s.level;
    }
}

TEST(LabRun, ReferenceGamesStopWithTheirResultAndFinalScore) {
    // Level 1: 3000 points in 40 moves, star divisor 20; a win pays 100 per move left.
    const RunResult run = run_lab(tiny_run({1}, 6, PolicyKind::greedy, 3));
    for (const GameRecord& g : run.games) {
        ASSERT_TRUE(g.played()) << "game " << g.game << " was not decided";
        if (g.outcome == GameOutcome::won) {
            // A win after 30 moves has 10 left, so its score must be at least 3000 + 100 * 10 =
            // 4000. It is a lower bound because the last move may overshoot the target.
            EXPECT_GE(g.score, 3000 + 100 * (40 - g.moves_used)) << "target and move bonus";
            EXPECT_EQ(g.stars, 3) << "3000 / 20 is above 100: a win is worth three stars";
        } else {
            EXPECT_EQ(g.moves_used, 40) << "a loss spends every move";
            EXPECT_LT(g.score, 3000) << "a loss stays short of the target";
            EXPECT_EQ(g.stars, 0) << "no stars for a loss";
        }
        // Equality would break if a tap were spent on something that does not use up a move.
        EXPECT_EQ(g.taps, g.moves_used) << "greedy taps only groups, each a move";
    }
}

TEST(LabRun, EveryModeStopsAtItsDecision) {
    // A loss is decided by the last move, or by the clock's hundredth step: the lab stops
    // there, not a step later. A win's stars are the game's rule on the final score.
    const RunResult run = run_lab(tiny_run(one_level_per_mode(), 4, PolicyKind::random, 4));
    // Losses are counted by kind so that the end of the test can tell whether both loss branches
    // were really exercised.
    int clock_losses = 0;
    int move_losses = 0;
    for (const GameRecord& g : run.games) {
        // The level numbers come from the catalogue itself, so the lookup finds a row and the
        // result is dereferenced directly.
        const LevelRow& row = *find_level(g.level);
        ASSERT_TRUE(g.played()) << "level " << g.level << " game " << g.game;
        const bool clock = mode_has_clock(row.mode);
        if (g.outcome == GameOutcome::lost) {
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // reaches it.
            ++(clock ? clock_losses : move_losses);
            if (clock)
                EXPECT_EQ(g.clock_steps, 100) << "level " << g.level << " lost on the clock";
            else
                EXPECT_EQ(g.moves_used, row.moves) << "level " << g.level << " lost on moves";
            EXPECT_EQ(g.stars, 0) << "level " << g.level;
        } else {
            if (clock)
                EXPECT_LE(g.clock_steps, 100) << "level " << g.level << " won in time";
            else
                EXPECT_LE(g.moves_used, row.moves) << "level " << g.level << " won in moves";
            EXPECT_EQ(g.stars, stars_for_score(g.score, row.divisor)) << "level " << g.level;
        }
    }
    // Without these two checks a run with no losses of one kind would pass while its rule was
    // never tested.
    EXPECT_GT(clock_losses, 0) << "this seed loses some games on the clock";
    EXPECT_GT(move_losses, 0) << "and some on moves";
}

TEST(LabRun, EveryLevelOpensItsModesSceneAndIsDecided) {
    std::vector<int> levels;
    for (const LevelRow& row : level_catalogue())
        levels.push_back(row.level);
    // One game per level keeps a pass over the whole catalogue short.
    const RunResult run = run_lab(tiny_run(levels, 1, PolicyKind::greedy, 4));
    ASSERT_EQ(run.games.size(), levels.size()) << "one game of every level";
    for (const GameRecord& g : run.games) {
        // A game that never started is told apart from one that began but ended undecided, which
        // the next check reports.
        EXPECT_NE(g.outcome, GameOutcome::no_start)
            << "level " << g.level << " did not open a scene of "
            << mode_class_name(find_level(g.level)->mode) << " or never started";
        EXPECT_TRUE(g.played()) << "level " << g.level << " ended undecided";
    }
    // The report is built apart from the game list, so its length is checked separately; the count
    // of 1 below then shows that each level's game entered its summary.
    ASSERT_EQ(run.report.levels.size(), levels.size()) << "no level dropped";
    for (const LevelSummary& s : run.report.levels)
        EXPECT_EQ(s.games, 1) << "level " << s.level;
}

}  // namespace
}  // namespace orbelune::lab
