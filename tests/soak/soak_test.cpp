// The short soak of the test suite: two games of every level whose mode is built, under the
// same checks as the long run (scripts/soak.sh).
#include <gtest/gtest.h>

#include "progress/level_catalogue.h"
#include "progress/progress_record.h"
#include "soak_run.h"

namespace {

TEST(Soak, EveryBuiltLevelPlaysThroughItsChecks) {
    soak::Options options;
    options.seed = 20240601;
    options.games_per_level = 2;
    options.max_frames_per_game = 2500;
    const soak::Report report = soak::run(options);
    std::printf("%s", soak::summary(report).c_str());
    RecordProperty("frames", int(report.frames));
    RecordProperty("games", report.games);
    RecordProperty("levels_not_built", int(report.unbuilt.size()));

    EXPECT_TRUE(report.failures.empty()) << soak::summary(report);
    // Every level was either played or found to wait for its mode.
    for (int level = 1; level <= orbelune::level_count; ++level)
        EXPECT_TRUE((report.levels.count(level) && report.levels.at(level).games > 0) ||
                    report.unbuilt.count(level))
            << "level " << level << " was neither played nor reported as not built";
    // The reference mode is built: its levels must have been played, some to their end.
    for (const auto& [level, mode] : report.unbuilt)
        EXPECT_NE(mode, orbelune::Mode::gameplay4) << "level " << level;
    EXPECT_GT(report.games_ended, 0);
}

}  // namespace
