// The short soak of the test suite: two games of every level, under the same checks as the
// long run (scripts/soak.sh).
#include <gtest/gtest.h>

#include "progress/level_catalogue.h"
#include "progress/progress_record.h"
#include "soak_run.h"

namespace {

TEST(Soak, EveryLevelPlaysThroughItsChecks) {
    soak::Options options;
    options.seed = 20240601;
    options.games_per_level = 2;
    options.max_frames_per_game = 2500;
    const soak::Report report = soak::run(options);
    std::printf("%s", soak::summary(report).c_str());
    RecordProperty("frames", int(report.frames));
    RecordProperty("games", report.games);

    EXPECT_TRUE(report.failures.empty()) << soak::summary(report);
    // Every level opened its mode's scene and had its board filled, twice.
    for (int level = 1; level <= orbelune::level_count; ++level) {
        const auto it = report.levels.find(level);
        EXPECT_TRUE(it != report.levels.end() && it->second.games >= options.games_per_level)
            << "level " << level << " was not played " << options.games_per_level << " times";
    }
    EXPECT_GT(report.games_ended, 0);
}

}  // namespace
