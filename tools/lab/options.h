// The lab's command line. Parsing never exits or prints: it hands back the options, or a
// message naming what was wrong, and the caller decides what to do with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lab/policy_kind.h"

namespace orbelune::lab {

struct Options {
    std::vector<int> levels;  // ascending; all hundred unless --levels says otherwise
    int games = 100;          // per level
    PolicyKind policy = PolicyKind::greedy;
    uint64_t seed = 1;
    int threads = 0;  // 0: one per core
    std::string csv_file;
    std::string json_file;
    std::string plot_file;
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was good
    bool ok() const { return error.empty(); }
};

// `args` without the program name.
ParsedOptions parse_options(const std::vector<std::string_view>& args);

std::string usage_text();

}  // namespace orbelune::lab
