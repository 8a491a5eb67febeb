// The lab's command line from arguments to exit status, apart from main() so tests can run
// it: the report goes to `out`, messages to `err`; the progress bar is drawn on `progress`
// when that is a terminal.
#pragma once

#include <cstdio>
#include <ostream>
#include <string_view>
#include <vector>

namespace orbelune::lab {

inline constexpr int exit_ok = 0;
inline constexpr int exit_write_failed = 1;
inline constexpr int exit_usage = 2;

int run_cli(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
            std::FILE* progress = nullptr);

}  // namespace orbelune::lab
