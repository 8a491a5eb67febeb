// A whole run, as its writers see it: how it was played and one summary per chosen level.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/lab/level_summary.h"
#include "tools/lab/policy_kind.h"

namespace orbelune::lab {

struct RunReport {
    PolicyKind policy = PolicyKind::greedy;
    uint64_t seed = 1;
    int games_per_level = 0;
    std::vector<LevelSummary> levels;  // ascending by level
};

}  // namespace orbelune::lab
