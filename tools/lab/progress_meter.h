// A one-line progress bar for long runs, drawn on standard error and only when that is a
// terminal, so logs and pipes never fill with carriage returns.
#pragma once

#include <chrono>
#include <cstdio>

namespace orbelune::lab {

class ProgressMeter {
  public:
    // `enabled` false draws nothing; `for_terminal` decides it from the stream itself.
    ProgressMeter(int total, std::FILE* out, bool enabled);
    static ProgressMeter for_terminal(int total, std::FILE* out);

    void update(int done);
    // Clears the line, once the run is over.
    void finish();

  private:
    int total_;
    std::FILE* out_;
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace orbelune::lab
