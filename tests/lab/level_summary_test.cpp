// A level's line of the report from its games: counts, rates, quartiles, stars and effort.
#include "tools/lab/level_summary.h"

#include <gtest/gtest.h>

namespace orbelune::lab {
namespace {

// Feeds summarize_level small hand-made lists of games and compares the summary with figures
// worked out by hand. This helper fills a record; its clock argument defaults to 0, so tests of
// modes that count moves can leave it out. The lists mix outcomes because the summary must first
// split decided from undecided games, and the later figures rest on the decided ones.
GameRecord game(GameOutcome outcome, int score, int stars, int moves, int clock = 0) {
    GameRecord g;
    g.outcome = outcome;
    g.score = score;
    g.stars = stars;
    g.moves_used = moves;
    g.clock_steps = clock;
    return g;
}

TEST(LevelSummary, SumsUpDecidedGames) {
    // Scores are out of order, so the quartiles depend on sorting. The unfinished game carries 99
    // moves and no score: if it slipped in, the mean score would drop to 10000 / 5 = 2000.
    const std::vector<GameRecord> games = {
        game(GameOutcome::won, 4000, 3, 20),     game(GameOutcome::lost, 1000, 0, 40),
        game(GameOutcome::won, 3000, 2, 30),     game(GameOutcome::won, 2000, 1, 35),
        game(GameOutcome::unfinished, 0, 0, 99),
    };
    const LevelSummary s = summarize_level(12, Mode::gameplay4, games);
    EXPECT_EQ(s.games, 4) << "the unfinished game is not counted";
    EXPECT_EQ(s.undecided, 1) << "but reported";
    EXPECT_EQ(s.wins, 3) << "wins";
    EXPECT_DOUBLE_EQ(s.win_rate, 0.75) << "win rate of decided games";
    EXPECT_DOUBLE_EQ(s.win_interval.low, wilson_interval(3, 4).low) << "interval of 3 in 4";
    EXPECT_DOUBLE_EQ(s.mean_score, 2500) << "mean final score";
    // The first quartile sits at position (4 - 1) * 0.25 = 0.75 of the sorted scores: 1000 + 0.75
    // * 1000 = 1750.
    EXPECT_DOUBLE_EQ(s.score_quartiles.q1, 1750) << "quartiles of 1000, 2000, 3000, 4000";
    EXPECT_DOUBLE_EQ(s.score_quartiles.median, 2500) << "median";
    EXPECT_DOUBLE_EQ(s.score_quartiles.q3, 3250) << "third quartile";
    EXPECT_EQ(s.stars, (std::array<int, 4>{1, 1, 1, 1})) << "a loss counts as no star";
    EXPECT_DOUBLE_EQ(s.mean_stars, 1.5) << "mean stars";
    EXPECT_FALSE(s.effort_in_clock_steps) << "a moves mode counts moves";
    EXPECT_DOUBLE_EQ(s.mean_effort, 31.25) << "mean moves used";
}

TEST(LevelSummary, ClockModesCountClockSteps) {
    // Moves average 60 and clock steps 80, so taking the wrong field cannot pass by chance.
    const LevelSummary s = summarize_level(
        2, Mode::gameplay9,
        {game(GameOutcome::won, 2500, 3, 50, 60), game(GameOutcome::lost, 900, 0, 70, 100)});
    EXPECT_TRUE(s.effort_in_clock_steps) << "a clock mode";
    EXPECT_DOUBLE_EQ(s.mean_effort, 80) << "mean clock steps, not moves";
}

TEST(LevelSummary, GamesThatNeverStartedAreUndecidedNotLost) {
    const LevelSummary s = summarize_level(
        7, Mode::gameplay7,
        {game(GameOutcome::no_start, 0, 0, 0), game(GameOutcome::no_start, 0, 0, 0)});
    EXPECT_EQ(s.games, 0) << "nothing decided";
    EXPECT_EQ(s.undecided, 2) << "but every game reported";
    EXPECT_EQ(s.wins, 0) << "no wins";
    EXPECT_EQ(s.stars, (std::array<int, 4>{0, 0, 0, 0})) << "not counted as lost";
    EXPECT_EQ(s.mode, Mode::gameplay7) << "the level's mode";
}

}  // namespace
}  // namespace orbelune::lab
